#include "FileCopy.h"

#include "SetupPaths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace ardok {

namespace {

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }
    const fs::path& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

} // namespace

CopyOutcome CopyFileReplacing(const std::string& source, const std::string& target) {
    const fs::path from = fs::u8path(source);
    const fs::path to = fs::u8path(target);
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        return CopyOutcome::SourceMissing;
    if (fs::equivalent(from, to, error))
        return CopyOutcome::SameFile;

    std::ifstream in(from, std::ios::binary);
    if (!in)
        return CopyOutcome::SourceMissing;

    TemporaryFile part(
        fs::u8path(PathInFolder(FolderOf(target), "." + FileNameOf(target) + ".setup-part")));
    {
        std::ofstream out(part.Path(), std::ios::binary | std::ios::trunc);
        if (!out)
            return CopyOutcome::NotWritten;
        std::vector<char> buffer(1 << 16);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize got = in.gcount();
            if (got > 0 && !out.write(buffer.data(), got))
                return CopyOutcome::Broken;
        }
        if (in.bad())
            return CopyOutcome::Broken;
        out.close();
        if (out.fail())
            return CopyOutcome::Broken;
    }

    const fs::perms mode = fs::status(from, error).permissions();
    if (!error)
        fs::permissions(part.Path(), mode, error);
    fs::rename(part.Path(), to, error);
    if (error)
        return CopyOutcome::NotWritten;
    part.Keep();
    return CopyOutcome::Copied;
}

} // namespace ardok
