// A file named by its path: the host puts one into the "FilePath" attribute of an export.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"

#include <string>

namespace host {

class HostFileObject : public Korvandel::FObject, public Korvandel::IHostFileObject {
public:
    explicit HostFileObject(std::string path) : path_(std::move(path)) {}

    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    Korvandel::tresult setFilePath(const char* path) override;
    Korvandel::tresult getFileName(char* buffer, int32_t capacity) override;
    Korvandel::tresult fileExists() override;
    Korvandel::tresult getFilePath(char* path) override;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace host
