/*
 * The view keeps copies of the rectangles it is given, so a caller may free its own after the
 * call, while the host window is stored as a bare pointer.
 */
#include "codec/base/plugin_view.h"

#include "codec/base/interface_ids.h"

namespace Korvandel {

CPluginView::CPluginView(const ViewRect* rect) {
    if (rect) rect_ = *rect;
}

tresult CPluginView::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::FUnknown) || sameId(iid, iid::IPlugView)) return handOut<IPlugView>(this, obj);
    *obj = nullptr;
    return ResultNoInterface;
}

uint32_t CPluginView::dropReference() {
    // The count starts at 1 for the creator: one addReference and two dropReference calls go 2, 1,
    // 0. No member may be touched after the delete.
    if (--refCount_ > 0) return uint32_t(refCount_);
    delete this;
    return 0;
}

tresult CPluginView::attachToWindow(void* window) {
    parent_ = window;
    return ResultOk;
}

tresult CPluginView::detachFromWindow() {
    parent_ = nullptr;
    return ResultOk;
}

tresult CPluginView::viewSize(ViewRect* rect) {
    if (!rect) return ResultInvalidArgument;
    *rect = rect_;
    return ResultOk;
}

tresult CPluginView::setViewRect(const ViewRect* rect) {
    if (rect) rect_ = *rect;
    return ResultOk;
}

}  // namespace Korvandel
