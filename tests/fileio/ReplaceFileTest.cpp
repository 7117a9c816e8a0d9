#include "ReplaceFile.h"

#include "FileComparison.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#ifdef _WIN32
#include <windows.h>
#ifdef ReplaceFile
#undef ReplaceFile // windows.h's, not ours
#endif
#else
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace ardok::fileio {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The systems' own reasons for the failures below.
#ifdef _WIN32
const std::error_code kNameIsAFolder{ERROR_ACCESS_DENIED, std::system_category()};
const std::error_code kNoSuchFolder{ERROR_PATH_NOT_FOUND, std::system_category()};
const std::error_code kFileInThePath{ERROR_PATH_NOT_FOUND, std::system_category()};
#else
const std::error_code kNameIsAFolder = std::make_error_code(std::errc::is_a_directory);
const std::error_code kNoSuchFolder = std::make_error_code(std::errc::no_such_file_or_directory);
const std::error_code kFileInThePath = std::make_error_code(std::errc::not_a_directory);
#endif

class ReplaceFileTest : public ::testing::TestWithParam<bool> {
protected:
    TempFolder folder;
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

#ifndef _WIN32
// Runs write under a file size limit of 1 KiB, which makes a larger write itself
// fail, even for root; the limit and the signal's handling are restored after it.
void UnderSmallFileSizeLimit(const std::function<void()>& write) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    write();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
}

// Access rights, the umask and file size limits are POSIX's.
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
    std::error_code error;
    ASSERT_NO_FATAL_FAILURE(
        UnderSmallFileSizeLimit([&] { error = Replace("a.html", std::string(4096, 'n')); }));

    EXPECT_EQ(error, std::errc::file_too_large) << error.message();
    EXPECT_EQ(ReadFile(folder / "a.html"), "old page");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.html"});
}

#endif

TEST_P(ReplaceFileTest, FailedRenameLeavesWhatOccupiesTheName) {
    fs::create_directory(folder / "a.html");
    WriteFile(folder / "a.html" / "inside", "kept");
    EXPECT_EQ(Replace("a.html", "page"), kNameIsAFolder);
    EXPECT_TRUE(fs::is_directory(folder / "a.html"));
    EXPECT_EQ(ReadFile(folder / "a.html" / "inside"), "kept");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.html"});
}

TEST_P(ReplaceFileTest, MissingFolderFails) {
    EXPECT_EQ(Replace("no/such.html", "page"), kNoSuchFolder);
    // A file where the folder should be.
    WriteFile(folder / "file", "x");
    EXPECT_EQ(Replace("file/such.html", "page"), kFileInThePath);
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

// A copy goes in pieces: every byte arrives, and a source that cannot be read
// leaves nothing behind.
TEST_P(ReplaceFileTest, CopiesAnotherFileWhole) {
    std::string bytes(3 * kCopyPieceBytes + 12345, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 / 3);
    fs::create_directory(folder / "from");
    WriteFile(folder / "from" / "bg.jpg", bytes);
    ReplaceOptions options = Options();
    options.KeepExisting = true;
    ASSERT_FALSE(ReplaceFileWithCopy(folder.Path("bg.jpg"), folder.Path("from/bg.jpg"), options));
    EXPECT_EQ(ReadFile(folder / "bg.jpg"), bytes);
    EXPECT_EQ(ReplaceFileWithCopy(folder.Path("bg.jpg"), folder.Path("from/bg.jpg"), options),
              std::errc::file_exists);
    EXPECT_TRUE(
        ReplaceFileWithCopy(folder.Path("gone.jpg"), folder.Path("from/gone.jpg"), options));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"bg.jpg", "from"}));
}

TEST(SameFileBytesTest, ComparesWholeFilesAndTellsWhatCannotBeRead) {
    TempFolder folder;
    const std::string big(2 * kCopyPieceBytes + 5, 'b');
    WriteFile(folder / "a", big);
    WriteFile(folder / "same", big);
    WriteFile(folder / "last", big.substr(0, big.size() - 1) + "c");
    WriteFile(folder / "shorter", big.substr(0, big.size() - 1));
    WriteFile(folder / "empty", "");
    WriteFile(folder / "empty too", "");
    const struct {
        const char* Other;
        bool Same;
        bool Error;
    } cases[] = {{"same", true, false},
                 {"last", false, false},
                 {"shorter", false, false},
                 {"missing", false, true},
                 {"empty", false, false}};
    for (const auto& c : cases) {
        std::error_code error;
        EXPECT_EQ(SameFileBytes(folder.Path("a"), folder.Path(c.Other), error), c.Same) << c.Other;
        EXPECT_EQ(static_cast<bool>(error), c.Error) << c.Other;
    }
    std::error_code error;
    EXPECT_TRUE(SameFileBytes(folder.Path("empty"), folder.Path("empty too"), error));
}

#ifndef _WIN32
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
#endif

#ifdef _WIN32
// A page another program holds open without sharing it stays whole, and the
// reason is given.
TEST_P(ReplaceFileTest, FileAnotherProgramHoldsOpenIsKept) {
    WriteFile(folder / "a.html", "old");
    const HANDLE held = CreateFileW((folder / "a.html").wstring().c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::error_code error = Replace("a.html", "new");
    CloseHandle(held);
    EXPECT_TRUE(error);
    EXPECT_FALSE(error.message().empty());
    EXPECT_EQ(ReadFile(folder / "a.html"), "old");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.html"});
}
#endif

} // namespace
} // namespace ardok::fileio

namespace ardok::fileio {
namespace {

// Many files replaced in a row lend their storage to the next: every file gets
// exactly its new bytes, and nothing else is left once the replacer is done.
TEST(FileReplacerTest, ReplacesManyFilesAndLeavesNothingBehind) {
    TempFolder folder;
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

#ifndef _WIN32
// Access rights and file size limits are POSIX's.
TEST(FileReplacerTest, KeepsEachFilesRightsAndTheBytesOfOtherNames) {
    TempFolder folder;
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
    TempFolder folder;
    WriteFile(folder / "a.html", "old page");
    WriteFile(folder / "b.html", "old b");
    FileReplacer replacer;
    ASSERT_FALSE(replacer.Replace(folder.Path("b.html"), "new b"));
    std::error_code error;
    ASSERT_NO_FATAL_FAILURE(UnderSmallFileSizeLimit(
        [&] { error = replacer.Replace(folder.Path("a.html"), std::string(4096, 'n')); }));
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(ReadFile(folder / "a.html"), "old page");
    EXPECT_EQ(ReadFile(folder / "b.html"), "new b");
    replacer.Finish();
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.html", "b.html"}));
}
#endif

} // namespace
} // namespace ardok::fileio
