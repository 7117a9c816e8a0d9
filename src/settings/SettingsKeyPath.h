#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardok::settings_internal {

// Where the file store keeps a key, as folder names below the configuration
// folder. Registry keys of a program sit below Software\<vendor>, and the
// configuration folder already plays the part of Software, so
//   Software\Brenvale\Ardok Folimar  ->  Brenvale/Ardok Folimar
//   Software\Vendor\Product\Sub      ->  Vendor/Product/Sub
// "Software" matches without regard to ASCII case; the other names are used as
// written. A key has no place (nothing) when it is not Software followed by at
// least one more name, or when any name is empty, ".", "..", holds a "/" or a
// control character: no key can reach outside the configuration folder. Unlike
// the registry, the other names are case-sensitive; the program spells each key
// one way only.
std::optional<std::vector<std::string>> SettingsKeyFolders(std::string_view key);

// The key that the setup reads the Start-menu folder from. The file store has no
// such key: it answers its value "Programs" from the desktop's own folders.
bool IsShellFoldersKey(std::string_view key);

} // namespace ardok::settings_internal
