#include "ReplaceFile.h"

#include "FileioTestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ardok::fileio {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TestFolder;
using testing::WriteFile;

class ReplaceFileTest : public ::testing::TestWithParam<bool> {
protected:
    TestFolder folder;
    ReplaceOptions Options() const {
        ReplaceOptions options;
        options.Durable = GetParam();
        return options;
    }
    std::error_code Replace(const std::string& name, const std::string& bytes) {
        return ReplaceFile(folder.Path(name), bytes, Options());
    }
};

// Every case holds with and without syncing to the disk.
INSTANTIATE_TEST_SUITE_P(Durability, ReplaceFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Durable" : "Plain"; });

TEST_P(ReplaceFileTest, CreatesAndReplacesLeavingNoTemporaryFile) {
    ASSERT_FALSE(Replace("a.html", "first\r\n"));
    EXPECT_EQ(ReadFile(folder / "a.html"), "first\r\n");
    ASSERT_FALSE(Replace("a.html", "2"));
    EXPECT_EQ(ReadFile(folder / "a.html"), "2");
    ASSERT_FALSE(Replace("empty.html", ""));
    EXPECT_EQ(fs::file_size(folder / "empty.html"), 0u);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.html", "empty.html"}));
}

TEST_P(ReplaceFileTest, ReplacedFileKeepsItsAccessRights) {
    WriteFile(folder / "a.html", "old");
    fs::permissions(folder / "a.html",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(Replace("a.html", "new"));
    EXPECT_EQ(fs::status(folder / "a.html").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_P(ReplaceFileTest, NewFileGetsOrdinaryRights) {
    const mode_t mask = ::umask(022);
    const std::error_code error = Replace("a.html", "x");
    ::umask(mask);
    ASSERT_FALSE(error) << error.message();
    // Readable by the web server, not only by the owner.
    EXPECT_EQ(fs::status(folder / "a.html").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_P(ReplaceFileTest, FailedWriteLeavesTheOldFileAndGivesTheReason) {
    WriteFile(folder / "a.html", "old page");
    // A file size limit makes the write itself fail, even for root.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::error_code error = Replace("a.html", std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error, std::errc::file_too_large) << error.message();
    EXPECT_EQ(ReadFile(folder / "a.html"), "old page");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.html"});
}

TEST_P(ReplaceFileTest, FailedRenameLeavesWhatOccupiesTheName) {
    fs::create_directory(folder / "a.html");
    WriteFile(folder / "a.html" / "inside", "kept");
    EXPECT_EQ(Replace("a.html", "page"), std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(folder / "a.html"));
    EXPECT_EQ(ReadFile(folder / "a.html" / "inside"), "kept");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.html"});
}

TEST_P(ReplaceFileTest, MissingFolderFails) {
    EXPECT_EQ(Replace("no/such.html", "page"), std::errc::no_such_file_or_directory);
    // A file where the folder should be.
    WriteFile(folder / "file", "x");
    EXPECT_EQ(Replace("file/such.html", "page"), std::errc::not_a_directory);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"file"});
}

TEST_P(ReplaceFileTest, KeepingAnExistingFileRefusesToReplaceIt) {
    ReplaceOptions options = Options();
    options.KeepExisting = true;
    ASSERT_FALSE(ReplaceFile(folder.Path("bg.jpg"), "new", options));
    EXPECT_EQ(ReadFile(folder / "bg.jpg"), "new");
    EXPECT_EQ(ReplaceFile(folder.Path("bg.jpg"), "other", options), std::errc::file_exists);
    EXPECT_EQ(ReadFile(folder / "bg.jpg"), "new");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"bg.jpg"});
}

TEST_P(ReplaceFileTest, ReadOnlyMountGivesItsReason) {
    fs::create_directory(folder / "ro");
    WriteFile(folder / "ro" / "a.html", "old");
    const std::string ro = folder.Path("ro");
    if (::mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, ro.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        ::umount(ro.c_str());
        GTEST_SKIP() << "no read-only mount possible here";
    }
    const std::error_code error = Replace("ro/a.html", "new");
    ::umount(ro.c_str());
    EXPECT_EQ(error, std::errc::read_only_file_system) << error.message();
    EXPECT_EQ(ReadFile(folder / "ro" / "a.html"), "old");
}

} // namespace
} // namespace ardok::fileio

namespace ardok::fileio {
namespace {

// Many files replaced in a row lend their storage to the next: every file gets
// exactly its new bytes, and nothing else is left once the replacer is done.
TEST(FileReplacerTest, ReplacesManyFilesAndLeavesNothingBehind) {
    TestFolder folder;
    for (int i = 0; i < 5; ++i)
        WriteFile(folder / ("p" + std::to_string(i) + ".html"), std::string(100 + i * 900, 'o'));
    {
        FileReplacer replacer;
        for (int i = 0; i < 5; ++i)
            ASSERT_FALSE(replacer.Replace(folder.Path("p" + std::to_string(i) + ".html"),
                                          "new " + std::to_string(i)));
        ASSERT_FALSE(replacer.Replace(folder.Path("fresh.html"), "fresh"));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ReadFile(folder / ("p" + std::to_string(i) + ".html")),
                      "new " + std::to_string(i));
    }
    EXPECT_EQ(ReadFile(folder / "fresh.html"), "fresh");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"fresh.html", "p0.html", "p1.html", "p2.html",
                                                     "p3.html", "p4.html"}));
}

TEST(FileReplacerTest, KeepsEachFilesRightsAndTheBytesOfOtherNames) {
    TestFolder folder;
    WriteFile(folder / "a.html", "old a");
    WriteFile(folder / "b.html", "old b");
    WriteFile(folder / "c.html", "old c");
    fs::permissions(folder / "b.html", fs::perms::owner_read | fs::perms::owner_write);
    // c.html has a second name elsewhere, whose bytes must not change.
    fs::create_hard_link(folder / "c.html", folder / "other-name");
    {
        FileReplacer replacer;
        for (const char* name : {"a.html", "b.html", "c.html", "a.html"})
            ASSERT_FALSE(replacer.Replace(folder.Path(name), std::string("new ") + name));
    }
    EXPECT_EQ(fs::status(folder / "b.html").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder / "a.html").permissions(),
              fs::status(folder / "c.html").permissions());
    EXPECT_EQ(ReadFile(folder / "a.html"), "new a.html");
    EXPECT_EQ(ReadFile(folder / "b.html"), "new b.html");
    EXPECT_EQ(ReadFile(folder / "c.html"), "new c.html");
    EXPECT_EQ(ReadFile(folder / "other-name"), "old c");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.html", "b.html", "c.html", "other-name"}));
}

TEST(FileReplacerTest, FailedWriteLeavesTheOldFile) {
    TestFolder folder;
    WriteFile(folder / "a.html", "old page");
    WriteFile(folder / "b.html", "old b");
    FileReplacer replacer;
    ASSERT_FALSE(replacer.Replace(folder.Path("b.html"), "new b"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::error_code error = replacer.Replace(folder.Path("a.html"), std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(ReadFile(folder / "a.html"), "old page");
    EXPECT_EQ(ReadFile(folder / "b.html"), "new b");
    replacer.Finish();
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.html", "b.html"}));
}

} // namespace
} // namespace ardok::fileio
