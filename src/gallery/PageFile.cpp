#include "PageFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ardok {

namespace {

namespace fs = std::filesystem;

// A name no other writer uses at the same moment; the exclusive create below
// makes a clash fail instead of sharing a file, and the caller then tries again.
std::string TemporaryName(int attempt) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
    const auto pid = static_cast<std::uint64_t>(GetCurrentProcessId());
#else
    const auto pid = static_cast<std::uint64_t>(getpid());
#endif
    return ".ardok-" + std::to_string(pid) + "-" + std::to_string(counter++) + "-" +
           std::to_string((now ^ static_cast<std::uint64_t>(attempt)) % 1000000007u) + ".tmp";
}

#ifdef _WIN32

int OpenExclusive(const fs::path& path, int) {
    return _wopen(path.wstring().c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
}
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
        const int written = _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}
bool Close(int fd) {
    return _close(fd) == 0;
}
bool RenameOver(const fs::path& from, const fs::path& to) {
    return MoveFileExW(from.wstring().c_str(), to.wstring().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

int OpenExclusive(const fs::path& path, int mode) {
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}
bool Close(int fd) {
    return ::close(fd) == 0;
}
bool RenameOver(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

#ifdef __linux__
bool LinkNewFile(const std::string& target, const std::string& bytes) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0 ? std::string("/")
                                            : target.substr(0, slash);
    int fd;
    do
        fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes);
    if (ok) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    ::close(fd);
    return ok;
}
#endif

#endif

} // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
#ifdef __linux__
    // A new page needs no temporary name: an unnamed file in the folder is written
    // and then linked under the page's name, so it appears complete or not at all.
    // An existing page (the link fails) or a file system without unnamed files
    // takes the rename below.
    if (LinkNewFile(path, bytes))
        return true;
#endif
    const fs::path target = fs::u8path(path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    // A replaced page keeps the access rights of the old one; a new page gets
    // those of an ordinary new file.
    int mode = 0666;
#ifndef _WIN32
    bool replacing = false;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = static_cast<int>(old.st_mode & 0777);
        replacing = true;
    }
#endif

    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / TemporaryName(attempt);
        fd = OpenExclusive(temporary, mode);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
#ifndef _WIN32
    // The umask may have narrowed the rights of a file we replace.
    if (replacing)
        (void)::fchmod(fd, static_cast<mode_t>(mode));
#endif

    // No fsync per page: the rename alone keeps every page whole when the program is
    // interrupted, and syncing each of thousands of pages would multiply a run's time.
    bool ok = WriteAll(fd, bytes);
    ok = Close(fd) && ok;
    ok = ok && RenameOver(temporary, target);
    if (!ok) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return ok;
}

} // namespace ardok
