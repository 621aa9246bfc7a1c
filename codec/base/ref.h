// Ref: one counted reference to a component object, dropped when the holder goes or lets it go. Whatever
// findInterface or a creating call hands out is adopted (Ref(p), findRef); a pointer borrowed from an argument
// and kept longer than the call is shared (Ref::share), which adds the holder's own reference.
#pragma once

#include "codec/base/funknown.h"

#include <cstddef>
#include <utility>

namespace Korvandel {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* adopted) : p_(adopted) {}  // takes over the reference the pointer carries
    // Adds a reference of the holder's own to a borrowed pointer.
    static Ref share(T* borrowed) {
        if (borrowed) borrowed->addReference();
        return Ref(borrowed);
    }

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : p_(other.detach()) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) reset(other.detach());
        return *this;
    }
    ~Ref() { reset(); }

    // Drops the reference held, then holds `adopted`.
    void reset(T* adopted = nullptr) {
        T* old = std::exchange(p_, adopted);
        if (old) old->dropReference();
    }
    // Hands the reference held to the caller.
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The object's interface `iid` with the reference findInterface adds; null when it has none.
template <class T>
Ref<T> findRef(FUnknown* object, const TUID& iid) {
    void* found = nullptr;
    if (object) object->findInterface(iid, &found);
    return Ref<T>(static_cast<T*>(found));
}

}  // namespace Korvandel
