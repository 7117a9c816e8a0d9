#pragma once

#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace ardok::fileio::testing {

// A fresh empty folder, removed at the end of the test.
class TestFolder : public test::TempFolder {
public:
    TestFolder() : test::TempFolder("ardok-fileio") {}

    using test::TempFolder::Path;
    std::string Path(const std::string& name) const { return (*this / name).string(); }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace ardok::fileio::testing
