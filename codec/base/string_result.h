// StringResult: a reference-counted object through which a callee hands text back across the component
// interface. The count is plain: the host serialises calls on one object.
#pragma once

#include "codec/base/funknown.h"
#include "codec/base/kstring.h"

namespace Korvandel {

class IStringResult : public FUnknown {
public:
    virtual void setText(const char* text) = 0;

protected:
    ~IStringResult() = default;
};

class StringResult : public IStringResult {
public:
    StringResult() = default;
    StringResult(const StringResult&) = delete;
    StringResult& operator=(const StringResult&) = delete;

    tresult findInterface(const TUID& iid, void** obj) override;
    uint32_t addReference() override { return uint32_t(++refCount_); }
    uint32_t dropReference() override;
    void setText(const char* text) override { text_.assign(text); }

    const String& text() const { return text_; }

private:
    virtual ~StringResult() = default;

    int32_t refCount_ = 1;
    String text_;
};

}  // namespace Korvandel
