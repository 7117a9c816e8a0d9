#pragma once

#include <string>

namespace ardok {

struct ShortcutResult {
    std::string Path;  // the shortcut file
    std::string Error; // empty when it was saved
    bool Saved() const { return Error.empty(); }
};

// The user's menu folder for programs: the "Programs" folder the settings store
// reports (on Linux the desktop's $XDG_DATA_HOME/applications), else the
// per-user default. Empty when no home folder is known.
std::string ProgramsMenuFolder();

// The shortcut file for a setup name in the menu folder:
// "<name>.desktop" on Linux, "<name>.lnk" on Windows.
std::string ShortcutPath(const std::string& menuFolder, const std::string& setupName);

// Saves the menu shortcut named after the setup, starting targetProgram,
// replacing one of the same name. On Linux this is a desktop entry with the
// program's icon, which is put into the user's icon theme; on Windows a shell link.
ShortcutResult CreateShortcut(const std::string& setupName, const std::string& targetProgram);

// The same into a given menu folder, which is made when missing.
ShortcutResult CreateShortcutIn(const std::string& menuFolder, const std::string& setupName,
                                const std::string& targetProgram);

} // namespace ardok
