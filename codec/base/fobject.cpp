#include "codec/base/fobject.h"

#include "codec/base/atomic_counter.h"
#include "codec/base/interface_ids.h"

namespace Korvandel {

tresult FObject::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, cid::FObject)) {
        *obj = this;
        return ResultOk;
    }
    if (sameId(iid, iid::FUnknown)) return handOut<FUnknown>(this, obj);
    *obj = nullptr;
    return ResultNoInterface;
}

// Both answers come from the atomic operation itself: reading the count again afterwards would race with
// other threads and could even read a deleted object.
uint32_t FObject::addReference() { return static_cast<uint32_t>(atomicIncrement(&refCount_) + 1); }

uint32_t FObject::dropReference() {
    const int32_t before = atomicDecrement(&refCount_);
    if (before == 1) {
        delete this;
        return 0;
    }
    return static_cast<uint32_t>(before - 1);
}

}  // namespace Korvandel
