// The base interface of the component family: every interface, host or module side, begins with these three
// operations, in this order. Objects are reference counted and found by 16-byte identifiers.
//
// Reference rules, followed everywhere in the module: whatever findInterface or a creating call hands out carries
// one reference that the receiver drops; a pointer kept longer than a call holds a reference of its own; an
// interface pointer passed in as an argument is borrowed for the call.
#pragma once

#include <cstdint>
#include <cstring>

namespace Korvandel {

using tresult = int32_t;

enum : tresult {
    ResultNoInterface = -1,     // no interface with that identifier, or no class with that class identifier
    ResultOk = 0,               // success; also the answer yes
    ResultFalse = 1,            // failure without a further cause; also the answer no
    ResultInvalidArgument = 2,  // a null pointer or an index out of range
    ResultNotImplemented = 3,   // the class does not provide the operation
    ResultFailed = 4,           // an object the operation needed was not created or not prepared
};

// A 16-byte identifier in its stored byte layout (four words, each most significant byte first).
using TUID = uint8_t[16];

// Identifiers are compared as 16 raw bytes.
inline bool sameId(const TUID& a, const TUID& b) { return std::memcmp(a, b, sizeof(TUID)) == 0; }

class FUnknown {
public:
    // 0 when found: *obj is set and carries one added reference. -1 when not: *obj is set to null.
    virtual tresult findInterface(const TUID& iid, void** obj) = 0;
    // The count after the increment.
    virtual uint32_t addReference() = 0;
    // The count after the decrement; at 0 the object has deleted itself.
    virtual uint32_t dropReference() = 0;

protected:
    ~FUnknown() = default;  // objects die through dropReference, never through an interface pointer
};

// Hands out one interface part of an object: one added reference for the caller.
template <class Interface>
tresult handOut(Interface* part, void** obj) {
    part->addReference();
    *obj = part;
    return ResultOk;
}

}  // namespace Korvandel
