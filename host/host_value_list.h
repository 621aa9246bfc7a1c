// The host's store of named values in groups. The creator keeps one and hands it out to every caller, so
// values saved without a list of the caller's own can be loaded again later. A value is found only by the
// kind it was stored as. One thread at a time.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_parameters.h"

#include <map>
#include <string>
#include <utility>
#include <variant>

namespace host {

class HostValueList : public Korvandel::FObject, public Korvandel::IHostValueList {
public:
    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    // A null name stores nothing (ResultInvalidArgument) and finds nothing.
    Korvandel::tresult setInt(uint32_t group, const char* name, int32_t value) override;
    int32_t getInt(uint32_t group, const char* name, int32_t* value) override;
    Korvandel::tresult setFloat(uint32_t group, const char* name, double value) override;
    int32_t getFloat(uint32_t group, const char* name, double* value) override;
    Korvandel::tresult setString(uint32_t group, const char* name, const char* text) override;
    const char* getString(uint32_t group, const char* name) override;

    size_t size() const { return values_.size(); }

private:
    using Value = std::variant<int32_t, double, std::string>;

    Korvandel::tresult store(uint32_t group, const char* name, Value value);
    template <class T>
    const T* find(uint32_t group, const char* name) const;

    std::map<std::pair<uint32_t, std::string>, Value> values_;
};

}  // namespace host
