// Compiled once as C++17 and once as C++20: both must see the same layouts.
#include <vector>

#include "hyx/AEffect.h"

// Each of the two builds defines the macro as its own function name, so both results can be linked
// into one test program. The values carry no labels: their order must match the expected list in
// abi_test.cpp.
std::vector<size_t> ABI_LAYOUT_FUNCTION() {
    return {sizeof(AEffect),
            offsetof(AEffect, dispatcher),
            offsetof(AEffect, flags),
            offsetof(AEffect, hostReserved),
            offsetof(AEffect, object),
            offsetof(AEffect, uniqueId),
            offsetof(AEffect, processReplacing),
            offsetof(AEffect, future),
            sizeof(ERect),
            sizeof(HyxKeyCode),
            sizeof(HyxVariableIo),
            offsetof(HyxVariableIo, outputSamplesProcessed),
            sizeof(HyxSpeakerEntry),
            sizeof(HyxTransportInfo),
            offsetof(HyxTransportInfo, timeCodeRate),
            static_cast<size_t>(hyxFourCC("HyxP"))};
}
