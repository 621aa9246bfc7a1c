// AttributeValue: the variant exchanged with the host's attribute lists: an integer, a floating-point number, a
// text or an object, and whether this value owns it.
//
// A value the module builds for a `set` call owns nothing (the list copies it). A value the list fills in for
// a `get` is owned: it holds its own text copy or object reference and gives them up when disposed of, which
// the destructor does.
#pragma once

#include "codec/base/funknown.h"

namespace Korvandel {

class AttributeValue {
public:
    enum Flags : uint16_t {
        Integer = 1,
        Float = 2,
        Text = 4,
        Object = 8,
        Owned = 16,  // the text copy or the object reference belongs to this value
    };

    AttributeValue() = default;
    AttributeValue(const AttributeValue& other) { copyFrom(other); }
    AttributeValue& operator=(const AttributeValue& other);
    ~AttributeValue() { dispose(); }

    // Values for `set`: nothing owned.
    static AttributeValue ofInteger(int64_t value);
    static AttributeValue ofFloat(double value);
    static AttributeValue ofText(const char* text);
    static AttributeValue ofObject(FUnknown* object);

    uint16_t flags() const { return flags_; }
    bool isInteger() const { return flags_ & Integer; }
    bool isFloat() const { return flags_ & Float; }
    bool isText() const { return flags_ & Text; }
    bool isObject() const { return flags_ & Object; }
    bool isOwned() const { return flags_ & Owned; }

    int64_t integer() const { return isInteger() ? value_.integer : 0; }
    double real() const { return isFloat() ? value_.real : 0.0; }
    const char* text() const { return isText() ? value_.text : nullptr; }
    FUnknown* object() const { return isObject() ? value_.object : nullptr; }

    // When owned: frees the text or drops the object reference. Then flags and value are 0.
    void dispose();

private:
    void copyFrom(const AttributeValue& other);

    uint16_t flags_ = 0;
    union {
        int64_t integer;
        double real;
        char* text;
        FUnknown* object;
    } value_{};
};

static_assert(sizeof(AttributeValue) == 16);

}  // namespace Korvandel
