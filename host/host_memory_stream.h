// A byte stream over memory (the host's HostMemoryStream): the module carries the encoder's programs in one.
// Writing behind the end fills the gap with zeros; the stream holds at most kMaxBytes.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"

#include <climits>
#include <vector>

namespace host {

class HostMemoryStream : public Korvandel::FObject, public Korvandel::IHostByteStream {
public:
    static constexpr int64_t kMaxBytes = INT32_MAX;  // what one read can fetch

    HostMemoryStream() = default;
    explicit HostMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    Korvandel::tresult read(void* buffer, int32_t count, int32_t* done) override;
    Korvandel::tresult write(const void* buffer, int32_t count, int32_t* done) override;
    Korvandel::tresult seek(int64_t position, int32_t mode, int64_t* result) override;
    Korvandel::tresult tell(int64_t* position) override;

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};

}  // namespace host
