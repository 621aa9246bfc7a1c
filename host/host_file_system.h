// The host's file-system service. A rename never replaces an existing file.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"

namespace host {

// Holds no data of its own, so separate instances behave alike.
class HostFileSystem : public Korvandel::FObject, public Korvandel::IHostFileSystem {
public:
    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    Korvandel::tresult fileExists(const char* path) override;
    Korvandel::tresult removeFile(const char* path) override;
    // On failure `size` is left as it was.
    Korvandel::tresult fileSize(const char* path, int64_t* size) override;
    // Makes only the last folder of the path; its parent must exist.
    Korvandel::tresult makeFolder(const char* path) override;
    // Removes an empty folder only.
    Korvandel::tresult removeFolder(const char* path) override;
    // ResultFalse when newPath is already taken.
    Korvandel::tresult renameFile(Korvandel::IHostFileObject* file, const char* newPath) override;
};

}  // namespace host
