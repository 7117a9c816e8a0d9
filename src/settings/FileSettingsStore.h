#pragma once

#include "SettingsStore.h"

namespace ardok {

// The store for systems without a registry: one file per key, in the format of
// SettingsFile, at <configuration folder>/<folders of SettingsKeyFolders>/settings.reg
// (so Software\Brenvale\Ardok Folimar lives in ~/.config/Brenvale/Ardok Folimar/).
// The configuration folder is $XDG_CONFIG_HOME, looked up on every call.
//
// - A key exists when its file does; opening a missing key creates the folders
//   and an empty file, reads included.
// - A read takes its value from the parsed copy of the file read last while the
//   file is still that one (same inode, size, modification and change time), so
//   a long file is parsed once, not at every read.
// - Every write happens under an exclusive lock on settings.lock in the same
//   folder and re-reads the file under it, so two running copies never lose each
//   other's values; the new file replaces the old one atomically.
// - A file that cannot be parsed is never overwritten: it is renamed to
//   settings.reg.unreadable-<YYYYMMDD-HHMMSS>, reported once on stderr, and the
//   key starts empty.
// - When the folder cannot be created or written, reads find no values and
//   writes fail; nothing is written anywhere else.
// - The shell's Shell Folders key (kShellFoldersKey) has no file: its value
//   "Programs" reads as the desktop's application-menu folder,
//   $XDG_DATA_HOME/applications (default ~/.local/share/applications), a text
//   value without a trailing slash; its other values are absent and writes to it
//   fail. Nothing is created for it.
class FileSettingsStore : public SettingsStore {
public:
    std::optional<StoredValue> ReadValue(const std::string& key, const std::string& name) override;
    WriteResult WriteValue(const std::string& key, const std::string& name,
                           const StoredValue& value) override;
};

} // namespace ardok
