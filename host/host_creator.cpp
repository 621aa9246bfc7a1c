#include "host/host_creator.h"

#include "codec/base/interface_ids.h"
#include "host/host_file_system.h"
#include "host/host_memory_stream.h"

using namespace Korvandel;

namespace host {

namespace {

// Each maker answers the new object as the interface its identifier names, carrying one reference.
const struct {
    const FUID& cid;
    void* (*make)();
} kClasses[] = {
    {cid::HostMemoryStream, [] { return static_cast<void*>((new HostMemoryStream)->unknown()); }},
    {iid::IHostFileSystem, [] { return static_cast<void*>(static_cast<IHostFileSystem*>(new HostFileSystem)); }},
};

}  // namespace

tresult HostCreator::findInterface(const TUID& iid, void** obj)
{
    if (sameId(iid, iid::IHostCreator)) return handOut<IHostCreator>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostCreator::createObject(const TUID& cid, void** obj)
{
    if (!obj) return ResultInvalidArgument;
    *obj = nullptr;
    for (const auto& c : kClasses)
        if (c.cid == cid) {
            *obj = c.make();
            return ResultOk;
        }
    return ResultNoInterface;
}

}  // namespace host
