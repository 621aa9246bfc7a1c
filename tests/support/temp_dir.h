// A fresh folder under the system's temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace ossra::test {

class TempDir {
public:
    TempDir();  // throws when no folder can be made
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& root() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

}  // namespace ossra::test
