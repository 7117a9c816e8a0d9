#include "Shortcut.h"

#include "FailureText.h"
#include "RegistrySettings.h"
#include "ReplaceFile.h"
#include "SetupPaths.h"

#ifdef _WIN32
#include "WideText.h"
#include "WindowsShellLink.h"
#else
#include "DesktopEntry.h"
#include "ProgramIcon.h"
#include "XdgFolders.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace ardok {

namespace {

std::string DefaultProgramsFolder() {
#ifdef _WIN32
    // By the wide name: a user's folder may hold letters of no ANSI code page.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || *appData == L'\0')
        return {};
    return fileio::WideToUtf8(appData) + "\\Microsoft\\Windows\\Start Menu\\Programs";
#else
    const auto data = XdgDataHome();
    return data ? *data + "/applications" : std::string();
#endif
}

std::string MakeFolderFor(const std::string& menuFolder) {
    std::error_code error;
    fs::create_directories(fs::u8path(menuFolder), error);
    if (error && !fs::is_directory(fs::u8path(menuFolder)))
        return "Cannot make the folder " + menuFolder + ": " + fileio::ErrorText(error);
    return {};
}

#ifndef _WIN32

bool HoldsText(const fs::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    return in && std::string(std::istreambuf_iterator<char>(in), {}) == text;
}

// The icon goes into the user's icon theme beside the menu folder
// ($XDG_DATA_HOME/icons/hicolor), so the entry can name it by its theme name.
void PutIconIntoTheme(const std::string& menuFolder) {
    const fs::path apps =
        fs::u8path(menuFolder).parent_path() / "icons" / "hicolor" / "scalable" / "apps";
    const fs::path icon = apps / (std::string(kProgramIconName) + ".svg");
    if (HoldsText(icon, ProgramIconSvg()))
        return;
    std::error_code error;
    fs::create_directories(apps, error);
    fileio::ReplaceFile(icon.u8string(), ProgramIconSvg(), {/*Durable=*/true});
}

#endif

} // namespace

std::string ProgramsMenuFolder() {
    std::string folder;
    try {
        folder = LoadStringFromRegistry(kShellFoldersKey, kProgramsFolderValue, "");
    } catch (const SettingsError&) {
        // A value of a wrong type is as good as none.
    }
    // Never the root of a drive: with no folder known the per-user default holds.
    return folder.empty() ? DefaultProgramsFolder() : folder;
}

std::string ShortcutPath(const std::string& menuFolder, const std::string& setupName) {
#ifdef _WIN32
    return PathInFolder(menuFolder, setupName + ".lnk");
#else
    return PathInFolder(menuFolder, setupName + ".desktop");
#endif
}

ShortcutResult CreateShortcut(const std::string& setupName, const std::string& targetProgram) {
    const std::string folder = ProgramsMenuFolder();
    if (folder.empty())
        return {{}, "No menu folder is known: the home folder is not set"};
    return CreateShortcutIn(folder, setupName, targetProgram);
}

ShortcutResult CreateShortcutIn(const std::string& menuFolder, const std::string& setupName,
                                const std::string& targetProgram) {
    ShortcutResult result{ShortcutPath(menuFolder, setupName), {}};
    result.Error = MakeFolderFor(menuFolder);
    if (!result.Saved())
        return result;
#ifdef _WIN32
    result.Error = CreateShellLink(result.Path, targetProgram, "", "");
#else
    PutIconIntoTheme(menuFolder);
    DesktopEntry entry;
    entry.Name = setupName;
    entry.Comment = "Make a web photo gallery from a folder of pictures";
    entry.Program = targetProgram;
    entry.Icon = kProgramIconName;
    if (const std::error_code error =
            fileio::ReplaceFile(result.Path, DesktopEntryText(entry), {/*Durable=*/true}))
        result.Error = "Cannot save the menu entry " + result.Path + ": " + error.message();
#endif
    return result;
}

} // namespace ardok
