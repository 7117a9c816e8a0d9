#include "FileBytes.h"

#include "OpenFile.h"

#include <cstdio>
#include <memory>

namespace ardok {

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string* whyNot) {
    auto fail = [&](const char* why) {
        if (whyNot)
            *whyNot = why;
        return false;
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fileio::OpenFile(path, "rb"),
                                                         &std::fclose);
    if (!file)
        return fail("cannot open the file");
    bytes.clear();
    // Read in blocks rather than trusting a size taken beforehand: the file may
    // be a pipe or change while we read.
    std::uint8_t block[64 * 1024];
    for (;;) {
        std::size_t got = std::fread(block, 1, sizeof block, file.get());
        if (got > 0) {
            if (bytes.size() + got > maxBytes)
                return fail("the file is too large");
            bytes.insert(bytes.end(), block, block + got);
        }
        if (got < sizeof block) {
            if (std::ferror(file.get()))
                return fail("cannot read the file");
            return true;
        }
    }
}

} // namespace ardok
