#include "host/encoder_plugin.h"

#include "engine/common/frame_sizes.h"
#include "host/host_error.h"
#include "platform/bundle.h"
#include "platform/resources.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

constexpr intptr_t kHostVersion = 2400;
constexpr int32_t kMaxParameters = 1024;  // names are asked until the plug-in has none

// The A/52 data rates in kbit/s; the encoder's "DataRate" counts from 56 kbit/s.
const auto& kRates = ossra::common::bitratetab;
constexpr int kFirstEncoderRate = 3;
// "AudioCodingMode" counts from 1/0.
constexpr const char* kModes[] = {"1/0", "2/0", "3/0", "2/1", "3/1", "2/2", "3/2"};

HyxTransportInfo gTimeInfo = [] {
    HyxTransportInfo info{};
    info.sampleRate = 44100;
    info.timeCodeRate = 3;
    info.flags = kHyxTimeCodeValid;
    return info;
}();

intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    if (opcode == kHyxHostVersion) return kHostVersion;
    if (opcode == kHyxHostGetTime) return reinterpret_cast<intptr_t>(&gTimeInfo);
    return 0;
}

bool parseNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

const char* const kByteOrders[] = {"Motorola-Byte-Order", "Intel-Byte-Order", "Timestamp SMPTE"};
constexpr int32_t kNameBytes = 64;  // of a program in the bank

// The input positions each coding mode carries, as the encoder's slots take them (the single surround of 2/1
// and 3/1 is Ls).
const std::vector<std::string> kModeChannels[] = {
    {"C"},
    {"L", "R"},
    {"L", "C", "R"},
    {"L", "R", "Ls"},
    {"L", "C", "R", "Ls"},
    {"L", "R", "Ls", "Rs"},
    {"L", "C", "R", "Ls", "Rs"},
};
// The lowest data rate in kbit/s the encoder takes for 1 to 5 full-bandwidth channels, as its bandwidth table
// allows them at every sample rate; a lower one is raised to it.
constexpr int kFloorKbps[] = {0, 56, 96, 128, 192, 224};

bool isSwitch(const std::string& name) {
    return name == "LFEEnable" || (name.size() > 5 && name.compare(name.size() - 5, 5, "OnOff") == 0);
}

// Only the time-code origin, in seconds, takes any value in its range; every other parameter takes steps.
bool isStepped(const std::string& name) { return name != "TimeStamp"; }

// The highest step value with a meaning: the table goes further for modes and rates A/52 does not have.
double topStep(const EncoderPlugin::Parameter& p) {
    if (p.name == "AudioCodingMode") return double(std::size(kModes) - 1);
    if (p.name == "DataRate") return double(std::size(kRates) - kFirstEncoderRate - 1);
    return p.max;
}

std::string number(double v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

// What a parameter takes, for a refusal.
std::string takes(const EncoderPlugin::Parameter& p) {
    const std::string steps = number(p.min) + " to " + number(topStep(p));
    if (p.name == "AudioCodingMode") return "it takes 1/0, 2/0, 3/0, 2/1, 3/1, 2/2, 3/2 or " + steps;
    if (p.name == "DataRate") return "it takes an AC-3 rate of 56 to 640 kbit/s or " + steps;
    if (p.name == "ByteOrder") return "it takes Motorola-Byte-Order, Intel-Byte-Order, Timestamp SMPTE or " + steps;
    if (isSwitch(p.name)) return "it takes Off, On, 0 or 1";
    if (!isStepped(p.name)) return "it takes " + steps + " seconds";
    return "it takes the whole numbers " + steps;
}

// The plug-in's own number for the labels people use; the text itself when it is no label.
std::string nativeText(const std::string& name, const std::string& text) {
    if (name == "AudioCodingMode")
        for (size_t i = 0; i < std::size(kModes); ++i)
            if (text == kModes[i]) return std::to_string(i);
    if (name == "ByteOrder")
        for (size_t i = 0; i < std::size(kByteOrders); ++i)
            if (text == kByteOrders[i]) return std::to_string(i);
    if (isSwitch(name) && (text == "On" || text == "on")) return "1";
    if (isSwitch(name) && (text == "Off" || text == "off")) return "0";
    double kbps = 0;
    if (name == "DataRate" && parseNumber(text, kbps) && kbps > 18) {
        for (int i = kFirstEncoderRate; i < int(std::size(kRates)); ++i)
            if (kbps == double(kRates[i])) return std::to_string(i - kFirstEncoderRate);
        throw HostError("DataRate=" + text + ": no AC-3 data rate (56 to 640 kbit/s)");
    }
    return text;
}

float bigEndianFloat(const uint8_t* bytes) {
    return std::bit_cast<float>(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
                                uint32_t(bytes[3]));
}

}  // namespace

