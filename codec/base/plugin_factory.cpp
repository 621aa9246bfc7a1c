/*
 * Keeps a growing table of class records, each with a create callback and its context, and serves
 * the host from it. Registration appends, so an entry's position is the index the describe calls
 * take. makeInstance searches by identifier instead, runs the callback and asks the new object for
 * the wanted interface. The factory deletes itself when its reference count reaches zero.
 */
#include "codec/base/plugin_factory.h"

#include "codec/base/interface_ids.h"
#include "codec/base/ref.h"

#include <cstdlib>

namespace Korvandel {

CPluginFactory* moduleFactory = nullptr;

namespace {
constexpr int32_t kTableGrowth = 10;  // entries added each time the class table is full
}

CPluginFactory::CPluginFactory(const FactoryInfo& info) : factoryInfo_(info) {}

CPluginFactory::~CPluginFactory() {
    std::free(classes_);
    // The test keeps a factory built elsewhere from clearing the pointer to the module's own.
    if (moduleFactory == this) moduleFactory = nullptr;
}

int32_t CPluginFactory::registerClass(const ClassInfoFull* info, CreateInstanceFunc create, intptr_t context) {
    if (!info || !create) return 0;
    if (count_ == allocated_) {
        const int32_t grown = allocated_ + kTableGrowth;
        auto* table = static_cast<ClassEntry*>(std::realloc(classes_, sizeof(ClassEntry) * size_t(grown)));
        // A failed realloc leaves the old block valid, so returning before any member changes
        // keeps the registered classes usable.
        if (!table) return 0;
        classes_ = table;
        allocated_ = grown;
    }
    // The record is copied, so the caller's may go away afterwards. With 10 entries in a table of
    // 10, the growth above makes room for 20 and this one lands at index 10.
    classes_[count_++] = ClassEntry{*info, create, context};
    return 1;
}

int32_t CPluginFactory::registerClassShort(const ClassInfo* info, CreateInstanceFunc create, intptr_t context) {
    if (!info) return 0;
    ClassInfoFull full{};
    full.info = *info;
    return registerClass(&full, create, context);
}

int32_t CPluginFactory::isRegistered(const FUID& cid) const {
    for (int32_t i = 0; i < count_; ++i)
        if (cid == classes_[i].info.info.cid) return 1;
    return 0;
}

tresult CPluginFactory::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IPluginFactory) || sameId(iid, iid::IPluginFactory2) || sameId(iid, iid::FUnknown))
        return handOut<IPluginFactory2>(this, obj);
    *obj = nullptr;
    return ResultNoInterface;
}

uint32_t CPluginFactory::addReference() { return static_cast<uint32_t>(++refCount_); }

uint32_t CPluginFactory::dropReference() {
    if (--refCount_ == 0) {
        delete this;
        // refCount_ died with the object, so the zero is returned as a constant.
        return 0;
    }
    return static_cast<uint32_t>(refCount_);
}

tresult CPluginFactory::describeFactory(FactoryInfo* info) {
    if (info) *info = factoryInfo_;
    return ResultOk;
}

int32_t CPluginFactory::classCount() { return count_; }

tresult CPluginFactory::describeClass(int32_t index, ClassInfo* info) {
    if (!info || !validIndex(index)) return ResultInvalidArgument;
    *info = classes_[index].info.info;
    return ResultOk;
}

tresult CPluginFactory::describeClassFull(int32_t index, ClassInfoFull* info) {
    if (!info || !validIndex(index)) return ResultInvalidArgument;
    *info = classes_[index].info;
    return ResultOk;
}

tresult CPluginFactory::makeInstance(const TUID& cid, const TUID& iid, void** obj) {
    *obj = nullptr;
    for (int32_t i = 0; i < count_; ++i) {
        const ClassEntry& entry = classes_[i];
        // The first entry with a matching identifier decides the result; a later duplicate is
        // never tried, even when creation fails.
        if (!sameId(cid, entry.info.info.cid)) continue;
        // The caller keeps only the reference findInterface adds; the creation's goes with the holder.
        const Ref<FUnknown> instance(entry.create(entry.context));
        if (!instance) return ResultNoInterface;
        const tresult found = instance->findInterface(iid, obj);
        if (found == ResultOk) return ResultOk;
        *obj = nullptr;
        return ResultNoInterface;
    }
    return ResultNoInterface;
}

}  // namespace Korvandel
