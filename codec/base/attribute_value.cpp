/*
 * Copies and releases tagged values: the flags say which union member is live and whether it has
 * to be given back. Copying turns a borrowed text or object into an owned one, while the factory
 * functions only borrow.
 */
#include "codec/base/attribute_value.h"

#include <cstring>

namespace Korvandel {

AttributeValue& AttributeValue::operator=(const AttributeValue& other) {
    if (&other != this) {
        // Copy first: `other` may be owned by a value that this one's disposal releases.
        AttributeValue copy(other);
        dispose();
        flags_ = copy.flags_;
        value_ = copy.value_;
        // Ownership has passed to this value; with its flags cleared, the temporary's destructor
        // releases nothing.
        copy.flags_ = 0;
        copy.value_.integer = 0;
    }
    return *this;
}

AttributeValue AttributeValue::ofInteger(int64_t value) {
    AttributeValue v;
    v.flags_ = Integer;
    v.value_.integer = value;
    return v;
}

AttributeValue AttributeValue::ofFloat(double value) {
    AttributeValue v;
    v.flags_ = Float;
    v.value_.real = value;
    return v;
}

// The caller's text must outlive this value, but not copies of it, which hold their own text.
AttributeValue AttributeValue::ofText(const char* text) {
    AttributeValue v;
    v.flags_ = Text;
    v.value_.text = const_cast<char*>(text);  // not owned: never written or freed through this value
    return v;
}

AttributeValue AttributeValue::ofObject(FUnknown* object) {
    AttributeValue v;
    v.flags_ = Object;
    v.value_.object = object;
    return v;
}

// Overwrites without releasing, so it may run only on a value that owns nothing, as in the copy
// constructor.
void AttributeValue::copyFrom(const AttributeValue& other) {
    flags_ = other.flags_;
    value_ = other.value_;
    if (isText() && value_.text) {
        const size_t n = std::strlen(value_.text);
        char* copy = new char[n + 1];
        std::memcpy(copy, value_.text, n + 1);
        value_.text = copy;
        flags_ |= Owned;
    } else if (isObject() && value_.object) {
        value_.object->addReference();
        flags_ |= Owned;
    }
}

void AttributeValue::dispose() {
    if (isOwned()) {
        if (isText())
            delete[] value_.text;
        else if (isObject() && value_.object)
            value_.object->dropReference();
    }
    flags_ = 0;
    value_.integer = 0;
}

}  // namespace Korvandel
