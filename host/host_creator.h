// The host's object-creation service. It is also the host context that the host attaches to a file handler:
// asked for IHostCreator, it answers itself.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"
#include "host/host_parameter.h"

namespace host {

class HostValueList;

class HostCreator : public Korvandel::FObject, public Korvandel::IHostCreator {
public:
    HostCreator() = default;
    ~HostCreator() override;
    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    // Makes HostMemoryStream (handed out as its FUnknown), the five parameter kinds (as IHostParameter),
    // IHostFileSystem, IHostSkinBuilder and IHostValueList (as those interfaces; the value list is this
    // creator's one store, shared by every caller); for any other identifier *obj is left null and the
    // answer is ResultNoInterface.
    Korvandel::tresult createObject(const Korvandel::TUID& cid, void** obj) override;

    // Parameters made from now on record their calls into `log` (null: no longer), for tests.
    void recordParameterCalls(CallLog* log) { parameterLog_ = log; }
    CallLog* parameterLog() const { return parameterLog_; }
    // The shared store of named values, made on first use; borrowed.
    HostValueList* values();

private:
    CallLog* parameterLog_ = nullptr;
    HostValueList* values_ = nullptr;
};

}  // namespace host
