#include "ProgramInstaller.h"

#include "DesktopEntryTestSupport.h"
#include "TempSettingsHome.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace ardok {
namespace {

namespace fs = std::filesystem;

#ifdef __linux__
constexpr unsigned long kRemountReadOnly = MS_REMOUNT | MS_RDONLY;
#else
constexpr unsigned long kRemountReadOnly = 0;
#endif

const char* const kSetupName = "Ardok Folimar 0.9";
const std::vector<std::string> kAllFiles = {"file_id.diz", "readme.txt", "qz_eng.hlp",
                                            "qz_slo.hlp",  "qz_deu.hlp", "ardok-folimar"};

// A program folder holding the program and its five files, an empty menu, and
// mounts that are undone after the test.
class ProgramInstallerTest : public test::TempSettingsHome {
protected:
    void SetUp() override {
        TempSettingsHome::SetUp();
        for (const std::string& name : kAllFiles)
            WriteAll(Source() / name, "new " + name);
        WriteAll(Program(), std::string(256 * 1024, 'P'));
        fs::permissions(Program(), fs::perms(0755));
    }
    void TearDown() override {
#ifdef __linux__
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            umount2(it->c_str(), MNT_DETACH);
#endif
        TempSettingsHome::TearDown();
    }

    fs::path Source() const {
        return Root() / "download" / "ardok";
    }
    fs::path Program() const {
        return Source() / "ardok-folimar";
    }
    fs::path MenuEntry() const {
        return Root() / "data/applications/Ardok Folimar 0.9.desktop";
    }

    InstallResult Install(const fs::path& target, bool makeFolder = false) {
        return InstallProgramFiles(
            {Program().string(), target.string(), kSetupName, makeFolder, ""});
    }

    // A tmpfs at folder, or false where this system lets no test mount.
    bool Mount(const fs::path& folder, const char* options, unsigned long flags = 0) {
        fs::create_directories(folder);
#ifdef __linux__
        if (mount("tmpfs", folder.c_str(), "tmpfs", flags, options) != 0)
            return false;
        mounts_.push_back(folder.string());
        return true;
#else
        (void)options;
        (void)flags;
        return false;
#endif
    }

    std::vector<std::string> Boxes(const InstallResult& result) {
        SetupTexts texts;
        FillSetupTexts(texts, 2);
        std::vector<std::string> shown;
        for (const SetupBox& box : InstallBoxes(result, texts, kSetupName))
            shown.push_back((box.BoxKind == SetupBox::Kind::Installed ? "installed: "
                             : box.BoxKind == SetupBox::Kind::Error   ? "error: "
                                                                      : "message: ") +
                            box.Text);
        return shown;
    }

    std::string MenuEntryProgram() {
        return test::ExecProgram(test::DesktopEntryKeys(ReadAll(MenuEntry()))["Exec"]);
    }

