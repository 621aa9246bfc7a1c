// The class factory that a component module hands the host: it describes the vendor and the classes the module
// offers and creates instances by class identifier.
//
// Call sequence: GetPluginFactory (module entry) -> describeFactory, classCount, describeClass(Full) ->
// makeInstance ... -> dropReference. The host calls the factory from one thread at a time; its count is plain.
#pragma once

#include "codec/base/fuid.h"

#include <cstddef>

namespace Korvandel {

// The vendor record, 452 bytes. Every text is zero-terminated and zero-filled.
struct FactoryInfo {
    char vendor[64];
    char url[256];
    char email[128];
    int32_t flags;
};
static_assert(sizeof(FactoryInfo) == 452);
static_assert(offsetof(FactoryInfo, url) == 64 && offsetof(FactoryInfo, email) == 320);
static_assert(offsetof(FactoryInfo, flags) == 448);

// The short class record, 116 bytes.
struct ClassInfo {
    TUID cid;
    int32_t cardinality;
    char category[32];
    char name[64];
};
static_assert(sizeof(ClassInfo) == 116);
static_assert(offsetof(ClassInfo, cardinality) == 16 && offsetof(ClassInfo, category) == 20);
static_assert(offsetof(ClassInfo, name) == 52);

// The full class record, 440 bytes; its first 116 bytes are the short record.
struct ClassInfoFull {
    ClassInfo info;
    int32_t classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];  // the version of the interface family
};
static_assert(sizeof(ClassInfoFull) == 440);
static_assert(offsetof(ClassInfoFull, classFlags) == 116 && offsetof(ClassInfoFull, subCategories) == 120);
static_assert(offsetof(ClassInfoFull, vendor) == 248 && offsetof(ClassInfoFull, version) == 312);
static_assert(offsetof(ClassInfoFull, sdkVersion) == 376);

class IPluginFactory : public FUnknown {
public:
    // Copies the vendor record into a 452-byte buffer (nothing for null); always 0.
    virtual tresult describeFactory(FactoryInfo* info) = 0;
    virtual int32_t classCount() = 0;
    // Copies class `index`'s short record; 2 for a null buffer or an index out of range.
    virtual tresult describeClass(int32_t index, ClassInfo* info) = 0;
    // A new instance of class `cid`, as interface `iid`, carrying one reference; -1 and null when there is no
    // such class, creation fails or the object lacks the interface.
    virtual tresult makeInstance(const TUID& cid, const TUID& iid, void** obj) = 0;

protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult describeClassFull(int32_t index, ClassInfoFull* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

// Makes one new object of a registered class; the result carries its construction reference, or is null.
using CreateInstanceFunc = FUnknown* (*)(intptr_t context);

class CPluginFactory : public IPluginFactory2 {
public:
    explicit CPluginFactory(const FactoryInfo& info);
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // 1 when the class was added; 0 for a null record or callback, or when the table cannot grow.
    int32_t registerClass(const ClassInfoFull* info, CreateInstanceFunc create, intptr_t context);
    // As registerClass with a full record that is all zero behind the short one.
    int32_t registerClassShort(const ClassInfo* info, CreateInstanceFunc create, intptr_t context);
    int32_t isRegistered(const FUID& cid) const;
    int32_t tableCapacity() const { return allocated_; }

    tresult findInterface(const TUID& iid, void** obj) override;
    uint32_t addReference() override;
    uint32_t dropReference() override;
    tresult describeFactory(FactoryInfo* info) override;
    int32_t classCount() override;
    tresult describeClass(int32_t index, ClassInfo* info) override;
    tresult makeInstance(const TUID& cid, const TUID& iid, void** obj) override;
    tresult describeClassFull(int32_t index, ClassInfoFull* info) override;
    virtual ~CPluginFactory();

private:
    struct ClassEntry {
        ClassInfoFull info;
        CreateInstanceFunc create;
        intptr_t context;
    };

    bool validIndex(int32_t index) const { return index >= 0 && index < count_; }

    int32_t refCount_ = 1;
    FactoryInfo factoryInfo_;
    ClassEntry* classes_ = nullptr;
    int32_t count_ = 0;
    int32_t allocated_ = 0;
};

// The module's one factory while it lives (GetPluginFactory makes it); a dying factory clears it.
extern CPluginFactory* moduleFactory;

}  // namespace Korvandel
