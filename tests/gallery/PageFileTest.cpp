#include "PageFile.h"

#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ardok {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

class PageFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string Page(const std::string& name) const { return (folder / name).string(); }
};

TEST_F(PageFileTest, CreatesAndReplacesLeavingNoTemporaryFile) {
    ASSERT_TRUE(ReplaceFileAtomically(Page("a.html"), "first\r\n"));
    EXPECT_EQ(ReadFile(folder / "a.html"), "first\r\n");
    ASSERT_TRUE(ReplaceFileAtomically(Page("a.html"), "2"));
    EXPECT_EQ(ReadFile(folder / "a.html"), "2");
    ASSERT_TRUE(ReplaceFileAtomically(Page("empty.html"), ""));
    EXPECT_EQ(fs::file_size(folder / "empty.html"), 0u);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.html", "empty.html"}));
}

TEST_F(PageFileTest, ReplacedFileKeepsItsAccessRights) {
    WriteFile(folder / "a.html", "old");
    fs::permissions(folder / "a.html",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileAtomically(Page("a.html"), "new"));
    EXPECT_EQ(fs::status(folder / "a.html").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(PageFileTest, NewFileGetsOrdinaryRights) {
    const mode_t mask = ::umask(022);
    const bool ok = ReplaceFileAtomically(Page("a.html"), "x");
    ::umask(mask);
    ASSERT_TRUE(ok);
    // Readable by the web server, not only by the owner.
    EXPECT_EQ(fs::status(folder / "a.html").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(PageFileTest, FailedWriteLeavesTheOldFile) {
    WriteFile(folder / "a.html", "old page");
    // A file size limit makes the write itself fail, even for root.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = ReplaceFileAtomically(Page("a.html"), std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(folder / "a.html"), "old page");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.html"});
}

TEST_F(PageFileTest, FailedRenameLeavesWhatOccupiesTheName) {
    fs::create_directory(folder / "a.html");
    WriteFile(folder / "a.html" / "inside", "kept");
    EXPECT_FALSE(ReplaceFileAtomically(Page("a.html"), "page"));
    EXPECT_TRUE(fs::is_directory(folder / "a.html"));
    EXPECT_EQ(ReadFile(folder / "a.html" / "inside"), "kept");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.html"});
}

TEST_F(PageFileTest, MissingFolderFails) {
    EXPECT_FALSE(ReplaceFileAtomically(Page("no/such.html"), "page"));
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
} // namespace ardok
