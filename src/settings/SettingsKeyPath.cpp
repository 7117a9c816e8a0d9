#include "SettingsKeyPath.h"

#include "AsciiCase.h"
#include "RegistrySettings.h"

namespace ardok::settings_internal {

namespace {

bool IsUsableFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<std::string>> SettingsKeyFolders(std::string_view key) {
    std::vector<std::string> names;
    for (;;) {
        const std::size_t end = key.find('\\');
        names.emplace_back(key.substr(0, end));
        if (end == std::string_view::npos)
            break;
        key.remove_prefix(end + 1);
    }
    if (names.size() < 2 || !AsciiEqualsIgnoreCase(names.front(), "Software"))
        return std::nullopt;
    names.erase(names.begin());
    for (const std::string& name : names)
        if (!IsUsableFolderName(name))
            return std::nullopt;
    return names;
}

bool IsShellFoldersKey(std::string_view key) {
    return AsciiEqualsIgnoreCase(key, kShellFoldersKey);
}

} // namespace ardok::settings_internal
