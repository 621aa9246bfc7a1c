// The host's object-creation service. It is also the host context that the host attaches to a file handler:
// asked for IHostCreator, it answers itself.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"

namespace host {

class HostCreator : public Korvandel::FObject, public Korvandel::IHostCreator {
public:
    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    // Makes HostMemoryStream (handed out as its FUnknown) and IHostFileSystem (as that interface); for any
    // other identifier *obj is left null and the answer is ResultNoInterface.
    Korvandel::tresult createObject(const Korvandel::TUID& cid, void** obj) override;
};

}  // namespace host
