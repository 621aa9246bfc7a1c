// The seam between the plug-in base and its editor: the three calls CPluginBasis makes into an editor
// beyond the AEffEditor defaults. The editor base (CEditorBasis) implements it next to AEffGUIEditor; the
// plug-in base finds it on its registered editor, so an effect whose editor lacks it simply sends nothing.
//
// Value form at the seam, the same in both directions (the editor base converts with the parameter table's
// transforms accordingly):
//   index <  host parameter count: a host value 0..1, already re-quantised to the parameter's steps
//            (transformToHYXval(transformFromHYXval(v)));
//   index >= host parameter count: the parameter's native value.
// A control that shows a native value converts a host value with transformFromHYXval, and reports through
// setParameterAutomated (host-visible) or setParameter (others) in the same form.
//
// Threads: setParameter arrives from whatever thread the host uses for parameter changes and program
// loading, setSampleRate from the thread that sets up processing, setParamArray with program loading.
#pragma once

#include <cstdint>

class CEditorSeam {
public:
    virtual ~CEditorSeam() = default;

    // A parameter changed (host, program load or the editor itself): update the bound controls.
    virtual void setParameter(int32_t index, float value) = 0;
    // The bytes of array parameter `index` changed: `length` bytes at byte `position` (0 = the whole array).
    virtual void setParamArray(int32_t index, const void* data, int32_t length, int32_t position) = 0;
    // The sample rate changed.
    virtual void setSampleRate(float sampleRate) = 0;
};
