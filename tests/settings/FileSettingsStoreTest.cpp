#include "FileSettingsStore.h"
#include "RegistrySettings.h"
#include "SettingsFile.h"
#include "SettingsFileNotices.h"
#include "TempSettingsHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace std::string_literals;

namespace ardok {
namespace {

using namespace settings_internal;

class FileSettingsStoreTest : public test::TempSettingsHome {
protected:
    // Files in the key's folder other than the settings file and its lock.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(KeyFolder())) {
            const std::string name = entry.path().filename().string();
            if (name != "settings.reg" && name != "settings.lock")
                names.push_back(name);
        }
        return names;
    }

    FileSettingsStore store_;
};

TEST_F(FileSettingsStoreTest, KeepsEveryTypeAndItsBytes) {
    const std::vector<std::pair<std::string, StoredValue>> values = {
        {"text", {kTypeText, "Čšž \"x\" \\\n\0\0"s}},
        {"expand", {kTypeExpandText, "%PATH%\0"s}},
        {"dword", {kTypeDword, "\x92\0\0\0"s}},
        {"binary", {kTypeBinary, "\0\xff\n\""s}},
        {"bare", {kTypeText, "no nul"}},
    };
    for (const auto& [name, value] : values)
        ASSERT_TRUE(store_.WriteValue(kSettingsKey, name, value)) << name;
    for (const auto& [name, value] : values)
        EXPECT_EQ(store_.ReadValue(kSettingsKey, name), value) << name;
    EXPECT_EQ(store_.ReadValue(kSettingsKey, "missing"), std::nullopt);
    EXPECT_TRUE(OtherFiles().empty()) << "temporary files left behind";
}

TEST_F(FileSettingsStoreTest, KeysHaveFilesOfTheirOwn) {
    ASSERT_TRUE(store_.WriteValue(kSettingsKey, "v", {kTypeText, "main\0"s}));
    ASSERT_TRUE(
        store_.WriteValue("Software\\Brenvale\\Ardok Folimar\\Sub", "v", {kTypeText, "sub\0"s}));
    ASSERT_TRUE(store_.WriteValue("Software\\Other", "v", {kTypeText, "other\0"s}));

    EXPECT_EQ(store_.ReadValue(kSettingsKey, "v")->Data, "main\0"s);
    EXPECT_EQ(ReadAll(KeyFolder() / "Sub/settings.reg"),
              "; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\\Sub\n\"v\"=\"sub\"\n");
    EXPECT_TRUE(std::filesystem::exists(Config() / "Other/settings.reg"));
}