EncoderPlugin::EncoderPlugin(const std::string& codecBundlePath) {
    plat::Bundle* codec = plat::Bundle::create(codecBundlePath);
    const std::string path = codec ? codec->resourcePath("ZelvorOssraDigitalEncoder", "hyx") : std::string();
    if (codec) codec->release();
    bundle_ = plat::Bundle::create(path);
    if (!bundle_) throw HostError("no encoder plug-in in " + codecBundlePath);
    resourceMap_ = bundle_->openResourceMap();
    if (resourceMap_ > 0 && bundle_->loadExecutable()) {
        void* entry = bundle_->functionPointer("HYXPluginMain");
        if (!entry) entry = bundle_->functionPointer("main_macho");
        if (entry) effect_ = reinterpret_cast<HyxPluginEntry>(entry)(&hostCallback);
    }
    if (!effect_ || effect_->magic != kHyxMagic) {
        effect_ = nullptr;
        const std::string why = bundle_->loadError();
        close();
        throw HostError("the encoder plug-in does not open" + (why.empty() ? std::string() : ": " + why));
    }
    dispatch(kHyxOpen);
    // The range of each parameter, as the plug-in keeps values in it: asked with the largest and the smallest
    // number, then the value put back (the plug-in opens with whole-number defaults, which read back exactly).
    parameters_ = parameters();
    for (Parameter& p : parameters_) {
        char text[kHyxNameBytes];
        std::snprintf(text, sizeof text, "%s", "1e30");
        dispatch(kHyxString2Parameter, p.index, 0, text);
        p.max = value(p.name);
        std::snprintf(text, sizeof text, "%s", "-1e30");
        dispatch(kHyxString2Parameter, p.index, 0, text);
        p.min = value(p.name);
        std::snprintf(text, sizeof text, "%s", number(p.value).c_str());
        dispatch(kHyxString2Parameter, p.index, 0, text);
    }
}

EncoderPlugin::~EncoderPlugin() { close(); }

void EncoderPlugin::close() {
    if (effect_) dispatch(kHyxClose);
    effect_ = nullptr;
    if (!bundle_) return;
    bundle_->unloadExecutable();
    if (resourceMap_ > 0) plat::closeResourceMap(resourceMap_);
    bundle_->release();
    bundle_ = nullptr;
}

intptr_t EncoderPlugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::vector<EncoderPlugin::Parameter> EncoderPlugin::parameters() {
    std::vector<Parameter> list;
    for (int32_t i = 0; i < kMaxParameters; ++i) {
        char name[kHyxNameBytes] = {}, display[kHyxNameBytes] = {};
        dispatch(kHyxGetParameterName, i, 0, name);
        name[kHyxNameBytes - 1] = 0;
        if (!name[0]) break;
        dispatch(kHyxGetParameterDisplay, i, 0, display);
        display[kHyxNameBytes - 1] = 0;
        const Parameter* known = size_t(i) < parameters_.size() ? &parameters_[size_t(i)] : nullptr;
        list.push_back({i, name, std::strtod(display, nullptr), known ? known->min : 0, known ? known->max : 0});
    }
    return list;
}

const EncoderPlugin::Parameter& EncoderPlugin::find(const std::string& name) {
    for (const Parameter& p : parameters_)
        if (p.name == name) return p;
    throw HostError("no encoder parameter " + name + " (ac3host params lists them)");
}

double EncoderPlugin::value(const std::string& name) {
    for (const Parameter& p : parameters())
        if (p.name == name) return p.value;
    throw HostError("no encoder parameter " + name + " (ac3host params lists them)");
}

