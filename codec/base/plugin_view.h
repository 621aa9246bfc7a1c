// CPluginView: the base of the module's views. It keeps a rectangle and the host window it is attached to
// and answers the defaults of every other view operation. The count is plain: the host calls a view from
// its user-interface thread only.
#pragma once

#include "codec/base/plug_view.h"

namespace Korvandel {

class CPluginView : public IPlugView {
public:
    explicit CPluginView(const ViewRect* rect = nullptr);  // all 0 without a rectangle
    CPluginView(const CPluginView&) = delete;
    CPluginView& operator=(const CPluginView&) = delete;

    // FUnknown and IPlugView hand out the view with one added reference.
    tresult findInterface(const TUID& iid, void** obj) override;
    uint32_t addReference() override { return uint32_t(++refCount_); }
    uint32_t dropReference() override;

    tresult reserved1() override { return ResultNotImplemented; }
    tresult attachToWindow(void* window) override;
    tresult detachFromWindow() override;
    tresult reserved2() override { return ResultFalse; }
    tresult reserved3() override { return ResultFalse; }
    tresult reserved4() override { return ResultFalse; }
    tresult viewSize(ViewRect* rect) override;
    // Takes a non-null rectangle; always ResultOk.
    tresult setViewRect(const ViewRect* rect) override;
    tresult reserved5() override { return ResultFalse; }
    tresult reserved6() override { return ResultFalse; }
    tresult reserved7() override { return ResultFalse; }
    tresult reserved8() override { return ResultFalse; }

    const ViewRect& rect() const { return rect_; }
    void* parentWindow() const { return parent_; }  // null while not attached
    int32_t referenceCount() const { return refCount_; }

protected:
    virtual ~CPluginView() = default;

private:
    int32_t refCount_ = 1;
    ViewRect rect_;
    void* parent_ = nullptr;
};

}  // namespace Korvandel
