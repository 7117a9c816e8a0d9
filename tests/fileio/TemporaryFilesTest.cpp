#include "TemporaryFiles.h"

#include "TempFolder.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

namespace ardok::fileio {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteFile;

std::uint64_t OwnProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(getpid());
#endif
}

// Wine sets no folder's time; such a folder then counts as recent, and must
// stay all the same.
void SetFolderTime(const fs::path& folder, fs::file_time_type time) {
#ifdef _WIN32
    std::error_code ignored;
    fs::last_write_time(folder, time, ignored);
#else
    fs::last_write_time(folder, time);
#endif
}

TEST(TemporaryFileNames, AreHiddenAndNameTheirProcess) {
    const std::string name = TemporaryFileName(3);
    EXPECT_EQ(name.rfind(".ardok-" + std::to_string(OwnProcessId()) + "-", 0), 0u) << name;
    EXPECT_NE(name, TemporaryFileName(3));
    EXPECT_EQ(TemporaryFileOwner(name), OwnProcessId());
    for (const char* other : {".ardok-12-3.tmp", ".ardok-12-3-x.tmp", "ardok-12-3-4.tmp",
                              ".ardok-12-3-4.tmp~", ".ardok--3-4.tmp", "a.html"})
        EXPECT_EQ(TemporaryFileOwner(other), 0u) << other;
    EXPECT_EQ(TemporaryFileOwner(".ardok-12-3-4.tmp"), 12u);
}

TEST(StaleTemporaryFiles, OnlyOldOnesOfEndedProcessesGo) {
    TempFolder folder;
    const test::RunningProcess running;
    const std::uint64_t ended = test::EndedProcessId();
    ASSERT_NE(ended, 0u);
    ASSERT_NE(running.Id(), 0u);
    const std::string dead = std::to_string(ended);
    const std::string alive = std::to_string(running.Id());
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
    SetFolderTime(folder / (".ardok-" + dead + "-3-1.tmp"), old);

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
