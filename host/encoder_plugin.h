// The encoder effect plug-in as the host stand-in opens it, like any host of the effect interface, from the
// codec bundle's resources: to list and set its parameters and to take its program bank, which then travels
// to the codec module as the "AC3EncoderPreset" attribute.
//
// Sequence: open -> [loadBank] -> setParameter ... -> bank -> closed with the object. Parameters are named
// and shown by the plug-in (name and display opcodes) and set from text, in the plug-in's own units.
#pragma once

#include "hyx/AEffect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Bundle;
}

namespace host {

class EncoderPlugin {
public:
    // Throws HostError when the codec bundle carries no encoder plug-in that opens.
    explicit EncoderPlugin(const std::string& codecBundlePath);
    EncoderPlugin(const EncoderPlugin&) = delete;
    EncoderPlugin& operator=(const EncoderPlugin&) = delete;
    ~EncoderPlugin();

    struct Parameter {
        int32_t index;
        std::string name;
        double value;  // in the plug-in's own units
    };
    std::vector<Parameter> parameters();

    // Sets a parameter by name; `text` is a number in the parameter's units, or for "AudioCodingMode" a
    // mode such as 3/2 and for "DataRate" a rate in kbit/s such as 448. Throws HostError for an unknown
    // name, a value that is no number or one the plug-in does not take.
    void setParameter(const std::string& name, const std::string& text);

    std::vector<uint8_t> bank();
    // Throws HostError when the bytes are not a bank of this plug-in (another size).
    void loadBank(const std::vector<uint8_t>& bytes);

    // The form people use, where the number alone does not say it: "3/2", "448 kbit/s"; else empty.
    static std::string describe(const std::string& name, double value);

private:
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
    void close();

    plat::Bundle* bundle_ = nullptr;
    int16_t resourceMap_ = 0;
    AEffect* effect_ = nullptr;
};

}  // namespace host