TEST_F(FileSettingsStoreTest, KeepsTheFilesPermissions) {
    ASSERT_TRUE(store_.WriteValue(kSettingsKey, "a", {kTypeText, "1\0"s}));
    chmod(SettingsFilePath().c_str(), 0640);
    ASSERT_TRUE(store_.WriteValue(kSettingsKey, "b", {kTypeText, "2\0"s}));
    struct stat info {};
    ASSERT_EQ(stat(SettingsFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Reads come from a parsed copy of the file while the file is the one it was
// made from; a file another program changed, by any means, is read afresh, even
// when its size and modification time are the same as before.
TEST_F(FileSettingsStoreTest, FileChangedBehindTheStoresBackIsReadAfresh) {
    const std::string before = "; key\n\"v\"=\"old\"\n", after = "; key\n\"v\"=\"new\"\n";
    const struct {
        const char* How;
        std::function<void(const std::filesystem::path&)> Change;
    } cases[] = {
        {"replaced by another file",
         [&](const std::filesystem::path& file) {
             WriteAll(file.string() + ".new", after);
             std::filesystem::rename(file.string() + ".new", file);
         }},
        {"rewritten in place",
         [&](const std::filesystem::path& file) {
             // Once the clock the file system stamps changes with has moved on.
             struct stat stamped {
             }, probe{};
             ASSERT_EQ(stat(file.c_str(), &stamped), 0);
             const std::string probePath = file.string() + ".probe";
             WriteAll(probePath, "");
             do {
                 ASSERT_EQ(chmod(probePath.c_str(), 0600), 0);
                 ASSERT_EQ(stat(probePath.c_str(), &probe), 0);
             } while (probe.st_ctim.tv_sec == stamped.st_ctim.tv_sec &&
                      probe.st_ctim.tv_nsec == stamped.st_ctim.tv_nsec);
             std::filesystem::remove(probePath);
             std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << after;
         }},
        {"grown in place",
         [&](const std::filesystem::path& file) {
             std::ofstream(file, std::ios::binary | std::ios::app) << "\"w\"=\"more\"\n";
             std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << after;
         }},
    };
    for (const auto& c : cases) {
        WriteAll(SettingsFilePath(), before);
        ASSERT_EQ(store_.ReadValue(kSettingsKey, "v")->Data, "old\0"s) << c.How;
        struct stat old {};
        ASSERT_EQ(stat(SettingsFilePath().c_str(), &old), 0);
        c.Change(SettingsFilePath());
        // The same modification time as before.
        const timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, SettingsFilePath().c_str(), times, 0), 0);
        EXPECT_EQ(store_.ReadValue(kSettingsKey, "v")->Data, "new\0"s) << c.How;
    }
}

// What the key's file holds: not text at all, or text beyond the limits that
// would make every read slow or make the file grow.
struct Unreadable {
    const char* Kind;
    std::string Text;
};

void PrintTo(const Unreadable& file, std::ostream* os) {
    *os << file.Kind;
}

std::string LargerThanTheLimit() {
    std::string text = "\"left\"=\"146\"\n";
    while (text.size() <= (4u << 20))
        text += "\"v" + std::to_string(text.size()) + "\"=\"a plain value of some length\"\n";
    return text;
}

std::string MillionJunkLines() {
    std::string text = "\"left\"=\"146\"\n";
    for (int i = 0; i < 1000000; ++i)
        text += "x\n";
    return text;
}

class UnreadableFile : public FileSettingsStoreTest,
                       public ::testing::WithParamInterface<std::tuple<bool, Unreadable>> {};

// Whether the first access is a read or a write, the broken file is kept aside,
// reported once, and the key goes on empty.
TEST_P(UnreadableFile, IsMovedAsideAndReportedOnce) {
    const bool writeFirst = std::get<0>(GetParam());
    const std::string& garbage = std::get<1>(GetParam()).Text;
    TakeSettingsFileNotices();
    WriteAll(SettingsFilePath(), garbage);

    testing::internal::CaptureStderr();
    if (writeFirst)
        SaveIntToRegistry(kSettingsKey, "top", 46);
    else
        EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 9), 9);
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 9), 9);
    SaveIntToRegistry(kSettingsKey, "width", 539);
    const std::string report = testing::internal::GetCapturedStderr();

    const auto others = OtherFiles();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_TRUE(std::regex_match(others[0], std::regex(R"(settings\.reg\.unreadable-\d{8}-\d{6})")))
        << others[0];
    EXPECT_TRUE(ReadAll(KeyFolder() / others[0]) == garbage);

    EXPECT_NE(report.find(others[0]), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    // The window tells the user too, once, naming where the file went.
    const auto notices = TakeSettingsFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].File, SettingsFilePath().string());
    EXPECT_EQ(notices[0].MovedTo, (KeyFolder() / others[0]).string());

    const auto file = SettingsFile::Parse(ReadAll(SettingsFilePath()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Entries().size(), writeFirst ? 2u : 1u);
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "width", 0), 539);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFile,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            Unreadable{"NotText", "\"left\"=\"146\"\nthis is not a settings line\n\x01\x02"},
            Unreadable{"LargerThan4MiB", LargerThanTheLimit()},
            Unreadable{"ValueLongerThan64KiB",
                       "\"left\"=\"146\"\n\"title\"=\"" + std::string(64 * 1024 + 1, 't') + "\"\n"},
            // Small, but each skipped line would be kept as a longer comment.
            Unreadable{"MillionJunkLines", MillionJunkLines()})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "Write" : "Read") + "_" +
               std::get<1>(info.param).Kind;
    });

