#include "TemporaryFiles.h"

#include "FileioTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ardok::fileio {
namespace {

namespace fs = std::filesystem;
using testing::TestFolder;
using testing::WriteFile;

// The id of a process that has ended.
std::uint64_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<std::uint64_t>(child);
}

TEST(TemporaryFileNames, AreHiddenAndNameTheirProcess) {
    const std::string name = TemporaryFileName(3);
    EXPECT_EQ(name.rfind(".ardok-" + std::to_string(getpid()) + "-", 0), 0u) << name;
    EXPECT_NE(name, TemporaryFileName(3));
    EXPECT_EQ(TemporaryFileOwner(name), static_cast<std::uint64_t>(getpid()));
    for (const char* other : {".ardok-12-3.tmp", ".ardok-12-3-x.tmp", "ardok-12-3-4.tmp",
                              ".ardok-12-3-4.tmp~", ".ardok--3-4.tmp", "a.html"})
        EXPECT_EQ(TemporaryFileOwner(other), 0u) << other;
    EXPECT_EQ(TemporaryFileOwner(".ardok-12-3-4.tmp"), 12u);
}

TEST(StaleTemporaryFiles, OnlyOldOnesOfEndedProcessesGo) {
    TestFolder folder;
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(getppid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const auto recent = fs::file_time_type::clock::now() - std::chrono::minutes(30);
    const struct {
        std::string Name;
        fs::file_time_type Changed;
    } files[] = {
        {".ardok-" + dead + "-0-17.tmp", old},    // goes
        {".ardok-" + dead + "-1-99.tmp", recent}, // maybe still being renamed
        {".ardok-" + alive + "-0-17.tmp", old},   // its writer still runs
        {".ardok-" + dead + "-2-5.tmp.jpg", old}, // not one of ours
        {"page.html", old},
    };
    for (const auto& file : files) {
        WriteFile(folder / file.Name, "x");
        fs::last_write_time(folder / file.Name, file.Changed);
    }
    fs::create_directory(folder / (".ardok-" + dead + "-3-1.tmp"));
    fs::last_write_time(folder / (".ardok-" + dead + "-3-1.tmp"), old);

    EXPECT_EQ(RemoveStaleTemporaryFiles(folder.String()), 1);
    std::set<std::string> expected;
    for (const auto& file : files)
        expected.insert(file.Name);
    expected.erase(".ardok-" + dead + "-0-17.tmp");
    expected.insert(".ardok-" + dead + "-3-1.tmp");
    EXPECT_EQ(folder.Names(), expected);
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder.String() + "/no-such-folder"), 0);
}

} // namespace
} // namespace ardok::fileio
