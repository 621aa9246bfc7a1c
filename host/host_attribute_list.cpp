#include "host/host_attribute_list.h"

#include "codec/base/interface_ids.h"

using namespace Korvandel;

namespace host {

tresult HostAttributeList::findInterface(const TUID& iid, void** obj) {
    // No identifier of its own: the module only uses lists it is given.
    return FObject::findInterface(iid, obj);
}

tresult HostAttributeList::remove(const char* key) {
    if (!key) return ResultInvalidArgument;
    return values_.erase(key) ? ResultOk : ResultFalse;
}

tresult HostAttributeList::get(const char* key, AttributeValue* value) {
    if (!key || !value) return ResultInvalidArgument;
    const auto it = values_.find(key);
    if (it == values_.end()) {
        value->dispose();
        return ResultFalse;
    }
    *value = it->second;  // an owned copy: its own text, its own object reference
    return ResultOk;
}

tresult HostAttributeList::set(const char* key, const AttributeValue* value, int32_t) {
    if (!key || !value) return ResultInvalidArgument;
    values_[key] = *value;
    return ResultOk;
}

const AttributeValue* HostAttributeList::find(const char* key) const {
    const auto it = key ? values_.find(key) : values_.end();
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace host
