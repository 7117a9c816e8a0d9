// Start-up of the command line: the time and the peak resident memory of
// "ardok-folimar --version" and of a create run on one picture, against a
// program that links the same libraries and does nothing. The window's
// libraries are not loaded for either, so the two stay close.
#include "BenchSupport.h"
#include "PictureFixtures.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kHelp =
    "usage: bench-start [--rounds N] [--keep]\n"
    "Times ardok-folimar --version and ardok-folimar create on one picture against a\n"
    "program that links the same libraries and does nothing; prints the medians of\n"
    "time and peak resident memory and their ratios (target: at most 1.5).\n"
    "  --rounds N  starts of each program (default 30)\n"
    "  --keep      keep the work folder\n"
    "Exit status: 0 targets met, 1 a target missed, 2 bad usage or a failed run.\n";

struct Start {
    double Milliseconds;
    long PeakKilobytes;
};

Start RunOnce(const std::vector<std::string>& words) {
    const ardok::bench::ProcessRun run = ardok::bench::RunProcess(words);
    if (run.Code != 0)
        throw std::runtime_error(words[0] + " failed");
    return {run.Seconds * 1000, run.PeakKilobytes};
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median time and memory over rounds; the program and the baseline alternate,
// so a change of the machine's load falls on both.
std::pair<Start, Start> Measure(const std::vector<std::string>& program,
                                const std::vector<std::string>& baseline, int rounds) {
    std::vector<double> programTimes, baselineTimes;
    std::vector<long> programMemory, baselineMemory;
    RunOnce(program); // the files in the page cache for both
    RunOnce(baseline);
    for (int i = 0; i < rounds; ++i) {
        const Start p = RunOnce(program);
        const Start b = RunOnce(baseline);
        programTimes.push_back(p.Milliseconds);
        programMemory.push_back(p.PeakKilobytes);
        baselineTimes.push_back(b.Milliseconds);
        baselineMemory.push_back(b.PeakKilobytes);
    }
    return {{Median(programTimes), Median(programMemory)},
            {Median(baselineTimes), Median(baselineMemory)}};
}

bool Report(const char* what, const std::pair<Start, Start>& m) {
    const double timeRatio = m.first.Milliseconds / std::max(m.second.Milliseconds, 0.001);
    const double memoryRatio =
        static_cast<double>(m.first.PeakKilobytes) / std::max(m.second.PeakKilobytes, 1L);
    std::cout << std::left << std::setw(22) << what << std::right << std::fixed
              << std::setprecision(1) << std::setw(9) << m.first.Milliseconds << " ms"
              << std::setw(9) << m.second.Milliseconds << " ms" << std::setw(7)
              << std::setprecision(2) << timeRatio << "x" << std::setw(10)
              << m.first.PeakKilobytes / 1024.0 << " MiB" << std::setw(8)
              << m.second.PeakKilobytes / 1024.0 << " MiB" << std::setw(7) << memoryRatio << "x\n";
    return timeRatio <= 1.5 && memoryRatio <= 1.5;
}

} // namespace

int main(int argc, char** argv) {
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    int rounds = 30;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--rounds" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            rounds = std::atoi(argv[++i]);
        } else if (word == "--keep") {
            keep = true;
        } else {
            std::cerr << kHelp;
            return 2;
        }
    }

    ardok::bench::WorkFolder work("bench-start", keep);
    if (work.Path().empty()) {
        std::cerr << "bench-start: cannot make a work folder\n";
        return 2;
    }
    const fs::path gallery = work.Path() / "gallery";
    fs::create_directories(gallery);
    ardok::test::WriteFile(
        (gallery / "photo.jpg").string(),
        ardok::test::MakeJpeg(640, 480, [](int x, int y) { return ardok::test::Busy(x, y); }));

    const std::string program = ARDOK_PROGRAM;
    const std::string baseline = ARDOK_BASELINE;
    try {
        std::cout << "start-up over " << rounds << " rounds (medians)\n"
                  << std::left << std::setw(22) << "" << std::right << std::setw(12)
                  << "ardok-folimar" << std::setw(12) << "baseline" << std::setw(8) << "ratio"
                  << std::setw(14) << "peak RSS" << std::setw(12) << "baseline" << std::setw(8)
                  << "ratio"
                  << "\n";
        bool met = Report("--version", Measure({program, "--version"}, {baseline}, rounds));
        met = Report("create, one picture",
                     Measure({program, "create", gallery.string()}, {baseline}, rounds)) &&
              met;
        if (work.Kept())
            std::cout << "work folder kept: " << work.Path().string() << "\n";
        return met ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "bench-start: " << e.what() << "\n";
        return 2;
    }
}
