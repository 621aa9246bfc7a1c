#include "pluginlib/CResourceInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hyx/AEffect.h"
#include "platform/resources.h"

namespace {

constexpr size_t kNumericBytes = 6;  // numeric version and region code before the two strings
constexpr size_t kShortLimit = 128;  // a longer short string leaves the long text out
constexpr size_t kCopiedChars = 126;

// " " followed by at most `limit` characters of the length-prefixed string at `position`; never reads past
// the resource, whatever its length bytes claim.
size_t copyString(const std::vector<uint8_t>& bytes, size_t position, size_t limit, char* text) {
    size_t length = bytes[position];
    size_t available = bytes.size() - position - 1;
    size_t count = std::min({length, limit, available});
    text[0] = ' ';
    std::memcpy(text + 1, bytes.data() + position + 1, count);
    text[count + 1] = 0;
    return length;
}

}  // namespace

CResourceInfo::CResourceInfo() {
    std::vector<uint8_t> bytes;
    if (!plat::loadResource(static_cast<uint32_t>(hyxFourCC("vers")), 1, bytes) || bytes.size() <= kNumericBytes) {
        return;
    }
    size_t shortLength = bytes[kNumericBytes];
    if (shortLength >= kShortLimit) {
        copyString(bytes, kNumericBytes, kCopiedChars, m_strFileVersion);
        return;
    }
    copyString(bytes, kNumericBytes, shortLength, m_strFileVersion);
    size_t longPosition = kNumericBytes + 1 + shortLength;
    if (longPosition < bytes.size()) copyString(bytes, longPosition, kCopiedChars, m_strCopyright);
}

void CResourceInfo::getFileVersion(char* text) const {
    if (text != nullptr) std::strcpy(text, m_strFileVersion);
}

void CResourceInfo::getCopyright(char* text) const {
    if (text != nullptr) std::strcpy(text, m_strCopyright);
}
