// The setup on Windows: the target proposed at a drive root, and an install
// that ends in a shell link in the user's Start-menu "Programs" folder.
#include "ProgramInstaller.h"
#include "RegistrySettings.h"
#include "SetupPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace ardok {
namespace {

namespace fs = std::filesystem;

TEST(WindowsSetupPaths, DriveRootGetsOneBackslash) {
    EXPECT_EQ(TargetFolderFor("C:\\", "Ardok Folimar 0.9"), "C:\\Ardok Folimar 0.9");
    EXPECT_EQ(TargetFolderFor("C:\\Programs", "Ardok Folimar 0.9"),
              "C:\\Programs\\Ardok Folimar 0.9");
    EXPECT_EQ(FolderOf("C:\\ardok-folimar.exe"), "C:\\");
    EXPECT_EQ(FileNameOf("C:\\Programs\\ardok-folimar.exe"), "ardok-folimar.exe");
}

TEST(WindowsInstall, CopiesTheFilesAndLinksTheCopyFromTheProgramsMenu) {
    const fs::path root =
        fs::temp_directory_path() / ("ardok-setup-" + std::to_string(GetCurrentProcessId()));
    const fs::path source = root / "download";
    fs::create_directories(source);
    for (const char* name : {"file_id.diz", "readme.txt", "qz_eng.hlp", "qz_slo.hlp", "qz_deu.hlp",
                             "ardok-folimar.com", "ardok-folimar.exe"})
        std::ofstream(source / name, std::ios::binary) << "MZ " << name;
    const fs::path target = root / "Ardok Folimar 0.9";
    const fs::path programs =
        fs::u8path(LoadStringFromRegistry(kShellFoldersKey, kProgramsFolderValue, ""));
    ASSERT_FALSE(programs.empty());

    const InstallResult result =
        InstallProgramFiles({(source / "ardok-folimar.exe").u8string(), target.u8string(),
                             "Ardok Folimar 0.9", true, ""});

    EXPECT_FALSE(result.FolderNotMade);
    EXPECT_TRUE(result.ProgramInstalled);
    // The console form goes along, just before the program file.
    EXPECT_EQ(result.Copied,
              (std::vector<std::string>{"file_id.diz", "readme.txt", "qz_eng.hlp", "qz_slo.hlp",
                                        "qz_deu.hlp", "ardok-folimar.com", "ardok-folimar.exe"}));
    ASSERT_TRUE(result.Shortcut.Saved()) << result.Shortcut.Error;
    const fs::path link = programs / "Ardok Folimar 0.9.lnk";
    EXPECT_EQ(fs::u8path(result.Shortcut.Path), link);
    std::ifstream in(link, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    // The link names the installed copy, not the download.
    EXPECT_NE(bytes.find((target / "ardok-folimar.exe").string()), std::string::npos);

    std::error_code ignored;
    fs::remove(link, ignored);
    fs::remove_all(root, ignored);
}

} // namespace
} // namespace ardok
