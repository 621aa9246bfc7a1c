// FObject: the reference-counted base class of the module's objects.
//
// A new object has count 1: its creator holds the first reference. The count changes only atomically, so
// references may be added and dropped from any thread; everything else about an object is the host's to
// serialise. A class that also implements interfaces overrides findInterface (its own identifiers first, then
// FObject's rules) and forwards addReference/dropReference here with KORVANDEL_FOBJECT_REFERENCES.
#pragma once

#include "codec/base/funknown.h"

namespace Korvandel {

class FObject : public FUnknown {
public:
    FObject() = default;
    FObject(const FObject&) = delete;
    FObject& operator=(const FObject&) = delete;

    // FObject's class identifier gives the object itself without a reference; FUnknown's gives it with one.
    tresult findInterface(const TUID& iid, void** obj) override;
    uint32_t addReference() override;
    uint32_t dropReference() override;
    virtual ~FObject() = default;

    int32_t referenceCount() const { return refCount_; }
    // The object's FUnknown part (the one FObject's rules answer), where interface parts make it ambiguous.
    FUnknown* unknown() { return this; }

private:
    int32_t refCount_ = 1;
};

// Inside a class derived from FObject and from interfaces: one count serves every interface part.
#define KORVANDEL_FOBJECT_REFERENCES                                                                                   \
    uint32_t addReference() override { return ::Korvandel::FObject::addReference(); }                                  \
    uint32_t dropReference() override { return ::Korvandel::FObject::dropReference(); }

}  // namespace Korvandel
