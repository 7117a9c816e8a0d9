#ifndef _WIN32

#include "FileSettingsStore.h"

#include "AsciiCase.h"
#include "AtomicFile.h"
#include "FileLock.h"
#include "RegistrySettings.h"
#include "SettingsFile.h"
#include "SettingsKeyPath.h"
#include "XdgFolders.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace ardok {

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

bool MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat info {};
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the configuration folder (with its missing parents, as the XDG rules
// ask) and the key's folders below it.
bool MakeKeyFolders(const KeyPlace& place) {
    for (std::size_t slash = place.Root.find('/', 1); slash != std::string::npos;
         slash = place.Root.find('/', slash + 1))
        if (!MakeFolder(place.Root.substr(0, slash)))
            return false;
    std::string path = place.Root;
    if (!MakeFolder(path))
        return false;
    for (const std::string& name : place.Folders)
        if (!MakeFolder(path += "/" + name))
            return false;
    return true;
}

enum class LoadStatus { Loaded, Missing, Unparseable, Failed };

struct Loaded {
    LoadStatus Status = LoadStatus::Failed;
    SettingsFile File;
};

Loaded LoadFile(const std::string& path) {
    Loaded result;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            result.Status = LoadStatus::Missing;
        return result;
    }
    std::string text;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[8192];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (!ok)
        return result;
    if (auto file = SettingsFile::Parse(text)) {
        result.Status = LoadStatus::Loaded;
        result.File = std::move(*file);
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
bool MoveAside(const std::string& path) {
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
        ReportUnmovable(path);
        return false;
    }
    std::cerr << "Ardok Folimar: the settings file \"" << path
              << "\" cannot be read; it was moved to \"" << aside
              << "\" and the settings start empty.\n";
    return true;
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
        return Lookup(loaded.File, name);
    if (loaded.Status == LoadStatus::Failed)
        return std::nullopt;

    // A missing key is created, an unparseable file moved aside; both under the
    // lock, deciding again on what the file holds then.
    if (!MakeKeyFolders(*place)) {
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
        return Lookup(loaded.File, name);
    case LoadStatus::Unparseable:
        if (!MoveAside(place->File))
            return std::nullopt;
        [[fallthrough]];
    case LoadStatus::Missing:
        ReplaceFileAtomically(place->File, SettingsFile().Format(key));
        return std::nullopt;
    case LoadStatus::Failed:
        break;
    }
    return std::nullopt;
}

bool FileSettingsStore::WriteValue(const std::string& key, const std::string& name,
                                   const StoredValue& value) {
    if (IsShellFoldersKey(key))
        return false;
    const auto place = PlaceOf(key);
    if (!place || !MakeKeyFolders(*place))
        return false;
    FileLock lock(place->Lock);
    if (!lock.Held())
        return false;
    Loaded loaded = LoadFile(place->File);
    switch (loaded.Status) {
    case LoadStatus::Loaded:
    case LoadStatus::Missing:
        break;
    case LoadStatus::Unparseable:
        if (!MoveAside(place->File))
            return false;
        break;
    case LoadStatus::Failed:
        return false; // never replace what could not be read
    }
    loaded.File.Set(name, value);
    return ReplaceFileAtomically(place->File, loaded.File.Format(key));
}

} // namespace ardok

#endif
