#ifndef _WIN32

#include "FileSettingsStore.h"

#include "AsciiCase.h"
#include "FileLock.h"
#include "RegistrySettings.h"
#include "ReplaceFile.h"
#include "SettingsFile.h"
#include "SettingsFileNotices.h"
#include "SettingsKeyPath.h"
#include "XdgFolders.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ardok {

using namespace settings_internal;

namespace {

const char kFileName[] = "settings.reg";
const char kLockName[] = "settings.lock";

struct KeyPlace {
    std::string Root; // the configuration folder
    std::vector<std::string> Folders;
    std::string Folder;
    std::string File;
    std::string Lock;
};

std::optional<KeyPlace> PlaceOf(const std::string& key) {
    auto folders = SettingsKeyFolders(key);
    auto root = XdgConfigHome();
    if (!folders || !root)
        return std::nullopt;
    KeyPlace place{*root, std::move(*folders), *root, {}, {}};
    for (const std::string& name : place.Folders)
        place.Folder += "/" + name;
    place.File = place.Folder + "/" + kFileName;
    place.Lock = place.Folder + "/" + kLockName;
    return place;
}

std::string Problem(const std::string& path, int error) {
    return path + ": " + std::generic_category().message(error);
}

// Nothing, or where and why the folder cannot be made.
std::optional<std::string> MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0)
        return std::nullopt;
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return std::nullopt;
        return Problem(path, ENOTDIR);
    }
    return Problem(path, error);
}

// Makes the configuration folder (with its missing parents, as the XDG rules
// ask) and the key's folders below it.
std::optional<std::string> MakeKeyFolders(const KeyPlace& place) {
    for (std::size_t slash = place.Root.find('/', 1); slash != std::string::npos;
         slash = place.Root.find('/', slash + 1))
        if (auto problem = MakeFolder(place.Root.substr(0, slash)))
            return problem;
    std::string path = place.Root;
    if (auto problem = MakeFolder(path))
        return problem;
    for (const std::string& name : place.Folders)
        if (auto problem = MakeFolder(path += "/" + name))
            return problem;
    return std::nullopt;
}

// Lines that did not parse are skipped; the user hears of it once per file and run.
void ReportSkippedLines(const std::string& path, const std::vector<std::string>& lines) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (!reported.insert(path).second)
            return;
    }
    std::cerr << "Ardok Folimar: " << lines.size() << (lines.size() == 1 ? " line" : " lines")
              << " of the settings file \"" << path << "\" could not be read and "
              << (lines.size() == 1 ? "was" : "were")
              << " skipped (kept in the file as comments); the other values are used.\n";
    PostSettingsFileNotice({path, {}, lines});
}

enum class LoadStatus { Loaded, Missing, Unparseable, Failed };

struct Loaded {
    LoadStatus Status = LoadStatus::Failed;
    std::shared_ptr<const SettingsFile> File;
    int Error = 0; // why it failed
};

// What tells one state of a file from another: every replacement is a new file
// (a new inode), and any change in place moves the change time.
struct FileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    explicit FileStamp(const struct stat& info)
        : Device(info.st_dev), Inode(info.st_ino), Size(info.st_size), Modified(info.st_mtim),
          Changed(info.st_ctim) {}
    bool operator==(const FileStamp& other) const {
        return Device == other.Device && Inode == other.Inode && Size == other.Size &&
               Modified.tv_sec == other.Modified.tv_sec &&
               Modified.tv_nsec == other.Modified.tv_nsec &&
               Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
    }
};

// The parsed copy of the settings file read last, used while the file is still
// the one it was made from: the window reads some thirty values one at a time
// as it opens, and a file near the size limit takes a good part of a second to
// parse.
class ParsedCopy {
public:
    std::shared_ptr<const SettingsFile> Find(const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!file_ || path != path_ || !(FileStamp(info) == *stamp_))
            return nullptr;
        return file_;
    }
    void Keep(const std::string& path, const FileStamp& stamp,
              std::shared_ptr<const SettingsFile> file) {
        std::lock_guard<std::mutex> lock(mutex_);
        path_ = path;
        stamp_ = stamp;
        file_ = std::move(file);
    }

private:
    std::mutex mutex_;
    std::string path_;
    std::optional<FileStamp> stamp_;
    std::shared_ptr<const SettingsFile> file_;
};

ParsedCopy& LastParsed() {
    static ParsedCopy copy;
    return copy;
}

