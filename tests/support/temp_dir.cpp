/*
 * Creates a scratch folder on construction and deletes it recursively on destruction.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace ossra::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ossra-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so dir_ is set only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    dir_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace ossra::test