// Nothing is written that the next read would refuse; what is there stays.
TEST_F(FileSettingsStoreTest, RefusesAValueLongerThan64KiB) {
    ASSERT_TRUE(store_.WriteValue(kSettingsKey, "left", {kTypeText, "146\0"s}));
    const std::string before = ReadAll(SettingsFilePath());
    const WriteResult refused = store_.WriteValue(kSettingsKey, "naslov.naslov",
                                                  {kTypeText, std::string(64 * 1024 + 1, 't')});
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Problem.find("64 KiB"), std::string::npos) << refused.Problem;
    EXPECT_EQ(ReadAll(SettingsFilePath()), before);
    EXPECT_TRUE(
        store_.WriteValue(kSettingsKey, "naslov.naslov", {kTypeText, std::string(64 * 1024, 't')}));
}

// One line the parser does not understand costs that line only: every other
// value is read, the user hears of it once, and the line stays in the file.
TEST_F(FileSettingsStoreTest, SkipsOnlyTheLinesThatFailAndKeepsThem) {
    TakeSettingsFileNotices();
    WriteAll(SettingsFilePath(),
             "\xEF\xBB\xBF; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\n"
             "\"left\"=\"200\"\n"
             "top=46\n"
             "\"naslov.naslov\"=\"Bled\\0\"\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 146), 200);
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "naslov.naslov", "x"), "Bled");
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "top", 46), 46);
    SaveIntToRegistry(kSettingsKey, "width", 539);
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_NE(report.find(SettingsFilePath().string()), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    const auto notices = TakeSettingsFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].File, SettingsFilePath().string());
    EXPECT_EQ(notices[0].MovedTo, "");
    EXPECT_EQ(notices[0].SkippedLines, std::vector<std::string>{"top=46"});

    EXPECT_TRUE(OtherFiles().empty());
    const std::string written = ReadAll(SettingsFilePath());
    EXPECT_NE(written.find("\n; not understood: top=46\n"), std::string::npos) << written;
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 146), 200);
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "width", 0), 539);
}

TEST_F(FileSettingsStoreTest, SecondUnreadableFileGetsItsOwnName) {
    WriteAll(SettingsFilePath(), "broken one\0"s);
    testing::internal::CaptureStderr();
    store_.ReadValue(kSettingsKey, "x");
    WriteAll(SettingsFilePath(), "broken two\0"s);
    store_.ReadValue(kSettingsKey, "x");
    testing::internal::GetCapturedStderr();

    std::set<std::string> kept;
    for (const std::string& name : OtherFiles())
        kept.insert(ReadAll(KeyFolder() / name));
    EXPECT_EQ(kept, (std::set<std::string>{"broken one\0"s, "broken two\0"s}));
}

// What cannot be read at all (here a folder in the file's place) is neither
// moved nor replaced.
TEST_F(FileSettingsStoreTest, LeavesAnUnreadablePlaceAlone) {
    std::filesystem::create_directories(SettingsFilePath() / "inside");
    const auto before = Tree();
    EXPECT_EQ(store_.ReadValue(kSettingsKey, "left"), std::nullopt);
    EXPECT_FALSE(store_.WriteValue(kSettingsKey, "left", {kTypeText, "1\0"s}));
    auto after = Tree();
    after.erase("config/Brenvale/Ardok Folimar/settings.lock");
    EXPECT_EQ(after, before);
}

// Two running copies write different values at the same time; with the lock and
// the re-read under it, none of them is lost.
TEST_F(FileSettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kWrites = 150;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) // returns once the parent closes its end
                _exit(3);
            try {
                const std::string prefix = child == 0 ? "alpha" : "beta";
                for (int i = 0; i < kWrites; ++i) {
                    SaveIntToRegistry(kSettingsKey, prefix + std::to_string(i), i);
                    SaveStringToRegistry(kSettingsKey, prefix, "č" + std::to_string(i));
                }
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    const auto file = SettingsFile::Parse(ReadAll(SettingsFilePath()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Entries().size(), 2u * kWrites + 2);
    for (const std::string prefix : {"alpha", "beta"}) {
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, prefix + std::to_string(i), -1), i);
        EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, prefix, ""),
                  "č" + std::to_string(kWrites - 1));
    }
    EXPECT_TRUE(OtherFiles().empty());
}

} // namespace
} // namespace ardok
