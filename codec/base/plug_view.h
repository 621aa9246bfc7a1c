// A view that the host places into its dialog (IPlugView), and the builder the host asks for views by name
// (IViewBuilder). Views are reference counted; the host calls them from its user-interface thread.
//
// Life of a view: built -> attachToWindow (shown in a host window) -> detachFromWindow -> ... -> last
// reference dropped.
#pragma once

#include "codec/base/funknown.h"

namespace Korvandel {

struct ViewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const ViewRect&) const = default;
};
static_assert(sizeof(ViewRect) == 16);

// The reserved operations are slots of the interface family that this module does not provide; their
// positions keep the table's layout.
class IPlugView : public FUnknown {
public:
    virtual tresult reserved1() = 0;
    // The host's window handle, borrowed while attached.
    virtual tresult attachToWindow(void* window) = 0;
    virtual tresult detachFromWindow() = 0;
    virtual tresult reserved2() = 0;
    virtual tresult reserved3() = 0;
    virtual tresult reserved4() = 0;
    // Copies the view's rectangle out; ResultInvalidArgument for null.
    virtual tresult viewSize(ViewRect* rect) = 0;
    virtual tresult setViewRect(const ViewRect* rect) = 0;
    virtual tresult reserved5() = 0;
    virtual tresult reserved6() = 0;
    virtual tresult reserved7() = 0;
    virtual tresult reserved8() = 0;

protected:
    ~IPlugView() = default;
};

class IViewBuilder : public FUnknown {
public:
    // The view of that name into *view, carrying one reference for the caller: ResultOk. Else *view is null
    // and the answer is ResultFalse (ResultInvalidArgument for a null `view`). `context` is the host's and
    // may be null.
    virtual tresult buildView(const char* name, FUnknown* context, IPlugView** view) = 0;

protected:
    ~IViewBuilder() = default;
};

}  // namespace Korvandel
