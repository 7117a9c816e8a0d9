#include "ProgramInstaller.h"

#include "FileCopy.h"
#include "SetupPaths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ardok {

bool FolderExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(fs::u8path(path), error);
}

bool MakeFolder(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code error;
    const fs::path folder = fs::u8path(path);
    // An existing file of that name is no folder: the check after it settles it.
    fs::create_directory(folder, error);
    return !error && fs::is_directory(folder, error);
}

InstallResult InstallProgramFiles(const InstallRequest& request) {
    InstallResult result;
    if (request.MakeTargetFolder)
        result.FolderNotMade = !MakeFolder(request.TargetFolder);

    const std::string programFolder = FolderOf(request.ProgramPath);
    const std::string programName = FileNameOf(request.ProgramPath);
    result.InstalledProgram = PathInFolder(request.TargetFolder, programName);

    bool programCopied = false;
    const std::vector<std::string> names = SetupFileNames(programName);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool isProgram = i + 1 == names.size();
        const std::string source =
            isProgram ? request.ProgramPath : FindProgramFile(programFolder, name);
        const CopyOutcome outcome =
            CopyFileReplacing(source, PathInFolder(request.TargetFolder, name));
        if (outcome == CopyOutcome::Copied)
            result.Copied.push_back(name);
        if (isProgram)
            programCopied = outcome == CopyOutcome::Copied || outcome == CopyOutcome::SameFile;
        if (outcome == CopyOutcome::Broken) {
            result.CopyBroken = true;
            break;
        }
    }

    // An older copy left in the target does not count when this copy failed.
    std::error_code error;
    result.ProgramInstalled =
        programCopied && fs::is_regular_file(fs::u8path(result.InstalledProgram), error);

    const bool installedCopyExists =
        fs::is_regular_file(fs::u8path(result.InstalledProgram), error);
    // A menu entry names its program by the full path: a bare or relative one
    // would be looked up on the search path instead.
    const fs::path chosen =
        fs::u8path(installedCopyExists ? result.InstalledProgram : request.ProgramPath);
    const fs::path absolute = fs::absolute(chosen, error);
    const std::string target = (error ? chosen : absolute.lexically_normal()).u8string();
    result.Shortcut = request.MenuFolder.empty()
                          ? CreateShortcut(request.SetupName, target)
                          : CreateShortcutIn(request.MenuFolder, request.SetupName, target);
    return result;
}

std::vector<SetupBox> InstallBoxes(const InstallResult& result, const SetupTexts& texts,
                                   const std::string& setupName) {
    std::vector<SetupBox> boxes;
    if (result.FolderNotMade)
        boxes.push_back({SetupBox::Kind::Message, texts.CannotCreateFolder});
    if (result.CopyBroken)
        boxes.push_back({SetupBox::Kind::Message, texts.CopyFailed});
    if (result.ProgramInstalled)
        boxes.push_back({SetupBox::Kind::Installed, InstalledMessage(texts, setupName)});
    else
        boxes.push_back({SetupBox::Kind::Message, texts.CopyError});
    // The success message sends the user to the menu: say so when the entry is missing.
    if (!result.Shortcut.Saved())
        boxes.push_back({SetupBox::Kind::Error, result.Shortcut.Error});
    return boxes;
}

} // namespace ardok
