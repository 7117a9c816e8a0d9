#include "TemporaryFiles.h"

#include <atomic>
#include <filesystem>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef ReplaceFile
#else
#include <unistd.h>
#endif

namespace ardok::fileio {

namespace {

namespace fs = std::filesystem;

const char kPrefix[] = ".ardok-";
const char kSuffix[] = ".tmp";

std::uint64_t CurrentProcessId() {
#ifdef _WIN32
    return static_cast<std::uint64_t>(GetCurrentProcessId());
#else
    return static_cast<std::uint64_t>(getpid());
#endif
}

// Digits from text[pos] up to the next '-', or false.
bool ReadNumber(const std::string& text, std::size_t& pos, std::size_t end, std::uint64_t& out) {
    const std::size_t start = pos;
    out = 0;
    while (pos < end && text[pos] >= '0' && text[pos] <= '9') {
        if (pos - start >= 19)
            return false;
        out = out * 10 + static_cast<std::uint64_t>(text[pos++] - '0');
    }
    return pos > start;
}

} // namespace

std::string TemporaryFileName(int attempt) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return kPrefix + std::to_string(CurrentProcessId()) + "-" + std::to_string(counter++) + "-" +
           std::to_string((now ^ static_cast<std::uint64_t>(attempt)) % 1000000007u) + kSuffix;
}

std::uint64_t TemporaryFileOwner(const std::string& name) {
    const std::size_t prefix = sizeof kPrefix - 1;
    const std::size_t suffix = sizeof kSuffix - 1;
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0)
        return 0;
    const std::size_t end = name.size() - suffix;
    std::size_t pos = prefix;
    std::uint64_t pid = 0, number = 0, variant = 0;
    if (!ReadNumber(name, pos, end, pid) || pos >= end || name[pos++] != '-' ||
        !ReadNumber(name, pos, end, number) || pos >= end || name[pos++] != '-' ||
        !ReadNumber(name, pos, end, variant) || pos != end)
        return 0;
    return pid;
}

int RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds minimumAge) {
    int removed = 0;
    std::error_code error;
    fs::directory_iterator it(fs::u8path(folder.empty() ? std::string(".") : folder), error);
    const fs::directory_iterator end;
    const auto now = fs::file_time_type::clock::now();
    for (; !error && it != end; it.increment(error)) {
        const std::uint64_t owner = TemporaryFileOwner(it->path().filename().u8string());
        if (owner == 0 || owner == CurrentProcessId())
            continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored))
            continue;
        const auto changed = it->last_write_time(ignored);
        if (ignored || now - changed < minimumAge || ProcessExists(owner))
            continue;
        if (fs::remove(it->path(), ignored))
            ++removed;
    }
    return removed;
}

} // namespace ardok::fileio
