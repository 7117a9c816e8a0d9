// Measures the peak resident memory of whole `ardok-folimar create` runs over
// hostile but valid input, against the bound they must stay under: the decoding
// budget (a quarter of physical memory, at most 2 GiB) plus 512 MiB.
//
//   - thumbnails of progressive JPEGs whose coefficients take about 1 GB each
//     (--jpegs N, 15 by default);
//   - thumbnails of small GIFs whose screen is the largest the decoder allows
//     (--gifs N, 15 by default);
//   - a background picture of --background-mb MiB (2048 by default) copied into
//     the gallery, then found there again (compared).
//
//     bench-memory [--jpegs N] [--gifs N] [--background-mb N] [--only jpeg|gif|background]
//                  [--program PATH] [--keep]
//
// --program runs another build of the program (an older one, to compare). The
// work happens in a fresh folder under the temporary folder (TMPDIR), removed
// at the end unless --keep is given.

#include "BenchSupport.h"
#include "MemoryBudget.h"
#include "PictureFixtures.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = 1024 * 1024;

constexpr const char* kHelp =
    "usage: bench-memory [--jpegs N] [--gifs N] [--background-mb N]\n"
    "                    [--only jpeg|gif|background] [--program PATH] [--keep]\n"
    "\n"
    "Peak resident memory of whole 'ardok-folimar create' runs over costly but valid\n"
    "input, against the decoding budget plus 512 MiB: thumbnails of N progressive\n"
    "JPEGs of 18000 x 18000 (15), of N GIFs of the largest screen allowed (15), and\n"
    "a background picture of N MiB (2048) copied into the gallery and compared.\n"
    "--program runs another build. Works in a fresh folder under TMPDIR, removed at\n"
    "the end (also when interrupted) unless --keep is given.\n";

struct Arguments {
    int Jpegs = 15;
    int Gifs = 15;
    std::uint64_t BackgroundMiB = 2048;
    std::string Only;
    std::string Program = ARDOK_PROGRAM;
    bool Keep = false;
};

bool ParseArguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (word == "--keep") {
            a.Keep = true;
        } else if (word == "--jpegs" && (v = value())) {
            a.Jpegs = std::atoi(v);
        } else if (word == "--gifs" && (v = value())) {
            a.Gifs = std::atoi(v);
        } else if (word == "--background-mb" && (v = value())) {
            a.BackgroundMiB = std::strtoull(v, nullptr, 10);
        } else if (word == "--only" && (v = value())) {
            a.Only = v;
        } else if (word == "--program" && (v = value())) {
            a.Program = v;
        } else {
            return false;
        }
    }
    return true;
}

// A progressive JPEG of side × side pixels in 4:2:0, a gentle gradient with a
// little grain so that it is not all zeros. Its coefficients take 3 bytes a pixel
// while it is decoded, whatever the scale.
void WriteProgressiveJpeg(const fs::path& path, int side) {
    std::uint32_t noise = 12345;
    ardok::test::JpegOptions options;
    options.Quality = 75;
    options.Progressive = true;
    ardok::test::WriteJpeg(
        path.string(), side, side,
        [&noise, side](int y, std::uint8_t* row) {
            for (int x = 0; x < side; ++x) {
                noise = noise * 1103515245u + 12345u;
                const int grain = static_cast<int>((noise >> 16) % 5);
                row[x * 3] = static_cast<std::uint8_t>((x * 255 / side + grain) & 0xFF);
                row[x * 3 + 1] = static_cast<std::uint8_t>((y * 255 / side + grain) & 0xFF);
                row[x * 3 + 2] = static_cast<std::uint8_t>(128 + grain);
            }
        },
        options);
}

// A GIF whose screen and only frame are side × side pixels of one colour: a few
// kilobytes of LZW codes that decode to the largest screen the decoder allows.
void WriteLargeGif(const fs::path& path, int side) {
    ardok::test::GifFrame frame{0, 0, side, side, false, -1, [](int, int) { return 0; }};
    ardok::test::GifOptions options;
    options.Palette = {0xC81E1E, 0x1E1EC8};
    options.Gif89 = false;
    ardok::test::WriteFile(path.string(), ardok::test::MakeGif(side, side, {frame}, options));
}