Loaded LoadFile(const std::string& path) {
    Loaded result;
    if (auto file = LastParsed().Find(path)) {
        result.Status = LoadStatus::Loaded;
        result.File = std::move(file);
        return result;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.Error = errno;
        if (errno == ENOENT)
            result.Status = LoadStatus::Missing;
        return result;
    }
    std::string text;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    // A file beyond the limit is not read at all, nor one that grows past it.
    constexpr std::size_t kLimit = SettingsFile::kMaxFileBytes;
    bool tooLarge = false;
    if (ok && !S_ISREG(info.st_mode)) {
        ok = false;
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else if (ok && static_cast<std::uint64_t>(info.st_size) > kLimit) {
        tooLarge = true;
    } else if (ok && info.st_size > 0) {
        text.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    while (ok && !tooLarge) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        tooLarge = text.size() > kLimit;
    }
    result.Error = ok ? 0 : errno;
    close(fd);
    if (!ok)
        return result;
    if (auto file = tooLarge ? std::nullopt : SettingsFile::Parse(text)) {
        result.Status = LoadStatus::Loaded;
        result.File = std::make_shared<const SettingsFile>(std::move(*file));
        if (!result.File->SkippedLines().empty())
            ReportSkippedLines(path, result.File->SkippedLines());
        LastParsed().Keep(path, FileStamp(info), result.File);
    } else {
        result.Status = LoadStatus::Unparseable;
    }
    return result;
}

// A file that could not be moved aside stays in place and would be reported on
// every read; once per file and run is enough.
void ReportUnmovable(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(mutex);
    if (reported.insert(path).second)
        std::cerr << "Ardok Folimar: the settings file \"" << path
                  << "\" cannot be read and cannot be moved aside; the defaults are used.\n";
}

// Renames an unparseable file out of the way, keeping it for the user.
// Nothing, or why it could not be moved.
std::optional<std::string> MoveAside(const std::string& path) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".unreadable-" + stamp;
    std::string aside = base;
    struct stat info {};
    for (int n = 2; lstat(aside.c_str(), &info) == 0; ++n)
        aside = base + "-" + std::to_string(n);
    if (rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        ReportUnmovable(path);
        return Problem(path, error);
    }
    std::cerr << "Ardok Folimar: the settings file \"" << path
              << "\" cannot be read; it was moved to \"" << aside
              << "\" and the settings start empty.\n";
    PostSettingsFileNotice({path, aside, {}});
    return std::nullopt;
}

std::optional<StoredValue> ReadShellFolder(const std::string& name) {
    if (!AsciiEqualsIgnoreCase(name, kProgramsFolderValue))
        return std::nullopt;
    auto data = XdgDataHome();
    if (!data)
        return std::nullopt;
    return StoredValue{kTypeText, *data + "/applications" + '\0'};
}

std::optional<StoredValue> Lookup(const SettingsFile& file, const std::string& name) {
    if (const StoredValue* value = file.Find(name))
        return *value;
    return std::nullopt;
}

} // namespace

std::optional<StoredValue> FileSettingsStore::ReadValue(const std::string& key,
                                                        const std::string& name) {
    if (IsShellFoldersKey(key))
        return ReadShellFolder(name);
    const auto place = PlaceOf(key);
    if (!place)
        return std::nullopt;

    // The usual case needs no lock: files are only ever replaced whole.
    Loaded loaded = LoadFile(place->File);
    if (loaded.Status == LoadStatus::Loaded)
        return Lookup(*loaded.File, name);
    if (loaded.Status == LoadStatus::Failed)
        return std::nullopt;

    // A missing key is created, an unparseable file moved aside; both under the
    // lock, deciding again on what the file holds then.
    if (MakeKeyFolders(*place)) {
        if (loaded.Status == LoadStatus::Unparseable)
            ReportUnmovable(place->File);
        return std::nullopt;
    }
    FileLock lock(place->Lock);
    if (!lock.Held()) {
        if (loaded.Status == LoadStatus::Unparseable)
            ReportUnmovable(place->File);
        return std::nullopt;
    }
    loaded = LoadFile(place->File);
    switch (loaded.Status) {
    case LoadStatus::Loaded:
        return Lookup(*loaded.File, name);
    case LoadStatus::Unparseable:
        if (MoveAside(place->File))
            return std::nullopt;
        [[fallthrough]];
    case LoadStatus::Missing:
        (void)fileio::ReplaceFile(place->File, SettingsFile().Format(key), {true, false});
        return std::nullopt;
    case LoadStatus::Failed:
        break;
    }
    return std::nullopt;
}

WriteResult FileSettingsStore::WriteValue(const std::string& key, const std::string& name,
                                          const StoredValue& value) {
    if (IsShellFoldersKey(key))
        return WriteResult::Failed("the shell's folders cannot be changed");
    const auto place = PlaceOf(key);
    if (!place)
        return WriteResult::Failed("no place for the key \"" + key + "\"");
    if (auto problem = MakeKeyFolders(*place))
        return WriteResult::Failed(*problem);
    FileLock lock(place->Lock);
    if (!lock.Held())
        return WriteResult::Failed(Problem(place->Lock, lock.Error()));
    Loaded loaded = LoadFile(place->File);
    switch (loaded.Status) {
    case LoadStatus::Loaded:
    case LoadStatus::Missing:
        break;
    case LoadStatus::Unparseable:
        if (auto problem = MoveAside(place->File))
            return WriteResult::Failed(*problem);
        break;
    case LoadStatus::Failed:
        // never replace what could not be read
        return WriteResult::Failed(Problem(place->File, loaded.Error));
    }
    // What the next read would refuse is never written.
    if (name.size() > SettingsFile::kMaxValueBytes ||
        value.Data.size() > SettingsFile::kMaxValueBytes)
        return WriteResult::Failed("the value of \"" + name.substr(0, 64) +
                                   "\" is longer than 64 KiB");
    SettingsFile file = loaded.File ? *loaded.File : SettingsFile();
    file.Set(name, value);
    const std::string text = file.Format(key);
    if (text.size() > SettingsFile::kMaxFileBytes)
        return WriteResult::Failed(place->File + ": the file would grow beyond 4 MiB");
    const std::error_code error = fileio::ReplaceFile(place->File, text, {true, false});
    if (error)
        return WriteResult::Failed(place->File + ": " + error.message());
    return {};
}

} // namespace ardok

#endif
