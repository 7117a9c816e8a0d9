#pragma once

#include "SetupTexts.h"
#include "Shortcut.h"

#include <string>
#include <vector>

namespace ardok {

// True when path names an existing folder.
bool FolderExists(const std::string& path);

// Makes the one folder at path; its parent must exist already. False when the
// folder could not be made.
bool MakeFolder(const std::string& path);

struct InstallRequest {
    std::string ProgramPath;  // the running program file
    std::string TargetFolder; // as the user typed or chose it
    std::string SetupName;    // also the shortcut's name
    bool MakeTargetFolder = false;
    // The menu folder for the shortcut; empty: the user's programs menu.
    std::string MenuFolder;
};

struct InstallResult {
    bool FolderNotMade = false;
    bool CopyBroken = false;         // a copy failed part way; the rest were skipped
    bool ProgramInstalled = false;   // the program file was copied (or already there)
    std::vector<std::string> Copied; // file names, in the order they were copied
    std::string InstalledProgram;    // the program file in the target folder
    ShortcutResult Shortcut;
};

// Makes the target folder when asked to, copies the program's files into it
// (help files, readme and file_id.diz beside the program or in its data folder),
// and saves the menu shortcut, pointing at the installed copy when it exists,
// else at the running program file. Asks nothing: the caller asked before.
InstallResult InstallProgramFiles(const InstallRequest& request);

// What the user is told about an install, in order.
struct SetupBox {
    enum class Kind {
        Message,   // plain message box
        Installed, // the information box of a successful install
        Error,     // error box
    };
    Kind BoxKind;
    std::string Text;
};
std::vector<SetupBox> InstallBoxes(const InstallResult& result, const SetupTexts& texts,
                                   const std::string& setupName);

} // namespace ardok
