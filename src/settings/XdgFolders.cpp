#ifndef _WIN32

#include "XdgFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace ardok {

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// A relative $HOME would put the settings below the current folder, which
// follows the picture folder; such a value is ignored like a missing one.
std::optional<std::string> HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return std::string(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        IsAbsolute(found->pw_dir))
        return std::string(found->pw_dir);
    return std::nullopt;
}

std::optional<std::string> BaseFolder(const char* variable, const char* belowHome) {
    const char* value = std::getenv(variable);
    if (IsAbsolute(value))
        return std::string(value);
    auto home = HomeFolder();
    if (!home)
        return std::nullopt;
    return *home + belowHome;
}

} // namespace

std::optional<std::string> XdgConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", "/.config");
}

std::optional<std::string> XdgDataHome() {
    return BaseFolder("XDG_DATA_HOME", "/.local/share");
}

} // namespace ardok

#endif