// A file of that many MiB, without holding it in memory.
void WriteLargeFile(const fs::path& path, std::uint64_t mebibytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    std::vector<char> piece(kMiB);
    for (std::uint64_t i = 0; i < mebibytes; ++i) {
        for (std::size_t k = 0; k < piece.size(); k += 4096)
            piece[k] = static_cast<char>(i + k);
        if (std::fwrite(piece.data(), 1, piece.size(), file) != piece.size())
            throw std::runtime_error("cannot write " + path.string());
    }
    std::fclose(file);
}

using ardok::bench::ProcessRun;
using ardok::bench::RunProcess;

void Report(const std::string& what, const ProcessRun& run, std::uint64_t bound) {
    const double peakMiB = run.PeakKilobytes / 1024.0;
    std::cout << std::left << std::setw(58) << what << std::right << std::fixed
              << std::setprecision(1) << std::setw(9) << peakMiB << " MiB" << std::setw(8)
              << run.Seconds << " s  exit " << run.Code << "  "
              << (peakMiB * kMiB <= static_cast<double>(bound) ? "under" : "OVER")
              << " the bound\n";
}

// The picture and count - 1 copies of it beside it, named prefix00, prefix01, ...
void WriteCopies(const fs::path& folder, const std::string& prefix, const std::string& extension,
                 int count, const std::function<void(const fs::path&)>& write) {
    const fs::path first = folder / (prefix + "00" + extension);
    write(first);
    for (int i = 1; i < count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", i);
        fs::copy_file(first, folder / (prefix + number + extension));
    }
}

fs::path FreshFolder(const fs::path& work, const std::string& name) {
    const fs::path folder = work / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    Arguments a;
    if (!ParseArguments(argc, argv, a)) {
        std::cerr << kHelp;
        return 2;
    }
    const ardok::bench::WorkFolder scratch("bench-memory", a.Keep);
    if (scratch.Path().empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = scratch.Path();
    const std::uint64_t budget = ardok::MemoryBudget::DecodingTotal(ardok::PhysicalMemoryBytes());
    const std::uint64_t bound = budget + 512 * kMiB;
    std::cout << "program: " << a.Program << "\n"
              << "physical memory " << ardok::MemoryText(ardok::PhysicalMemoryBytes())
              << ", decoding budget " << ardok::MemoryText(budget) << ", bound (budget + 512 MiB) "
              << ardok::MemoryText(bound) << "\n\n";
    try {
        if (a.Only.empty() || a.Only == "jpeg") {
            const fs::path folder = FreshFolder(work, "jpegs");
            WriteCopies(folder, "p", ".jpg", a.Jpegs,
                        [](const fs::path& path) { WriteProgressiveJpeg(path, 18000); });
            const auto size = fs::file_size(folder / "p00.jpg");
            const ProcessRun run =
                RunProcess({a.Program, "create", "--thumbnails", "--quiet", folder.string()});
            Report(std::to_string(a.Jpegs) + " progressive JPEGs 18000x18000 of " +
                       std::to_string(size / 1000) + " kB",
                   run, bound);
        }
        if (a.Only.empty() || a.Only == "gif") {
            const fs::path folder = FreshFolder(work, "gifs");
            WriteCopies(folder, "g", ".gif", a.Gifs,
                        [](const fs::path& path) { WriteLargeGif(path, 8000); });
            const auto size = fs::file_size(folder / "g00.gif");
            const ProcessRun run =
                RunProcess({a.Program, "create", "--thumbnails", "--quiet", folder.string()});
            Report(std::to_string(a.Gifs) + " GIFs 8000x8000 of " + std::to_string(size / 1000) +
                       " kB",
                   run, bound);
        }
        if (a.Only.empty() || a.Only == "background") {
            const fs::path folder = FreshFolder(work, "gallery");
            const fs::path elsewhere = FreshFolder(work, "elsewhere");
            std::ofstream(folder / "a.jpg") << "a picture";
            WriteLargeFile(elsewhere / "paper.jpg", a.BackgroundMiB);
            const std::vector<std::string> words = {a.Program,
                                                    "create",
                                                    "--quiet",
                                                    "--background-picture",
                                                    (elsewhere / "paper.jpg").string(),
                                                    folder.string()};
            const std::string what =
                "background picture of " + std::to_string(a.BackgroundMiB) + " MiB";
            Report(what + ", copied", RunProcess(words), bound);
            Report(what + ", compared with the copy", RunProcess(words), bound);
        }
    } catch (const std::exception& failure) {
        std::cerr << "bench-memory: " << failure.what() << "\n";
        return 1;
    }
    if (a.Keep)
        std::cout << "kept " << work.string() << "\n";
    return 0;
}
