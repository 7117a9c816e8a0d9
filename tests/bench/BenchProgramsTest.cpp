// The benchmarks are programs a newcomer runs by hand: each answers --help
// without starting, refuses an option it does not know, finishes on its own,
// and leaves nothing in the temporary folder, also when it is interrupted.

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ardok::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every program of bench/, as the build lists them.
std::vector<std::string> Benches() {
    std::vector<std::string> paths;
    std::stringstream all(ARDOK_BENCHES);
    for (std::string path; std::getline(all, path, '|');)
        if (!path.empty())
            paths.push_back(path);
    return paths;
}

std::string BenchPath(const std::string& name) {
    for (const std::string& path : Benches())
        if (fs::path(path).filename() == name)
            return path;
    return {};
}

// A benchmark run with TMPDIR set to a folder of its own; its output goes to
// a file beside that folder.
class BenchRun {
public:
    BenchRun(const std::string& program, const std::vector<std::string>& arguments)
        : output_(work_ / "output") {
        fs::create_directory(Temporary());
        pid_ = fork();
        if (pid_ == 0) {
            // A group of its own, so that a run that hangs is ended whole.
            setpgid(0, 0);
            setenv("TMPDIR", Temporary().c_str(), 1);
            const int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(out, 2);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& word : arguments)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~BenchRun() {
        if (pid_ > 0 && !ended_) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The folder given as TMPDIR.
    fs::path Temporary() const { return work_ / "tmp"; }

    // Waits up to `seconds` for the run to end; false when it had not, and
    // then it is ended.
    bool Wait(int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            int status = 0;
            if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                status_ = status;
            }
            if (ended_ || Clock::now() >= deadline)
                return ended_;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void Interrupt() { kill(pid_, SIGINT); }

    // The exit status, or -1 when the run did not exit (a signal ended it).
    int Status() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

    std::string Output() const {
        std::ifstream in(output_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // What is left in TMPDIR, waiting up to `seconds` for it to go.
    std::set<std::string> LeftAfter(int seconds) const {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(Temporary()))
                names.insert(entry.path().filename().string());
            if (names.empty() || Clock::now() >= deadline)
                return names;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    TempFolder work_{"BenchProgramsTest"};
    fs::path output_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

std::string Joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

TEST(BenchProgramsTest, EveryBenchAnswersHelpAndRefusesUnknownOptionsWithoutStarting) {
    ASSERT_FALSE(Benches().empty());
    for (const std::string& bench : Benches()) {
        const std::string name = fs::path(bench).filename().string();
        {
            BenchRun run(bench, {"--help"});
            ASSERT_TRUE(run.Wait(60)) << name << " --help did not end";
            EXPECT_EQ(run.Status(), 0) << name;
            EXPECT_EQ(run.Output().rfind("usage: " + name, 0), 0u) << name << ":\n" << run.Output();
            EXPECT_EQ(Joined(run.LeftAfter(0)), "") << name << " --help started";
        }
        {
            BenchRun run(bench, {"--no-such-option"});
            ASSERT_TRUE(run.Wait(60)) << name << " --no-such-option did not end";
            EXPECT_EQ(run.Status(), 2) << name;
            EXPECT_NE(run.Output().find("usage: " + name), std::string::npos) << name;
            EXPECT_EQ(Joined(run.LeftAfter(0)), "") << name << " --no-such-option started";
        }
    }
}

struct SmallRun {
    const char* Bench;
    std::vector<std::string> Arguments;
    std::set<int> Statuses; // 1: a target missed, which small sizes may do
};

void PrintTo(const SmallRun& run, std::ostream* out) {
    *out << run.Bench;
}

class BenchSmallRunTest : public ::testing::TestWithParam<SmallRun> {};

TEST_P(BenchSmallRunTest, FinishesOnItsOwnAndLeavesNothing) {
    const SmallRun& c = GetParam();
    const std::string bench = BenchPath(c.Bench);
    if (bench.empty())
        GTEST_SKIP() << c.Bench << " is not built here";
    BenchRun run(bench, c.Arguments);
    ASSERT_TRUE(run.Wait(240)) << c.Bench << " did not finish:\n" << run.Output();
    EXPECT_EQ(c.Statuses.count(run.Status()), 1u)
        << c.Bench << " ended with " << run.Status() << ":\n"
        << run.Output();
    EXPECT_EQ(Joined(run.LeftAfter(10)), "") << c.Bench << " left these behind";
}

INSTANTIATE_TEST_SUITE_P(
    BenchProgramsTest, BenchSmallRunTest,
    ::testing::Values(
        // Every Create ended in the finished dialog's exec(), which nobody answered.
        SmallRun{"bench-window-create", {"--pictures", "5", "--rounds", "1"}, {0}},
        SmallRun{"bench-upload",
                 {"--small", "2", "--large", "1", "--rounds", "1", "--only", "ftp"},
                 {0, 1}},
        SmallRun{"bench-preview-decode",
                 {"--width", "320", "--height", "240", "--rounds", "1", "--grain", "3"},
                 {0, 1}},
        SmallRun{"bench-gallery", {"--pictures", "20", "--rounds", "1"}, {0}},
        SmallRun{"bench-thumbnails",
                 {"--pictures", "1", "--rounds", "1", "--threads", "2", "--no-magick"},
                 {0, 1}},
        SmallRun{"bench-memory", {"--only", "background", "--background-mb", "1"}, {0}},
        SmallRun{"bench-publish", {"--pictures", "20", "--small", "20"}, {0, 1}},
        SmallRun{"bench-start", {"--rounds", "1"}, {0, 1}}),
    [](const ::testing::TestParamInfo<SmallRun>& info) {
        std::string name;
        for (const char* c = info.param.Bench; *c; ++c)
            if (*c != '-')
                name += *c;
        return name;
    });

// Interrupted while it makes its files (1.1 GB at the default sizes), the
// upload benchmark left them all behind.
TEST(BenchProgramsTest, AnInterruptedBenchLeavesNothing) {
    const std::string bench = BenchPath("bench-upload");
    if (bench.empty())
        GTEST_SKIP() << "bench-upload is not built here";
    BenchRun run(bench, {"--small", "20", "--large", "4", "--rounds", "1", "--only", "ftp"});
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool started = false;
    while (!started && Clock::now() < deadline && !run.Wait(0)) {
        for (const auto& entry : fs::directory_iterator(run.Temporary())) {
            std::error_code error;
            started = started || !fs::is_empty(entry.path() / "small", error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(started) << "bench-upload made no files:\n" << run.Output();
    run.Interrupt();
    ASSERT_TRUE(run.Wait(60));
    EXPECT_EQ(run.Status(), -1) << "the interrupt came too late:\n" << run.Output();
    EXPECT_EQ(Joined(run.LeftAfter(30)), "");
}

} // namespace
} // namespace ardok::test
