// The controller part of a codec settings object: the host reaches the settings' parameters through it, and
// each parameter reports its changes to it (IHostParameter::connect).
#pragma once

#include "codec/base/funknown.h"

namespace Korvandel {

class IHostParameter;

class IPlugController : public FUnknown {
public:
    // The parameter of that name, borrowed: no reference is added, it lives as long as the controller.
    // ResultOk when found; else ResultFalse and *parameter is null.
    virtual tresult parameterByName(const char* name, IHostParameter** parameter) = 0;
    // A parameter connected under `id` has a new value.
    virtual tresult parameterChanged(IHostParameter* parameter, int32_t id) = 0;

protected:
    ~IPlugController() = default;
};

class IPlugController2 : public FUnknown {
public:
    // A slot of the interface family that this module does not provide: answers ResultFalse.
    virtual tresult reserved() = 0;

protected:
    ~IPlugController2() = default;
};

}  // namespace Korvandel
