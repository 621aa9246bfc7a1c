/*
 * Turns an attribute list into lines of key, kind and value, and back. Writing runs through
 * settingsText and valueText, with streamBytes fetching the content of object values. Reading
 * checks the first line, then splits, checks and converts each further line before it enters the
 * list. The reader is strict: a line it cannot take whole ends the load with an error that names
 * it.
 */
#include "host/settings_file.h"

#include "codec/base/interface_ids.h"
#include "fileio/output_file.h"
#include "host/host_error.h"
#include "host/host_memory_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

using namespace Korvandel;

namespace host {

namespace {

// The reader compares the whole line with this, so a change here shuts out files already written.
// A carriage return at its end is a mismatch too.
const char* const kFirstLine = "Zelvor codec settings 1";

// The keys the codec settings and the export read, with the one kind each takes.
const std::pair<const char*, const char*> kKnownKinds[] = {
    {"AC3EncoderPreset", "bytes"},  {"AddWaveHeader", "integer"},     {"AudioSampleRate", "float"},
    {"AudioSampleSize", "integer"}, {"AudioSampleFormat", "integer"}, {"AudioOriginTime", "float"},
    {"MediaFrameRate", "float"},    {"MediaDropFrames", "integer"},
};

// The reader splits at blanks, so a key with one would come back as two fields. Bytes above 127
// fail whether char is signed (they are negative) or not (they are above '~').
bool writableKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c <= ' ' || c > '~') return false;
    return true;
}

std::string hex(const uint8_t* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

bool unhex(const std::string& text, std::vector<uint8_t>& bytes) {
    if (text.size() % 2) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        uint8_t byte = 0;
        const auto r = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        // Both digits must be used up: for "4g" the conversion succeeds with 4 but stops at the g.
        // Empty text passes and gives no bytes.
        if (r.ec != std::errc() || r.ptr != text.data() + i + 2) return false;
        bytes.push_back(byte);
    }
    return true;
}

template <class Number>
std::string numberText(Number value) {
    // Roomy enough for the longest 64-bit integer (20 characters) and the longest shortest-form
    // double (24).
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

template <class Number>
bool parseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12x" fails, as does "1.5" for an integer, and an
    // out-of-range value sets the error code.
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

std::string valueText(const std::string& key, const AttributeValue& value) {
    if (value.isInteger()) return "integer " + numberText(value.integer());
    if (value.isFloat()) return "float " + numberText(value.real());
    if (value.isText()) {
        // A null text is written like an empty one, so it reads back as empty.
        const char* text = value.text() ? value.text() : "";
        return "text " + hex(reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text));
    }
    if (value.isObject()) {
        const std::vector<uint8_t> bytes = streamBytes(value.object());
        return "bytes " + hex(bytes.data(), bytes.size());
    }
    throw HostError("the settings value " + key + " has no kind the file can keep");
}

}  // namespace

std::vector<uint8_t> streamBytes(FUnknown* object) {
    void* found = nullptr;
    if (!object || object->findInterface(iid::IHostByteStream, &found) != ResultOk || !found)
        throw HostError("an object value of the settings is no byte stream");
    // findInterface hands out a reference; the holder drops it on every way out, the throws
    // included.
    Ref<IHostByteStream> stream(static_cast<IHostByteStream*>(found));
    // start begins at -1 so that a seek which leaves it unset is noticed. Measuring and reading
    // move the stream's own position.
    int64_t size = 0, start = -1;
    stream->seek(0, IHostByteStream::SeekFromEnd, &size);
    stream->seek(0, IHostByteStream::SeekFromStart, &start);
    // Checked before the size is used to allocate and is narrowed to int32_t for the read.
    if (size < 0 || size > HostMemoryStream::kMaxBytes || start != 0)
        throw HostError("a byte stream of the settings cannot be read");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    int32_t done = 0;
    if (size > 0) stream->read(bytes.data(), int32_t(size), &done);
    if (done != size) throw HostError("a byte stream of the settings cannot be read");
    return bytes;
}

std::string settingsText(const HostAttributeList& list) {
    std::string text = std::string(kFirstLine) + "\n";
    for (const auto& [key, value] : list.values()) {
        if (!writableKey(key)) throw HostError("the settings key \"" + key + "\" cannot be written");
        text += key + " " + valueText(key, value) + "\n";
    }
    return text;
}

void writeSettingsFile(const std::string& path, const HostAttributeList& list) {
    // The text is complete before the output file is opened, so a value that cannot be kept throws
    // with the file at the path untouched.
    const std::string text = settingsText(list);
    fileio::OutputFile::Options options;
    options.replace = true;
    fileio::OutputFile out(path, options);
    out.write(text.data(), text.size());
    out.commit();
}

Ref<HostAttributeList> readSettingsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read " + path);
    Ref<HostAttributeList> list(new HostAttributeList);
    std::string line;
    int number = 0;
    // Takes number by reference, so the message names the line being read at the time of the
    // throw.
    auto fail = [&](const std::string& why) {
        return HostError(path + ": line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kFirstLine) throw HostError(path + " is no settings file of this program");
            continue;
        }
        std::istringstream fields(line);
        std::string key, kind, text;
        fields >> key >> kind;
        // Takes the rest of the line, so a surplus field shows as a blank: "AddWaveHeader integer
        // 1 2" leaves "1 2" and is refused. A missing value becomes empty text, which is valid for
        // the kinds text and bytes and fails for numbers.
        if (!std::getline(fields >> std::ws, text)) text.clear();
        if (key.empty() || kind.empty() || text.find(' ') != std::string::npos) throw fail("not KEY KIND VALUE");
        // Must be asked before set below, which would otherwise meet a key already in the list.
        if (list->find(key.c_str())) throw fail(key + " twice");
        // A key the codec settings read takes one kind: another would be ignored without a word.
        for (const auto& [known, wanted] : kKnownKinds)
            if (key == known && kind != wanted) throw fail(key + " is of the kind " + wanted + ", not " + kind);

        AttributeValue value;  // assigned an owned copy of each value built here
        std::vector<uint8_t> bytes;
        std::string chars;
        Ref<HostMemoryStream> stream;
        int64_t integer = 0;
        double real = 0;
        // Each branch needs both the kind and a value that converts, so an unknown kind and a bad
        // value end in the same error. The float branch turns away inf and nan, which from_chars
        // accepts. The text branch refuses a zero byte, because ofText gets a C string and would
        // lose what follows it.
        if (kind == "integer" && parseNumber(text, integer)) {
            value = AttributeValue::ofInteger(integer);
        } else if (kind == "float" && parseNumber(text, real) && std::isfinite(real)) {
            value = AttributeValue::ofFloat(real);
        } else if (kind == "text" && unhex(text, bytes) && std::find(bytes.begin(), bytes.end(), 0) == bytes.end()) {
            chars.assign(bytes.begin(), bytes.end());
            value = AttributeValue::ofText(chars.c_str());
        } else if (kind == "bytes" && unhex(text, bytes)) {
            stream = Ref<HostMemoryStream>(new HostMemoryStream(std::move(bytes)));
            value = AttributeValue::ofObject(stream->unknown());
        } else {
            throw fail("no " + kind + " value: " + text);
        }
        list->set(key.c_str(), &value, 0);
    }
    // An empty file never enters the loop, so its missing first line is caught here. A file with
    // just that line gives an empty list.
    if (number == 0) throw HostError(path + " is no settings file of this program");
    return list;
}

}  // namespace host
