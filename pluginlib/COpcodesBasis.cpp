/*
 * Keeps the records in one vector and the array bytes in a parallel one, both indexed by parameter
 * and sized once in the constructor. A definition passes through initParam, which derives scale
 * and numSteps; the host conversions rest on these two, so a changed min, max or step needs a new
 * initParam. Writers and readers meet in the modified mark: writing a notifying parameter sets it,
 * the get readers clear it and the show readers leave it alone. m_nModifiedCount moves only when a
 * mark flips or a parameter is defined or all marks are reset.
 */
#include "pluginlib/COpcodesBasis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kScalarBytes = 4;

void copyText(char (&field)[64], const char* text) {
    std::memset(field, 0, sizeof(field));
    if (text != nullptr) std::strncpy(field, text, sizeof(field) - 1);
}

}  // namespace

// The values are positional and must follow the field order of stParameterInfo. A new table starts
// with copies of this record, already marked modified while m_nModifiedCount is still 0.
const stParameterInfo g_stParameterInfoDefault = {
    -1,      // index
    0.0f,    // value
    0.0f,    // min
    1.0f,    // max
    0.1f,    // step
    {},      // name
    {},      // label
    -1,      // style
    1,       // notify
    4,       // size
    0,       // nTracks
    0.0f,    // defaultValue
    1,       // modified
    1.0f,    // scale
    100.0f,  // numSteps
    -1,      // controlTag
};

COpcodesBasis::COpcodesBasis(int32_t count)
    : m_arrays(static_cast<size_t>(std::max(count, 0))), m_nCount(std::max(count, 0)),
      m_records(static_cast<size_t>(std::max(count, 0)), g_stParameterInfoDefault) {}

COpcodesBasis::~COpcodesBasis() = default;

const stParameterInfo* COpcodesBasis::getParamInfo(int32_t index) const {
    return contains(index) ? &m_records[index] : nullptr;
}

void COpcodesBasis::setParamValue(int32_t index, float native) {
    if (!contains(index)) return;
    m_records[index].value = native;
    if (m_records[index].notify != 0) setParamModified(index);
}

float COpcodesBasis::getParamValue(int32_t index) {
    if (!contains(index)) return 0;
    float value = showParamValue(index);
    if (m_records[index].notify != 0) resetParamModified(index);
    return value;
}

float COpcodesBasis::showParamValue(int32_t index) { return contains(index) ? m_records[index].value : 0.0f; }

void COpcodesBasis::setParamValueHYX(int32_t index, float host) {
    setParamValue(index, transformFromHYXval(index, host));
}

float COpcodesBasis::getParamValueHYX(int32_t index) {
    return contains(index) ? transformToHYXval(index, getParamValue(index)) : 0.0f;
}

float COpcodesBasis::showParamValueHYX(int32_t index) {
    return contains(index) ? transformToHYXval(index, showParamValue(index)) : 0.0f;
}

float COpcodesBasis::getParamDefaultHYX(int32_t index) const {
    return contains(index) ? transformToHYXval(index, m_records[index].defaultValue) : 0.0f;
}

float COpcodesBasis::transformToHYXval(int32_t index, float native) const {
    if (!contains(index)) return 0;
    const stParameterInfo& p = m_records[index];
    return p.scale * (native - p.min);
}

float COpcodesBasis::transformFromHYXval(int32_t index, float host) const {
    if (!contains(index)) return 0;
    const stParameterInfo& p = m_records[index];
    if (p.numSteps > 0) {
        // Adding a half before floor rounds to the nearest step. With min -12, max 12 and step 0.5
        // there are 48 steps: host 0.51 gives 24.48, n becomes 24 and native 24 * 0.5 - 12 = 0.
        float product = host * p.numSteps;
        double n = std::floor(0.5 + static_cast<double>(product));
        float native = static_cast<float>(n) * p.step + p.min;
        // Removes the rounding residue around zero.
        return std::fabs(native) < p.step ? 0.0f : native;
    }
    return host * (p.max - p.min) + p.min;
}

float COpcodesBasis::sanitizeNative(int32_t index, float native) const {
    if (!contains(index)) return 0;
    const stParameterInfo& p = m_records[index];
    // Tested first because NaN compares false with both limits and would pass through the clamp
    // unchanged.
    if (!std::isfinite(native)) return p.defaultValue;
    // std::clamp needs the lower limit first, so the limits are sorted for a record whose max lies
    // below its min.
    return std::clamp(native, std::min(p.min, p.max), std::max(p.min, p.max));
}

bool COpcodesBasis::fitsArray(int32_t index, int32_t& length, int32_t position) const {
    if (!contains(index) || m_arrays[index].empty()) return false;
    int32_t size = static_cast<int32_t>(m_arrays[index].size());
    // The whole size is written back into the caller's variable, so a length of 0 fits only
    // together with position 0.
    if (length == 0) length = size;
    // Subtracting avoids the overflow that position + length could have, since position is already
    // known to lie in 0..size. With 16 bytes and position 12, length 4 fits and 5 is refused.
    return length > 0 && position >= 0 && position <= size && length <= size - position;
}

void COpcodesBasis::setParamArray(int32_t index, const void* source, int32_t length, int32_t position) {
    if (source == nullptr || !fitsArray(index, length, position)) return;
    std::memcpy(m_arrays[index].data() + position, source, static_cast<size_t>(length));
    if (m_records[index].notify != 0) setParamModified(index);
}

