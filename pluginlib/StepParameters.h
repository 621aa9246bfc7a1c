// Parameters that take whole-number steps, as both plug-ins of the system define all of theirs: step 1, no
// unit, external style, notifying (reading clears the modified mark), scalar.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pluginlib/COpcodesBasis.h"

namespace PluginLib {

struct StepParameter {
    int32_t index;
    const char* name;
    float defaultValue, min, max;
};

template <size_t N>
void initStepParams(COpcodesBasis& table, const StepParameter (&parameters)[N]) {
    for (const StepParameter& p : parameters)
        table.initParam(p.index, p.defaultValue, p.min, p.max, 1, "", p.name, 1, 1, 4);
}

}  // namespace PluginLib
