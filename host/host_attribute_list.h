// The host's list of named values, handed to openOutput and openInput (and later to the settings calls).
// It keeps its own copy of every value; `get` hands out another copy, owned by the caller.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"

#include <map>
#include <string>

namespace host {

class HostAttributeList : public Korvandel::FObject, public Korvandel::IHostAttributeList {
public:
    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    Korvandel::tresult remove(const char* key) override;
    Korvandel::tresult get(const char* key, Korvandel::AttributeValue* value) override;
    Korvandel::tresult set(const char* key, const Korvandel::AttributeValue* value, int32_t flags) override;

    // The value under the key, borrowed; null when absent.
    const Korvandel::AttributeValue* find(const char* key) const;
    size_t size() const { return values_.size(); }
    // Every key with its value, in the order of the keys.
    const std::map<std::string, Korvandel::AttributeValue>& values() const { return values_; }

private:
    std::map<std::string, Korvandel::AttributeValue> values_;
};

}  // namespace host
