// Installing on Windows: the files are copied into the chosen folder and the
// shortcut in the user's Start-menu "Programs" folder starts the copy.
#include "ProgramInstaller.h"
#include "RegistrySettings.h"
#include "ShellLinkReading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ardok {
namespace {

namespace fs = std::filesystem;

const char* const kSetupName = "Ardok Folimar 0.9";
const std::vector<std::string> kAllFiles = {"file_id.diz", "readme.txt", "qz_eng.hlp",
                                            "qz_slo.hlp",  "qz_deu.hlp", "ardok-folimar.exe"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program folder with the program and its five files, and the shortcut of
// the install, removed afterwards (the tests run in a throwaway Wine prefix).
class WindowsSetupShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        root_ = fs::temp_directory_path() /
                ("ardok-install-" + std::to_string(GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "download");
        for (const std::string& name : kAllFiles)
            std::ofstream(root_ / "download" / name, std::ios::binary) << "new " << name;
        shortcut_ = fs::u8path(LoadStringFromRegistry(kShellFoldersKey, kProgramsFolderValue, "")) /
                    (std::string(kSetupName) + ".lnk");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(shortcut_, ignored);
        fs::remove_all(root_, ignored);
        CoUninitialize();
    }

    fs::path Program() const { return root_ / "download" / "ardok-folimar.exe"; }

    InstallResult Install(const fs::path& target, bool makeFolder) {
        return InstallProgramFiles(
            {Program().u8string(), target.u8string(), kSetupName, makeFolder, ""});
    }

    fs::path root_;
    fs::path shortcut_;
};

TEST_F(WindowsSetupShortcutTest, CopiesEveryFileAndTheShortcutStartsTheCopy) {
    const fs::path target = root_ / "Programi" / "Ardok Folimar 0.9";
    fs::create_directories(target.parent_path());
    std::ofstream(target.parent_path() / "unrelated.txt") << "kept";

    const InstallResult result = Install(target, true);

    EXPECT_FALSE(result.FolderNotMade);
    EXPECT_TRUE(result.ProgramInstalled);
    EXPECT_EQ(result.Copied, kAllFiles);
    for (const std::string& name : kAllFiles)
        EXPECT_EQ(ReadAll(target / name), "new " + name) << name;
    EXPECT_TRUE(result.Shortcut.Saved()) << result.Shortcut.Error;
    EXPECT_EQ(fs::u8path(result.Shortcut.Path), shortcut_);
    ASSERT_TRUE(fs::is_regular_file(shortcut_));
    EXPECT_EQ(test::ReadLink(shortcut_).Target, (target / "ardok-folimar.exe").u8string());
    EXPECT_EQ(ReadAll(target.parent_path() / "unrelated.txt"), "kept");

    // Again over the installed copy: everything is replaced, the shortcut too.
    std::ofstream(Program(), std::ios::binary) << "newer program";
    const InstallResult again = Install(target, false);
    EXPECT_TRUE(again.ProgramInstalled);
    EXPECT_EQ(ReadAll(target / "ardok-folimar.exe"), "newer program");
    EXPECT_EQ(test::ReadLink(shortcut_).Target, (target / "ardok-folimar.exe").u8string());
}

// A folder of names no one code page holds (narrow names, in the ANSI code
// page, would lose them): every file is copied there and the shortcut starts
// the copy.
TEST_F(WindowsSetupShortcutTest, InstallsIntoAFolderOfAnyName) {
    const fs::path target = root_ / fs::u8path("Programi ✓ 日本") / fs::u8path("Žaba in čmrlj");
    fs::create_directories(target.parent_path());

    const InstallResult result = Install(target, true);

    EXPECT_FALSE(result.FolderNotMade);
    EXPECT_TRUE(result.ProgramInstalled);
    EXPECT_EQ(result.Copied, kAllFiles);
    for (const std::string& name : kAllFiles)
        EXPECT_EQ(ReadAll(target / name), "new " + name) << name;
    EXPECT_TRUE(result.Shortcut.Saved()) << result.Shortcut.Error;
    EXPECT_EQ(test::ReadLink(shortcut_).ItemListTarget, (target / "ardok-folimar.exe").u8string());
}

// A folder that cannot be made (a file stands in its way) gets nothing; the
// shortcut then starts the running program file.
TEST_F(WindowsSetupShortcutTest, FolderThatCannotBeMadeLeavesAShortcutToTheRunningFile) {
    std::ofstream(root_ / "blocker") << "a file where a folder is expected";
    const InstallResult result = Install(root_ / "blocker" / kSetupName, true);

    EXPECT_TRUE(result.FolderNotMade);
    EXPECT_FALSE(result.ProgramInstalled);
    EXPECT_TRUE(result.Shortcut.Saved()) << result.Shortcut.Error;
    EXPECT_EQ(test::ReadLink(shortcut_).Target, Program().u8string());
}

} // namespace
} // namespace ardok
