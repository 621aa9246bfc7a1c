#include "host/encoder_plugin.h"

#include "host/host_error.h"
#include "platform/bundle.h"
#include "platform/resources.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace host {

namespace {

constexpr intptr_t kHostVersion = 2400;
constexpr int32_t kMaxParameters = 1024;  // names are asked until the plug-in has none

// A-52 data rates in kbit/s; the encoder's "DataRate" counts from 56 kbit/s.
constexpr int kRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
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

// The plug-in's own number for the forms people use.
std::string nativeText(const std::string& name, const std::string& text) {
    if (name == "AudioCodingMode")
        for (int i = 0; i < int(std::size(kModes)); ++i)
            if (text == kModes[i]) return std::to_string(i);
    double kbps = 0;
    if (name == "DataRate" && parseNumber(text, kbps) && kbps > 18) {
        for (int i = kFirstEncoderRate; i < int(std::size(kRates)); ++i)
            if (kbps == kRates[i]) return std::to_string(i - kFirstEncoderRate);
        throw HostError("DataRate=" + text + ": no AC-3 data rate (56 to 640 kbit/s)");
    }
    return text;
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
        list.push_back({i, name, std::strtod(display, nullptr)});
    }
    return list;
}

void EncoderPlugin::setParameter(const std::string& name, const std::string& text) {
    const std::vector<Parameter> list = parameters();
    const Parameter* found = nullptr;
    for (const Parameter& p : list)
        if (p.name == name) found = &p;
    if (!found) throw HostError("no encoder parameter " + name + " (ac3host params lists them)");
    std::string native = nativeText(name, text);
    double value = 0;
    if (!parseNumber(native, value)) throw HostError(name + "=" + text + ": not a value of this parameter");
    dispatch(kHyxString2Parameter, found->index, 0, native.data());
    // The plug-in keeps its parameters in range and on their steps: a value it did not keep is refused.
    for (const Parameter& p : parameters())
        if (p.index == found->index && std::fabs(p.value - value) > 1e-4)
            throw HostError(name + "=" + text + ": out of range for this parameter");
}

std::vector<uint8_t> EncoderPlugin::bank() {
    void* data = nullptr;
    const intptr_t size = dispatch(kHyxGetChunk, 0, 0, &data);
    if (!data || size <= 0) throw HostError("the encoder plug-in hands out no program bank");
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

void EncoderPlugin::loadBank(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != bank().size()) throw HostError("not a program bank of this encoder (wrong size)");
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
