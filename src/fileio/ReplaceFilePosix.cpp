// The POSIX form of replacing a file, of checking that a folder takes new files and of
// asking after a process.
#ifndef _WIN32

#include "ReplaceContent.h"
#include "TemporaryFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

using Content = internal::ReplaceContent;

// Copies the source in pieces: a file of any size costs one piece of memory.
std::error_code CopyAll(int fd, const char* sourcePath) {
    const int source = Open(sourcePath, O_RDONLY, 0);
    if (source < 0)
        return LastError();
    std::vector<char> piece(kCopyPieceBytes);
    std::error_code error;
    for (;;) {
        const ssize_t got = ::read(source, piece.data(), piece.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = LastError();
        if (got <= 0)
            break;
        if ((error = WriteAll(fd, std::string_view(piece.data(), static_cast<std::size_t>(got)))))
            break;
    }
    ::close(source);
    return error;
}

// Writes and syncs when asked; the first failure wins.
std::error_code Fill(int fd, const Content& content, bool durable) {
    std::error_code error =
        content.SourcePath ? CopyAll(fd, content.SourcePath->c_str()) : WriteAll(fd, content.Bytes);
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
void KeepRights(int fd, const struct stat& old) {
    if (!S_ISREG(old.st_mode))
        return;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_mode & 07777) != (old.st_mode & 07777))
        (void)::fchmod(fd, old.st_mode & 07777);
}

void KeepRights(int fd, const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        KeepRights(fd, old);
}

enum class Linked { Done, Unsupported };

#ifdef __linux__
// The common case: a file without a name in the target's folder is written once
// and linked under the page's name, so it appears complete or not at all and
// leaves nothing behind when the program dies half-way. Where the name is taken,
// the same file is linked under a hidden temporary name and renamed over it.
// Unsupported when the file system has no unnamed files; nothing was written then.
Linked LinkUnnamed(const std::string& path, const std::string& folder, const Content& bytes,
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
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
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

// A hidden temporary file, renamed over the name (or linked to it when an
// existing file must stay): for replacing a file, and where unnamed files are
// missing.
std::error_code ViaTemporaryName(const std::string& path, const std::string& folder,
                                 const Content& bytes, ReplaceOptions options) {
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

std::error_code internal::ReplaceWithContent(const std::string& path, const Content& bytes,
                                             ReplaceOptions options) {
    const std::string folder = FolderOf(path);
    std::error_code error;
#ifdef __linux__
    // A file that is there already is replaced through a named temporary file:
    // cheaper than an unnamed one whose first link would fail.
    struct stat existing {};
    if (!options.KeepExisting && ::lstat(path.c_str(), &existing) == 0)
        error = ViaTemporaryName(path, folder, bytes, options);
    else if (LinkUnnamed(path, folder, bytes, options, error) == Linked::Unsupported)
        error = ViaTemporaryName(path, folder, bytes, options);
#else
    error = ViaTemporaryName(path, folder, bytes, options);
#endif
    if (!error && options.Durable)
        SyncFolder(folder);
    return error;
}

FileReplacer::~FileReplacer() {
    Finish();
}

FileReplacer::FileReplacer(FileReplacer&& other) noexcept
    : spare_(other.spare_), spareName_(std::move(other.spareName_)),
      spareFolder_(std::move(other.spareFolder_)) {
    other.spare_ = -1;
}

void FileReplacer::Finish() {
    if (spare_ < 0)
        return;
    ::close(spare_);
    ::unlink(spareName_.c_str());
    spare_ = -1;
}

std::error_code FileReplacer::Replace(const std::string& path, std::string_view bytes) {
    // Only a plain file with one name may lend its storage: the bytes of a file
    // with a second name must stay as they are.
    struct stat old {};
    if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || old.st_nlink != 1)
        return ReplaceFile(path, bytes);
    const std::string folder = FolderOf(path);
    if (spare_ >= 0 && folder != spareFolder_)
        Finish();
    if (spare_ < 0) {
        for (int attempt = 0; attempt < 100 && spare_ < 0; ++attempt) {
            spareName_ = folder + "/" + TemporaryFileName(attempt);
            spare_ = Open(spareName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
            if (spare_ < 0 && errno != EEXIST)
                return LastError();
        }
        if (spare_ < 0)
            return std::make_error_code(std::errc::file_exists);
        spareFolder_ = folder;
    }

    std::error_code error;
    for (std::size_t done = 0; !error && done < bytes.size();) {
        const ssize_t written =
            ::pwrite(spare_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            error = written < 0 ? LastError() : std::make_error_code(std::errc::io_error);
        else
            done += static_cast<std::size_t>(written);
    }
    if (!error && ::ftruncate(spare_, static_cast<off_t>(bytes.size())) != 0)
        error = LastError();
    if (error) {
        Finish();
        return error;
    }
    KeepRights(spare_, old);

#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, spareName_.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        // The spare's name now holds the replaced file: the next file's spare.
        ::close(spare_);
        spare_ = Open(spareName_.c_str(), O_RDWR | O_NOFOLLOW, 0);
        struct stat swapped {};
        if (spare_ >= 0 && (::fstat(spare_, &swapped) != 0 || !S_ISREG(swapped.st_mode) ||
                            swapped.st_nlink != 1)) {
            ::close(spare_);
            spare_ = -1;
        }
        if (spare_ < 0)
            ::unlink(spareName_.c_str());
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        error = LastError();
        Finish();
        return error;
    }
#endif
    // No swapping here: the spare itself takes the name.
    if (::rename(spareName_.c_str(), path.c_str()) != 0)
        error = LastError();
    ::close(spare_);
    spare_ = -1;
    if (error)
        ::unlink(spareName_.c_str());
    return error;
}

std::error_code CheckFolderWritable(const std::string& folder) {
    std::string base = folder.empty() ? std::string(".") : folder;
    if (base.back() != '/')
        base += '/';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = base + TemporaryFileName(attempt);
        const int fd = Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return {};
        }
        if (errno != EEXIST)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

bool ProcessExists(std::uint64_t pid) {
    if (pid == 0 || pid > static_cast<std::uint64_t>(INT32_MAX))
        return false;
    // EPERM: it exists, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace ardok::fileio

#endif