    const std::string installedBox = "installed: The program Ardok Folimar 0.9 was installed "
                                     "successfuly. You can start it by clicking on the icon in "
                                     "the applications menu.";

private:
    std::vector<std::string> mounts_;
};

TEST_F(ProgramInstallerTest, NewFolderGetsEveryFileAndAValidMenuEntryToTheCopy) {
    const fs::path target = Root() / "home" / kSetupName;
    ASSERT_FALSE(FolderExists(target.string()));

    const InstallResult result = Install(target, true);

    EXPECT_EQ(result.Copied, kAllFiles);
    for (const std::string& name : kAllFiles)
        EXPECT_EQ(ReadAll(target / name), ReadAll(Source() / name)) << name;
    EXPECT_EQ(fs::status(target / "ardok-folimar").permissions(), fs::perms(0755));
    EXPECT_EQ(Boxes(result), std::vector<std::string>{installedBox});

    ASSERT_TRUE(result.Shortcut.Saved()) << result.Shortcut.Error;
    EXPECT_EQ(result.Shortcut.Path, MenuEntry().string());
    const auto [status, output] = test::ValidateDesktopEntry(MenuEntry().string());
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(MenuEntryProgram(), (target / "ardok-folimar").string());
    EXPECT_TRUE(fs::is_regular_file(Root() / "data/icons/hicolor/scalable/apps/ardok-folimar.svg"));
}

TEST_F(ProgramInstallerTest, OlderCopyAndEntryAreReplacedWithoutAQuestion) {
    const fs::path target = Root() / "apps" / kSetupName;
    for (const std::string& name : kAllFiles)
        WriteAll(target / name, "old");
    WriteAll(MenuEntry(), "[Desktop Entry]\nType=Application\nName=old\nExec=/old/ardok-folimar\n");

    const InstallResult first = Install(target);
    const InstallResult again = Install(target);

    for (const InstallResult* result : {&first, &again}) {
        EXPECT_EQ(result->Copied, kAllFiles);
        EXPECT_EQ(Boxes(*result), std::vector<std::string>{installedBox});
    }
    for (const std::string& name : kAllFiles)
        EXPECT_EQ(ReadAll(target / name), ReadAll(Source() / name)) << name;
    EXPECT_EQ(MenuEntryProgram(), (target / "ardok-folimar").string());
    // Nothing of the temporary copies is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 6);
}

TEST_F(ProgramInstallerTest, IntoTheProgramsOwnFolderCopiesNothingAndSucceeds) {
    const InstallResult result = Install(Source());

    EXPECT_TRUE(result.Copied.empty());
    EXPECT_EQ(Boxes(result), std::vector<std::string>{installedBox});
    for (const std::string& name : kAllFiles)
        EXPECT_TRUE(fs::is_regular_file(Source() / name)) << name;
    EXPECT_EQ(MenuEntryProgram(), Program().string());
}

TEST_F(ProgramInstallerTest, RelativeTargetGetsAnEntryWithTheFullPath) {
    const fs::path started = fs::current_path();
    fs::current_path(Root() / "home");
    const InstallResult result = Install("./Ardok", true);
    fs::current_path(started);

    EXPECT_TRUE(result.ProgramInstalled);
    EXPECT_EQ(MenuEntryProgram(), (Root() / "home/Ardok/ardok-folimar").string());
}

TEST_F(ProgramInstallerTest, MissingHelpFileIsPassedOver) {
    fs::remove(Source() / "qz_slo.hlp");
    const fs::path target = Root() / "apps";
    fs::create_directory(target);

    const InstallResult result = Install(target);

    EXPECT_EQ(result.Copied, (std::vector<std::string>{"file_id.diz", "readme.txt", "qz_eng.hlp",
                                                       "qz_deu.hlp", "ardok-folimar"}));
    EXPECT_FALSE(fs::exists(target / "qz_slo.hlp"));
    EXPECT_EQ(Boxes(result), std::vector<std::string>{installedBox});
}

TEST_F(ProgramInstallerTest, FilesOfAnInstalledPackageComeFromItsDataFolder) {
    const fs::path prefix = Root() / "usr";
    WriteAll(prefix / "bin/ardok-folimar", "program");
    for (const char* name : {"file_id.diz", "readme.txt", "qz_eng.hlp", "qz_slo.hlp", "qz_deu.hlp"})
        WriteAll(prefix / "share/ardok-folimar" / name, std::string("shared ") + name);
    const fs::path target = Root() / "mine";

    const InstallResult result = InstallProgramFiles(
        {(prefix / "bin/ardok-folimar").string(), target.string(), kSetupName, true, ""});

    EXPECT_EQ(result.Copied, kAllFiles);
    EXPECT_EQ(ReadAll(target / "qz_deu.hlp"), "shared qz_deu.hlp");
    EXPECT_EQ(ReadAll(target / "ardok-folimar"), "program");
}

#ifdef ARDOK_WINDOW_FILE
// The window's file goes with the program file: from beside it, or from an
// installed package's library folder.
TEST_F(ProgramInstallerTest, TheWindowFileGoesWithTheProgram) {
    WriteAll(Source() / ARDOK_WINDOW_FILE, "window");
    const fs::path target = Root() / "apps";
    fs::create_directory(target);
    EXPECT_EQ(Install(target).Copied.size(), kAllFiles.size() + 1);
    EXPECT_EQ(ReadAll(target / ARDOK_WINDOW_FILE), "window");

    const fs::path prefix = Root() / "usr";
    WriteAll(prefix / "bin/ardok-folimar", "program");
    WriteAll(prefix / "lib/ardok-folimar" / ARDOK_WINDOW_FILE, "packaged window");
    const fs::path mine = Root() / "mine";
    const InstallResult result = InstallProgramFiles(
        {(prefix / "bin/ardok-folimar").string(), mine.string(), kSetupName, true, ""});
    EXPECT_TRUE(result.ProgramInstalled);
    EXPECT_EQ(ReadAll(mine / ARDOK_WINDOW_FILE), "packaged window");
}
#endif

TEST_F(ProgramInstallerTest, TargetBelowAFileCannotBeMadeAndTheEntryStartsTheRunningFile) {
    WriteAll(Root() / "blocker", "a file where a folder is expected");
    const fs::path target = Root() / "blocker" / kSetupName;

    const InstallResult result = Install(target, true);

    EXPECT_FALSE(result.ProgramInstalled);
    EXPECT_EQ(Boxes(result),
              (std::vector<std::string>{"message: Can not create directory - try another name!",
                                        "message: Copy error - try with another directory name!"}));
    EXPECT_EQ(MenuEntryProgram(), Program().string());
}

TEST_F(ProgramInstallerTest, ReadOnlyTargetWithAnOlderCopyIsNoSuccess) {
    const fs::path target = Root() / "readonly";
    if (!Mount(target, "size=1m"))
        GTEST_SKIP() << "no mounts here";
    WriteAll(target / "ardok-folimar", "old copy");
    ASSERT_TRUE(Mount(target, "size=1m", kRemountReadOnly));

    const InstallResult result = Install(target);

    EXPECT_EQ(ReadAll(target / "ardok-folimar"), "old copy");
    EXPECT_EQ(Boxes(result),
              std::vector<std::string>{"message: Copy error - try with another directory name!"});
    // The old copy is there, so the entry starts it rather than a download folder.
    EXPECT_EQ(MenuEntryProgram(), (target / "ardok-folimar").string());
}

TEST_F(ProgramInstallerTest, CopyFailingPartWaySkipsTheRestAndKeepsNoPart) {
    const fs::path target = Root() / "small";
    if (!Mount(target, "size=64k"))
        GTEST_SKIP() << "no mounts here";

    const InstallResult result = Install(target);

    EXPECT_EQ(result.Copied, (std::vector<std::string>{"file_id.diz", "readme.txt", "qz_eng.hlp",
                                                       "qz_slo.hlp", "qz_deu.hlp"}));
    EXPECT_FALSE(fs::exists(target / "ardok-folimar"));
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 5);
    EXPECT_EQ(Boxes(result),
              (std::vector<std::string>{"message: Error! Can not copy.",
                                        "message: Copy error - try with another directory name!"}));
}

