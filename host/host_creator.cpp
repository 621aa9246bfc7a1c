/*
 * Makes host objects on request: createObject walks the kClasses table and runs the maker of the
 * first entry whose identifier matches. Most makers build a fresh object on each call, but the
 * value list entry hands out the creator's one store, which values() makes when it is first
 * needed. Parameter makers read the call log from the creator at that moment, so a log set later
 * does not reach parameters that already exist.
 */
#include "host/host_creator.h"

#include "codec/base/interface_ids.h"
#include "host/host_file_system.h"
#include "host/host_memory_stream.h"
#include "host/host_skin_builder.h"
#include "host/host_value_list.h"

using namespace Korvandel;

namespace host {

namespace {

template <HostParameter::Kind kind>
void* newParameter(HostCreator& creator) {
    // HostParameter has several interface bases at different addresses, so parameter() picks the
    // IHostParameter one before the pointer becomes void* and loses its type.
    return (new HostParameter(kind, creator.parameterLog()))->parameter();
}

// Each maker answers the new object as the interface its identifier names, carrying one reference.
const struct {
    const FUID& cid;
    void* (*make)(HostCreator&);
} kClasses[] = {
    {cid::HostMemoryStream, [](HostCreator&) -> void* { return (new HostMemoryStream)->unknown(); }},
    {iid::IHostFileSystem, [](HostCreator&) -> void* { return static_cast<IHostFileSystem*>(new HostFileSystem); }},
    {cid::HostListParameter, newParameter<HostParameter::Kind::List>},
    {cid::HostToggleParameter, newParameter<HostParameter::Kind::Toggle>},
    {cid::HostIntegerParameter, newParameter<HostParameter::Kind::Integer>},
    {cid::HostFloatParameter, newParameter<HostParameter::Kind::Float>},
    {cid::HostStringParameter, newParameter<HostParameter::Kind::Text>},
    {iid::IHostSkinBuilder, [](HostCreator&) -> void* { return static_cast<IHostSkinBuilder*>(new HostSkinBuilder); }},
    {iid::IHostValueList,
     [](HostCreator& c) -> void* {
         IHostValueList* values = c.values();
         // The creator keeps its own reference in values_, so the caller needs another; without it
         // the caller's release would destroy the shared store.
         values->addReference();
         return values;
     }},
};

}  // namespace

HostCreator::~HostCreator() {
    // Gives up the creator's reference only; a caller still holding the list keeps it alive.
    if (values_) values_->dropReference();
}

HostValueList* HostCreator::values() {
    if (!values_) values_ = new HostValueList;
    return values_;
}

tresult HostCreator::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostCreator)) return handOut<IHostCreator>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostCreator::createObject(const TUID& cid, void** obj) {
    if (!obj) return ResultInvalidArgument;
    *obj = nullptr;
    for (const auto& c : kClasses)
        if (c.cid == cid) {
            *obj = c.make(*this);
            return ResultOk;
        }
    return ResultNoInterface;
}

}  // namespace host
