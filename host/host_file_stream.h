// A byte stream over a file, as the host hands it to encoders and decoders.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"

namespace host {

class HostFileStream : public Korvandel::FObject, public Korvandel::IHostByteStream {
public:
    enum Mode {
        ReadOnly,   // an existing file
        CreateNew,  // a new file for reading and writing; an existing file is never replaced
        Existing,   // an existing file for reading and writing, such as an output's temporary file
    };

    // The open stream carrying one reference, or null (errno tells why).
    static HostFileStream* open(const char* path, Mode mode);

    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    Korvandel::tresult read(void* buffer, int32_t count, int32_t* done) override;
    Korvandel::tresult write(const void* buffer, int32_t count, int32_t* done) override;
    Korvandel::tresult seek(int64_t position, int32_t mode, int64_t* result) override;
    Korvandel::tresult tell(int64_t* position) override;

    // Flushes to the device and closes; false when anything written did not reach the file. Later transfers
    // fail. The destructor closes a stream that is still open.
    bool close();

    // errno of the last transfer that failed or fell short (ENOSPC for a write the device took no byte of);
    // 0 while none did.
    int lastError() const { return lastError_; }

private:
    explicit HostFileStream(int fd) : fd_(fd) {}
    ~HostFileStream() override;

    int fd_;
    int lastError_ = 0;
};

}  // namespace host
