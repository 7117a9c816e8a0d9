#pragma once

#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ardok::test {

// A fresh folder under the system's temporary folder, removed again at the end.
class CliTestFolder : public TempFolder {
public:
    CliTestFolder() : TempFolder("ardok-cli") {}

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = *this / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

inline std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ardok::test
