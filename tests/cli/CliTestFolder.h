#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ardok::test {

// A fresh folder under the system's temporary folder, removed again at the end.
class CliTestFolder {
public:
    CliTestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ardok-cli-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~CliTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    CliTestFolder(const CliTestFolder&) = delete;
    CliTestFolder& operator=(const CliTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ardok::test
