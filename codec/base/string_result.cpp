/*
 * Answers interface queries on the text holder and deletes it when its last reference is dropped.
 */
#include "codec/base/string_result.h"

#include "codec/base/interface_ids.h"

namespace Korvandel {

tresult StringResult::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::FUnknown) || sameId(iid, iid::IStringResult)) return handOut<IStringResult>(this, obj);
    *obj = nullptr;
    return ResultNoInterface;
}

uint32_t StringResult::dropReference() {
    // The count starts at 1, so the creator's unmatched drop deletes.
    if (--refCount_ == 0) {
        delete this;
        return 0;
    }
    return uint32_t(refCount_);
}

}  // namespace Korvandel
