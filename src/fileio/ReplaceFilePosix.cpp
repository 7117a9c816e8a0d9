// The POSIX form of replacing a file and of asking after a process.
#ifndef _WIN32

#include "ReplaceFile.h"
#include "TemporaryFiles.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ardok::fileio {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int Open(const char* path, int flags, mode_t mode) {
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        done += static_cast<std::size_t>(written);
    }
    return {};
}

// Writes, syncs when asked and closes; the first failure wins.
std::error_code Fill(int fd, std::string_view bytes, bool durable) {
    std::error_code error = WriteAll(fd, bytes);
    if (!error && durable && ::fsync(fd) != 0)
        error = LastError();
    return error;
}

std::error_code CloseChecked(int fd) {
    return ::close(fd) == 0 ? std::error_code() : LastError();
}

// Makes a rename or link itself durable; the data is already on the disk.
void SyncFolder(const std::string& folder) {
    const int fd = Open(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// A replaced file keeps the rights it had, even where the umask would narrow them.
void KeepRights(int fd, const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);
}

enum class Linked { Done, Unsupported };

#ifdef __linux__
// The common case: a file without a name in the target's folder is written once
// and linked under the page's name, so it appears complete or not at all and
// leaves nothing behind when the program dies half-way. Where the name is taken,
// the same file is linked under a hidden temporary name and renamed over it.
// Unsupported when the file system has no unnamed files; nothing was written then.
Linked LinkUnnamed(const std::string& path, const std::string& folder, std::string_view bytes,
                   ReplaceOptions options, std::error_code& error) {
    const int fd = Open(folder.c_str(), O_TMPFILE | O_WRONLY, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return Linked::Unsupported;
        error = LastError();
        return Linked::Done;
    }
    error = Fill(fd, bytes, options.Durable);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!error && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
        error = LastError();
    if (error == std::errc::no_such_file_or_directory) {
        // No /proc to link through: the folder itself is there, as the open showed.
        ::close(fd);
        error.clear();
        return Linked::Unsupported;
    }
    if (error == std::errc::file_exists && !options.KeepExisting) {
        KeepRights(fd, path);
        std::string temporary;
        error.clear();
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary = folder + "/" + TemporaryFileName(attempt);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                error.clear();
                break;
            }
            error = LastError();
            if (error != std::errc::file_exists)
                break;
        }
        if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) {
            error = LastError();
            ::unlink(temporary.c_str());
        }
    }
    const std::error_code closed = CloseChecked(fd);
    if (!error && closed) // too late to keep the file out: it is in place already
        error = closed;
    return Linked::Done;
}
#endif

// Where unnamed files are missing: a hidden temporary file, renamed over the name
// (or linked to it when an existing file must stay).
std::error_code ViaTemporaryName(const std::string& path, const std::string& folder,
                                 std::string_view bytes, ReplaceOptions options) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/" + TemporaryFileName(attempt);
        fd = Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return LastError();
    }
    if (fd < 0)
        return std::make_error_code(std::errc::file_exists);
    KeepRights(fd, path);
    std::error_code error = Fill(fd, bytes, options.Durable);
    const std::error_code closed = CloseChecked(fd);
    if (!error)
        error = closed;
    if (!error) {
        const int moved = options.KeepExisting ? ::link(temporary.c_str(), path.c_str())
                                               : ::rename(temporary.c_str(), path.c_str());
        if (moved != 0)
            error = LastError();
    }
    if (error || options.KeepExisting)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            ReplaceOptions options) {
    const std::string folder = FolderOf(path);
    std::error_code error;
#ifdef __linux__
    if (LinkUnnamed(path, folder, bytes, options, error) == Linked::Unsupported)
        error = ViaTemporaryName(path, folder, bytes, options);
#else
    error = ViaTemporaryName(path, folder, bytes, options);
#endif
    if (!error && options.Durable)
        SyncFolder(folder);
    return error;
}

bool ProcessExists(std::uint64_t pid) {
    if (pid == 0 || pid > static_cast<std::uint64_t>(INT32_MAX))
        return false;
    // EPERM: it exists, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace ardok::fileio

#endif
