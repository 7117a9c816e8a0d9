#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ardok {

// The one settings key of the program, relative to the current user's root.
inline constexpr const char* kSettingsKey = "Software\\Brenvale\\Ardok Folimar";

// The shell's key and value that hold the user's Start-menu programs folder. On
// systems without a registry the value reads as the desktop's application-menu
// folder ($XDG_DATA_HOME/applications); the key's other values read as absent.
inline constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr const char* kProgramsFolderValue = "Programs";

// "Invalid data type for '<name>'", or "Failed to set data for '<name>'" followed
// by the refusing file and the system's reason in brackets.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each call opens the key (creating it when missing), does one read or one
// write and closes it again, so every read sees what another running copy wrote
// last. Texts are UTF-8 in the program.
void SaveStringToRegistry(const std::string& key, const std::string& name, const std::string& text);
std::string LoadStringFromRegistry(const std::string& key, const std::string& name,
                                   const std::string& defaultValue);
void SaveIntToRegistry(const std::string& key, const std::string& name, std::int32_t value);
std::int32_t LoadIntFromRegistry(const std::string& key, const std::string& name,
                                 std::int32_t defaultValue);

} // namespace ardok
