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
        double value;     // in the plug-in's own units
        double min, max;  // the range the plug-in keeps it in
    };
    std::vector<Parameter> parameters();

    // Sets a parameter by name. A stepped parameter (all but "TimeStamp", a time in seconds) takes one of its
    // step values, a whole number of the plug-in's units, or one of its labels: for "AudioCodingMode" a mode
    // such as 3/2, for "DataRate" a rate in kbit/s such as 448, for "ByteOrder" its three names and for the
    // switches On and Off. Throws HostError for an unknown name or any other value.
    void setParameter(const std::string& name, const std::string& text);
    // Sets a parameter to a number as it stands (clamped to its range by the plug-in), as a host's own settings
    // do; throws HostError for an unknown name.
    void setValue(const std::string& name, double value);
    double value(const std::string& name);

    std::vector<uint8_t> bank();
    // Throws HostError when the bytes are not a bank of this plug-in: another size, a program name without its
    // end, or a value that is no number or lies outside its parameter's range.
    void loadBank(const std::vector<uint8_t>& bytes);

    // The form people use, where the number alone does not say it: "3/2", "448 kbit/s"; else empty.
    static std::string describe(const std::string& name, double value);

    // What an export with these parameter values codes: the coding mode ("3/2"), its channels by the names of
    // the export's input positions (L R C LFE Ls Rs), the data rate asked for and the one used, which is at
    // least the lowest the mode's channels take.
    struct Coding {
        std::string mode;
        std::vector<std::string> carries;
        int askedKbps = 0, usedKbps = 0;
    };
    static Coding coding(double modeValue, double lfeValue, double rateValue);
    Coding coding();

private:
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
    void close();

    const Parameter& find(const std::string& name);

    std::vector<Parameter> parameters_;  // as they were when the plug-in opened, ranges probed
    plat::Bundle* bundle_ = nullptr;
    int16_t resourceMap_ = 0;
    AEffect* effect_ = nullptr;
};

}  // namespace host
