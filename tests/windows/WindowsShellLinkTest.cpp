// Start-menu shortcuts saved through the shell link object, read back through
// the same object as the shell would.
#include "WindowsShellLink.h"
#include "RegistrySettings.h"
#include "ShellLinkReading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <windows.h>

namespace ardok {
namespace {

namespace fs = std::filesystem;
using test::LinkContents;
using test::ReadLink;

// Program files to point at, in a fresh folder, and the links made in the
// user's "Programs" folder of the test's Wine prefix, removed afterwards.
class WindowsShellLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        folder_ = fs::temp_directory_path() /
                  ("ardok-link-" + std::to_string(GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        programs_ = fs::u8path(LoadStringFromRegistry(kShellFoldersKey, kProgramsFolderValue, ""));
        fs::create_directories(programs_);
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& link : links_)
            fs::remove(link, ignored);
        fs::remove_all(folder_, ignored);
        CoUninitialize();
    }

    fs::path Program(const std::string& utf8Name) {
        const fs::path path = folder_ / fs::u8path(utf8Name);
        std::ofstream(path, std::ios::binary) << "MZ";
        return path;
    }
    fs::path LinkInPrograms(const std::string& utf8Name) {
        links_.push_back(programs_ / fs::u8path(utf8Name + ".lnk"));
        return links_.back();
    }

    fs::path folder_;
    fs::path programs_;
    std::vector<fs::path> links_;
};

TEST_F(WindowsShellLinkTest, LinkInTheProgramsFolderStartsTheProgram) {
    ASSERT_FALSE(programs_.empty());
    EXPECT_EQ(programs_.filename(), "Programs");
    const fs::path program = Program("ardok-folimar.exe");
    const fs::path link = LinkInPrograms("Ardok Folimar 0.9");

    EXPECT_EQ(CreateShellLink(link.u8string(), program.u8string(), "", ""), "");

    ASSERT_TRUE(fs::is_regular_file(link));
    const LinkContents contents = ReadLink(link);
    EXPECT_EQ(contents.Target, program.u8string());
    EXPECT_EQ(contents.ItemListTarget, program.u8string());
    EXPECT_EQ(contents.WorkingFolder, "");
    EXPECT_EQ(contents.Description, "");
}

TEST_F(WindowsShellLinkTest, WorkingFolderAndDescriptionWhenGiven) {
    const fs::path program = Program("ardok-folimar.exe");
    const fs::path link = LinkInPrograms("With details");
    EXPECT_EQ(CreateShellLink(link.u8string(), program.u8string(), folder_.u8string(),
                              "Web photo galleries"),
              "");
    const LinkContents contents = ReadLink(link);
    EXPECT_EQ(contents.Target, program.u8string());
    EXPECT_EQ(contents.WorkingFolder, folder_.u8string());
    EXPECT_EQ(contents.Description, "Web photo galleries");
}

TEST_F(WindowsShellLinkTest, ALinkOfTheSameNameIsReplaced) {
    const fs::path link = LinkInPrograms("Replaced");
    ASSERT_EQ(CreateShellLink(link.u8string(), Program("old.exe").u8string(), "", ""), "");
    const fs::path program = Program("new.exe");
    EXPECT_EQ(CreateShellLink(link.u8string(), program.u8string(), "", ""), "");
    EXPECT_EQ(ReadLink(link).Target, program.u8string());
}

// Any name reaches the link: its item list names the program whatever the
// system's ANSI code page. The plain path is checked only where that code page
// holds the name (Wine, like older Windows, keeps the plain path in it).
TEST_F(WindowsShellLinkTest, NamesOutsideAscii) {
    for (const std::string name : {"Galerije čšž ČŠŽ", "Café Müller", "日本 ✓", "Žaba 🐸"}) {
        const fs::path program = Program(name + ".exe");
        const fs::path link = LinkInPrograms(name);
        EXPECT_EQ(CreateShellLink(link.u8string(), program.u8string(), folder_.u8string(), name),
                  "")
            << name;
        EXPECT_TRUE(fs::is_regular_file(link)) << name;
        const LinkContents contents = ReadLink(link);
        EXPECT_EQ(contents.ItemListTarget, program.u8string()) << name;
        EXPECT_EQ(contents.Description, name);
        if (test::FitsTheAnsiCodePage(name)) {
            EXPECT_EQ(contents.Target, program.u8string()) << name;
        }
    }
}

TEST_F(WindowsShellLinkTest, FailuresAreReportedInWords) {
    const fs::path program = Program("ardok-folimar.exe");
    const fs::path nowhere = folder_ / "no such folder" / "x.lnk";
    const std::string error = CreateShellLink(nowhere.u8string(), program.u8string(), "", "");
    EXPECT_EQ(error.rfind("Cannot save the shortcut " + nowhere.u8string() + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), ("Cannot save the shortcut " + nowhere.u8string() + ": ").size());
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_NE(CreateShellLink("", program.u8string(), "", ""), "");
}

} // namespace
} // namespace ardok