void COpcodesBasis::getParamArray(int32_t index, void* destination, int32_t length, int32_t position) {
    showParamArray(index, destination, length, position);
    if (contains(index) && m_records[index].notify != 0) resetParamModified(index);
}

void COpcodesBasis::showParamArray(int32_t index, void* destination, int32_t length, int32_t position) {
    if (destination == nullptr || !fitsArray(index, length, position)) return;
    std::memcpy(destination, m_arrays[index].data() + position, static_cast<size_t>(length));
}

bool COpcodesBasis::isParamArray(int32_t index) const {
    return contains(index) && m_records[index].size != kScalarBytes;
}

int32_t COpcodesBasis::getArraySize(int32_t index) const {
    return contains(index) ? std::max(m_records[index].size, 0) : 0;
}

// Counts only the change from unmarked to marked, so repeated writes before the next read raise
// the count once.
void COpcodesBasis::setParamModified(int32_t index) {
    if (!contains(index) || m_records[index].modified != 0) return;
    m_records[index].modified = 1;
    ++m_nModifiedCount;
}

void COpcodesBasis::resetParamModified(int32_t index) {
    if (!contains(index) || m_records[index].modified != 1) return;
    m_records[index].modified = 0;
    // The initial copies of the default record are marked without having been counted; the test
    // keeps the count from going negative when such a mark is cleared.
    if (m_nModifiedCount > 0) --m_nModifiedCount;
}

bool COpcodesBasis::isParamModified(int32_t index) const { return contains(index) && m_records[index].modified != 0; }

void COpcodesBasis::resetModify() {
    for (int32_t i = 0; i < m_nCount; ++i) resetParamModified(i);
    m_nModifiedCount = 0;
}

void COpcodesBasis::modifyParams() {
    // setParamModified skips a record that is already marked, so without clearing first those
    // records would be missing from the count.
    resetModify();
    for (int32_t i = 0; i < m_nCount; ++i) {
        if (m_records[i].notify != 0) setParamModified(i);
    }
}

float COpcodesBasis::getNumSteps(int32_t index) const { return contains(index) ? m_records[index].numSteps : 0.0f; }

int32_t COpcodesBasis::getControlStyle(int32_t index) const { return contains(index) ? m_records[index].style : -1; }

int32_t COpcodesBasis::getNumberOfTracks(int32_t index) const {
    return contains(index) ? m_records[index].nTracks : -1;
}

void COpcodesBasis::setControlTag(int32_t index, int32_t tag) {
    if (contains(index)) m_records[index].controlTag = tag;
}

void COpcodesBasis::initParam(stParameterInfo record) {
    if (!contains(record.index)) return;
    const int32_t index = record.index;
    stParameterInfo& p = m_records[index];
    p = record;
    // A redefinition replaces the old bytes instead of leaking them.
    m_arrays[index].assign(p.size > kScalarBytes ? static_cast<size_t>(p.size) : 0, 0);
    float range = p.max - p.min;
    p.scale = range == 1.0f ? 1.0f : 1.0f / range;
    // A range of 24 with step 0.5 gives 48; the 0 for a continuous parameter sends
    // transformFromHYXval to its unquantised formula.
    p.numSteps = p.step > 0 ? range / p.step : 0.0f;
    if (p.notify != 0) ++m_nModifiedCount;
    p.name[sizeof(p.name) - 1] = 0;
    p.label[sizeof(p.label) - 1] = 0;
}

void COpcodesBasis::initParam(int32_t index, float value, float min, float max, float step, const char* label,
                              const char* name, int32_t style, int32_t notify, int32_t size) {
    stParameterInfo record = g_stParameterInfoDefault;
    record.index = index;
    record.value = value;
    record.defaultValue = value;
    record.min = min;
    record.max = max;
    record.step = step;
    copyText(record.label, label);
    copyText(record.name, name);
    record.style = style;
    record.notify = notify;
    record.size = size;
    record.modified = 1;
    record.nTracks = 0;
    record.controlTag = -1;
    initParam(record);
}

// Records are placed by their own index, not by their position in the list. With keepValues a
// scalar's definition is left alone, while an array takes the new definition and gets its old
// value and bytes back.
void COpcodesBasis::initParams(const stParameterInfo* records, int32_t n, bool keepValues) {
    if (records == nullptr) return;
    for (int32_t i = 0; i < std::min(n, m_nCount); ++i) {
        stParameterInfo record = records[i];
        if (!keepValues) {
            initParam(record);
            continue;
        }
        if (!contains(record.index)) continue;
        record.value = getParamValue(record.index);
        if (record.size == kScalarBytes) continue;  // a scalar's record stays as it is
        // Copied now because initParam zeroes the array. Going from 16 bytes to 8 keeps the first
        // 8; going from 8 to 16 leaves the last 8 at 0.
        std::vector<uint8_t> saved = m_arrays[record.index];
        initParam(record);
        size_t kept = std::min(saved.size(), m_arrays[record.index].size());
        // The test is needed because setParamArray takes a length of 0 as the whole size and would
        // then read more bytes than saved holds.
        if (kept > 0) setParamArray(record.index, saved.data(), static_cast<int32_t>(kept), 0);
    }
}
