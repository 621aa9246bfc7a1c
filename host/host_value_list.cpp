/*
 * Keeps values in one map under group and name together, with the typed setters going through
 * store and the getters through find.
 */
#include "host/host_value_list.h"

#include "codec/base/interface_ids.h"

using namespace Korvandel;

namespace host {

tresult HostValueList::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostValueList)) return handOut<IHostValueList>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostValueList::store(uint32_t group, const char* name, Value value) {
    if (!name) return ResultInvalidArgument;
    // Replaces value and kind together: after setInt and then setFloat on one key, getInt finds
    // nothing.
    values_[{group, name}] = std::move(value);
    return ResultOk;
}

// get_if gives null when the entry holds another kind, so a wrong kind looks the same to callers
// as a missing name.
template <class T>
const T* HostValueList::find(uint32_t group, const char* name) const {
    if (!name) return nullptr;
    const auto it = values_.find({group, name});
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

tresult HostValueList::setInt(uint32_t group, const char* name, int32_t value) { return store(group, name, value); }

int32_t HostValueList::getInt(uint32_t group, const char* name, int32_t* value) {
    const int32_t* found = find<int32_t>(group, name);
    // A miss leaves the caller's value untouched, and a null value pointer just asks whether the
    // entry exists.
    if (found && value) *value = *found;
    return found != nullptr;
}

tresult HostValueList::setFloat(uint32_t group, const char* name, double value) { return store(group, name, value); }

int32_t HostValueList::getFloat(uint32_t group, const char* name, double* value) {
    const double* found = find<double>(group, name);
    if (found && value) *value = *found;
    return found != nullptr;
}

tresult HostValueList::setString(uint32_t group, const char* name, const char* text) {
    if (!text) return ResultInvalidArgument;
    return store(group, name, std::string(text));
}

// The pointer is into the stored string, so it is good until that key is set again or the list
// goes.
const char* HostValueList::getString(uint32_t group, const char* name) {
    const std::string* found = find<std::string>(group, name);
    return found ? found->c_str() : nullptr;
}

}  // namespace host