TEST_F(ProgramInstallerTest, MenuEntryFailureIsReported) {
    WriteAll(Root() / "data", "a file where the data folder is expected");
    const InstallResult result = Install(Root() / "home", false);

    EXPECT_TRUE(result.ProgramInstalled);
    EXPECT_FALSE(result.Shortcut.Saved());
    const auto boxes = Boxes(result);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], installedBox);
    EXPECT_EQ(boxes[1].rfind(
                  "error: Cannot make the folder " + (Root() / "data/applications").string(), 0),
              0u)
        << boxes[1];
}

TEST_F(ProgramInstallerTest, MenuFolderFollowsTheDataHomeOrItsDefault) {
    const fs::path target = Root() / "home";
    unsetenv("XDG_DATA_HOME");
    Install(target);
    EXPECT_TRUE(
        fs::is_regular_file(Root() / "home/.local/share/applications/Ardok Folimar 0.9.desktop"));
}

TEST_F(ProgramInstallerTest, MakeFolderMakesOneFolderOnly) {
    EXPECT_FALSE(MakeFolder((Root() / "a" / "b").string()));
    EXPECT_FALSE(fs::exists(Root() / "a"));
    EXPECT_TRUE(MakeFolder((Root() / "a").string()));
    EXPECT_TRUE(FolderExists((Root() / "a").string()));
    EXPECT_FALSE(MakeFolder(""));
}

} // namespace
} // namespace ardok