void EncoderPlugin::setParameter(const std::string& name, const std::string& text) {
    const Parameter& p = find(name);
    std::string native = nativeText(name, text);
    double v = 0;
    if (!parseNumber(native, v)) throw HostError(name + "=" + text + ": not a value of this parameter; " + takes(p));
    if (v < p.min || v > topStep(p)) throw HostError(name + "=" + text + ": out of range; " + takes(p));
    if (isStepped(name) && v != std::round(v))
        throw HostError(name + "=" + text + ": between the parameter's steps; " + takes(p));
    dispatch(kHyxString2Parameter, p.index, 0, native.data());
    // The plug-in keeps its parameters in range: a value it did not keep is refused.
    if (std::fabs(value(name) - v) > 1e-4 * std::max(1.0, std::fabs(v)))
        throw HostError(name + "=" + text + ": out of range for this parameter");
}

void EncoderPlugin::setValue(const std::string& name, double v) {
    const Parameter& p = find(name);
    std::string text = number(v);
    dispatch(kHyxString2Parameter, p.index, 0, text.data());
}

std::vector<uint8_t> EncoderPlugin::bank() {
    void* data = nullptr;
    const intptr_t size = dispatch(kHyxGetChunk, 0, 0, &data);
    if (!data || size <= 0) throw HostError("the encoder plug-in hands out no program bank");
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

void EncoderPlugin::loadBank(const std::vector<uint8_t>& bytes) {
    const size_t size = bank().size();
    if (bytes.size() != size) throw HostError("not a program bank of this encoder (wrong size)");
    // Each program: every parameter a big-endian float (the host-visible ones as host values 0 to 1, the others
    // in the plug-in's units), then its name, ended in its 64 bytes.
    const size_t programBytes = 4 * parameters_.size() + kNameBytes;
    if (size % programBytes == 0) {
        for (size_t k = 0; k < size / programBytes; ++k) {
            const uint8_t* program = bytes.data() + k * programBytes;
            const std::string which = "not a program bank of this encoder (program " + std::to_string(k + 1);
            for (const Parameter& p : parameters_) {
                const float v = bigEndianFloat(program + 4 * size_t(p.index));
                const bool hostVisible = p.index < effect_->parameterCount;
                const double lo = hostVisible ? 0.0 : p.min, hi = hostVisible ? 1.0 : p.max;
                if (!std::isfinite(v) || v < lo || v > hi)
                    throw HostError(which + " holds " + number(v) + " for " + p.name + ", outside " + number(lo) +
                                    " to " + number(hi) + ")");
            }
            const uint8_t* name = program + 4 * parameters_.size();
            if (std::find(name, name + kNameBytes, 0) == name + kNameBytes)
                throw HostError(which + " has a name without its end)");
        }
    }
    dispatch(kHyxSetChunk, 0, intptr_t(bytes.size()), const_cast<uint8_t*>(bytes.data()));
}

std::string EncoderPlugin::describe(const std::string& name, double value) {
    const int i = int(std::lround(value));
    if (name == "AudioCodingMode" && i >= 0 && i < int(std::size(kModes))) return kModes[i];
    if (name == "DataRate" && i >= 0 && i + kFirstEncoderRate < int(std::size(kRates)))
        return std::to_string(kRates[i + kFirstEncoderRate]) + " kbit/s";
    return {};
}

}  // namespace host

namespace host {

EncoderPlugin::Coding EncoderPlugin::coding(double modeValue, double lfeValue, double rateValue) {
    // As the encoder takes its values: rounded, and kept to the modes and rates A/52 has.
    const int mode = std::clamp(int(modeValue + 0.5), 0, int(std::size(kModes)) - 1);
    const int rate = std::clamp(int(rateValue + 0.5), 0, int(std::size(kRates)) - kFirstEncoderRate - 1);
    Coding c;
    c.mode = kModes[mode];
    c.carries = kModeChannels[mode];
    if (int(lfeValue + 0.5) != 0) c.carries.push_back("LFE");
    c.askedKbps = kRates[rate + kFirstEncoderRate];
    const size_t fullBandwidth = kModeChannels[mode].size();
    c.usedKbps = std::max(c.askedKbps, kFloorKbps[fullBandwidth]);
    return c;
}

EncoderPlugin::Coding EncoderPlugin::coding() {
    return coding(value("AudioCodingMode"), value("LFEEnable"), value("DataRate"));
}

}  // namespace host
