#include "SourceStamp.h"

#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace ardok {

namespace {

// The comment's words; a different text is no stamp of ours.
constexpr char kCommentFormat[] = "ardok-folimar source size %llu mtime-ns %lld";

} // namespace

std::optional<SourceStamp> StampOfFile(const std::string& path) {
    SourceStamp stamp;
#ifdef _WIN32
    // The system's own file time, in steps of 100 ns since 1601; the C++
    // library's keeps whole seconds only, and a picture rewritten within one
    // would keep its thumbnail.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(std::filesystem::u8path(path).wstring().c_str(),
                              GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    stamp.Size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const std::uint64_t ticks = (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                data.ftLastWriteTime.dwLowDateTime;
    constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
    stamp.ModifiedNanoseconds = (static_cast<std::int64_t>(ticks) - kTicksFrom1601To1970) * 100;
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    stamp.Size = static_cast<std::uint64_t>(info.st_size);
    stamp.ModifiedNanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
#endif
    return stamp;
}

std::string StampComment(const SourceStamp& stamp) {
    char text[96];
    std::snprintf(text, sizeof text, kCommentFormat, static_cast<unsigned long long>(stamp.Size),
                  static_cast<long long>(stamp.ModifiedNanoseconds));
    return text;
}

std::optional<SourceStamp> ReadStampComment(const std::string& jpeg) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    if (jpeg.size() < 2 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    // Segments up to the start of the picture data; each has a two-byte length.
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        const unsigned char marker = byte(at + 1);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        const std::size_t length = byte(at + 2) << 8 | byte(at + 3);
        if (length < 2 || at + 2 + length > jpeg.size())
            return std::nullopt;
        if (marker == 0xFE) {
            const std::string comment = jpeg.substr(at + 4, length - 2);
            unsigned long long size = 0;
            long long time = 0;
            int consumed = 0;
            if (std::sscanf(comment.c_str(), (std::string(kCommentFormat) + "%n").c_str(), &size,
                            &time, &consumed) == 2 &&
                static_cast<std::size_t>(consumed) == comment.size())
                return SourceStamp{size, time};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace ardok
