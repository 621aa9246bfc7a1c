// The host's GUI description builder: it reads the module's description file ("skin.xml") and builds views
// from its named descriptions, bound to a controller's parameters. Made through the host creator with
// IHostSkinBuilder's identifier.
//
// Call sequence: loadDescription(bundle, file) once -> hasDescription / createView by description name.
#pragma once

#include "codec/base/plug_controller.h"
#include "codec/base/plug_view.h"

namespace Korvandel {

// The reserved operations are slots of the interface family that this module does not use.
class IHostSkinBuilder : public FUnknown {
public:
    virtual tresult reserved1() = 0;
    // Reads the description file `fileName` among the resources of `bundle` (the platform bundle the module
    // was entered with).
    virtual tresult loadDescription(void* bundle, const char* fileName) = 0;
    virtual tresult reserved2() = 0;
    virtual tresult reserved3() = 0;
    // ResultOk when a loaded description of that name can be built for the controller.
    virtual tresult hasDescription(const char* name, IPlugController* controller) = 0;
    virtual tresult reserved4() = 0;
    virtual tresult reserved5() = 0;
    // ResultOk with *view set (one reference for the caller), else *view null.
    virtual tresult createView(const char* name, IPlugController* controller, IPlugView** view) = 0;

protected:
    ~IHostSkinBuilder() = default;
};

}  // namespace Korvandel
