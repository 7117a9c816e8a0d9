// Decoding a big JPEG for a preview: the full picture decoded and then scaled;
// libjpeg's DCT scaling in one pass; the same as the preview window does it, in
// bands on several threads; and Qt's own reader with setScaledSize, at the
// divisors 1, 2, 4 and 8. Prints the time (best of the rounds) and the peak
// memory of each, measured in a child process of its own, and the ratios the
// preview relies on, among them what banding gains over one pass.
//
//     bench-preview-decode [--width N] [--height N] [--rounds N] [--grain N]
//                          [--restart-rows N] [--keep]
//
// The benchmark makes its own photo-like JPEGs in a fresh folder under TMPDIR:
// a grainy and a smooth one, each with a restart marker every MCU row (as
// many cameras write them: bands start on the markers) and without any (the
// decoder finds where rows start by decoding ahead on several threads). The
// full decode and the one-pass DCT-scaled decode are always one thread.

#include "BenchSupport.h"
#include "JpegDecoder.h"
#include "PictureFixtures.h"
#include "PictureLoader.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Smooth shapes with fine noise on top, so the file compresses like a photo
// (a flat picture would make every decoder look fast).
bool WritePhoto(const fs::path& file, int width, int height, int grain, int restartRows) {
    std::uint32_t noise = 12345;
    ardok::test::JpegOptions options;
    options.Quality = 90;
    options.RestartRows = restartRows;
    try {
        ardok::test::WriteJpeg(
            file.string(), width, height,
            [&noise, width, grain](int row, std::uint8_t* rgb) {
                const double y = row;
                for (int x = 0; x < width; ++x) {
                    noise = noise * 1664525u + 1013904223u;
                    const int g =
                        grain > 0 ? static_cast<int>((noise >> 24) % (2 * grain + 1)) - grain : 0;
                    const double a = std::sin(x * 0.004) * std::cos(y * 0.003);
                    const double b = std::sin((x + y) * 0.0015);
                    auto clamp = [](double v) {
                        return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
                    };
                    rgb[x * 3 + 0] = clamp(128 + 90 * a + g);
                    rgb[x * 3 + 1] = clamp(120 + 80 * b + g);
                    rgb[x * 3 + 2] = clamp(100 + 60 * a * b + g);
                }
            },
            options);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

struct Measure {
    double Seconds = 0; // best round
    long PeakKb = 0;    // the child's peak resident memory
    bool Ok = false;
};

// Runs work `rounds` times in a child process; the child reports its best time
// through a pipe, the kernel its peak memory.
Measure InChild(int rounds, const std::function<bool()>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        double best = 1e9;
        bool ok = true;
        for (int i = 0; i < rounds && ok; ++i) {
            const auto start = Clock::now();
            ok = work();
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        if (!ok)
            best = -1;
        (void)!write(pipeFds[1], &best, sizeof best);
        _exit(0);
    }
    close(pipeFds[1]);
    Measure m;
    double best = -1;
    const bool got = read(pipeFds[0], &best, sizeof best) == static_cast<ssize_t>(sizeof best);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    m.Seconds = best;
    m.PeakKb = usage.ru_maxrss;
    m.Ok = got && best >= 0 && WIFEXITED(status);
    return m;
}

constexpr const char* kHelp =
    "usage: bench-preview-decode [--width N] [--height N] [--rounds N] [--grain N]\n"
    "                            [--restart-rows N] [--keep]\n"
    "\n"
    "Decodes photo-like JPEGs of --width x --height (6000 x 4000) for a preview at the\n"
    "divisors 1, 2, 4 and 8, each way in a child process of its own, best of --rounds\n"
    "(3): the full picture on one thread and then scaled; libjpeg's DCT scaling in one\n"
    "pass; the same as the preview does it, in bands on several threads; and Qt's\n"
    "QImageReader with setScaledSize. Prints the time and peak memory of each and the\n"
    "ratios, among them what banding gains over one pass. --grain N: the sensor noise\n"
    "(both 12 and 3 by default); --restart-rows N: a restart marker every N MCU rows,\n"
    "0 for none (both 1 and 0 by default). Works in a fresh folder under TMPDIR,\n"
    "removed at the end (also when interrupted) unless --keep is given.\n";

struct Arguments {
    int Width = 6000;
    int Height = 4000;
    int Rounds = 3;
    int Grain = -1;       // -1: a grainy and a smooth photo
    int RestartRows = -1; // -1: with a restart marker every MCU row and without any
    bool Keep = false;
};

bool ParseArguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto number = [&](int& target, int low, int high) {
            if (i + 1 >= argc)
                return false;
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < low || value > high)
                return false;
            target = static_cast<int>(value);
            return true;
        };
        bool ok = true;
        if (word == "--width")
            ok = number(a.Width, 8, 65535);
        else if (word == "--height")
            ok = number(a.Height, 8, 65535);
        else if (word == "--rounds")
            ok = number(a.Rounds, 1, 1000);
        else if (word == "--grain")
            ok = number(a.Grain, 0, 127);
        else if (word == "--restart-rows")
            ok = number(a.RestartRows, 0, 65535);
        else if (word == "--keep")
            a.Keep = true;
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

// A measure's time and the memory above an idle child's, 22 characters.
void PrintCell(const Measure& m, const Measure& idle) {
    if (m.Ok)
        std::printf("  %8.1f ms %5.1f MB", m.Seconds * 1000, (m.PeakKb - idle.PeakKb) / 1024.0);
    else
        std::printf("  %-20s", "failed");
}

// Makes one photo and measures the ways of decoding it; true when the
// divisor-4 targets are met.
bool RunPhoto(const Arguments& a, int grain, int restartRows) {
    const ardok::bench::WorkFolder work("ardok-bench-preview", a.Keep);
    if (work.Path().empty()) {
        std::perror("mkdtemp");
        return false;
    }
    const int width = a.Width, height = a.Height, rounds = a.Rounds;
    const fs::path photo = work.Path() / "photo.jpg";
    std::printf("making a %d x %d JPEG, grain %d, restart markers every %d MCU rows (0: none) "
                "...\n",
                width, height, grain, restartRows);
    if (!WritePhoto(photo, width, height, grain, restartRows)) {
        std::fprintf(stderr, "cannot write %s\n", photo.c_str());
        return false;
    }
    const double megabytes = fs::file_size(photo) / 1e6;
    std::printf("%s: %.1f MB (%.2f bits a pixel), best of %d rounds, peak memory of a child "
                "process each\n\n",
                photo.c_str(), megabytes, megabytes * 8e6 / (double(width) * height), rounds);
    const QString path = QString::fromStdString(photo.string());

    // What a child holds before decoding anything, taken off each peak below.
    const Measure idle = InChild(1, [] { return true; });

    struct Row {
        int Divisor;
        QSize Target;
        Measure Full, OnePass, Bands, Qt;
    };
    std::vector<Row> rows;
    for (int divisor : {1, 2, 4, 8}) {
        Row row{divisor, QSize(width / divisor, height / divisor), {}, {}, {}, {}};
        const QSize target = row.Target;
        row.Full = InChild(rounds, [&] {
            // libjpeg on one thread, as the full size costs without banding.
            auto decoded = ardok::JpegDecoder({}, ardok::JpegThreading{1}).DecodeFile(photo, {});
            if (!decoded)
                return false;
            const QImage image = ardok::ToQImage(std::move(*decoded));
            QImage scaled = divisor == 1 ? image
                                         : image.scaled(target, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation);
            return !scaled.isNull();
        });
        row.OnePass = InChild(rounds, [&] {
            // The preview's DCT-scaled decode on one thread: what banding adds
            // shows against this.
            ardok::DecodeRequest request;
            request.MinWidth = target.width();
            request.MinHeight = target.height();
            auto decoded =
                ardok::JpegDecoder({}, ardok::JpegThreading{1}).DecodeFile(photo, request);
            return decoded && !ardok::ToQImage(std::move(*decoded)).isNull();
        });
        row.Bands = InChild(rounds, [&] {
            auto picture = ardok::PictureLoader().Load(path, target);
            return picture.has_value();
        });
        row.Qt = InChild(rounds, [&] {
            QImageReader reader(path);
            reader.setScaledSize(target);
            return !reader.read().isNull();
        });
        rows.push_back(row);
    }

    std::printf("%-7s %-11s", "divisor", "size");
    for (const char* name :
         {"full + scale", "one pass, DCT-scaled", "DCT-scaled (preview)", "QImageReader scaled"})
        std::printf("  %-20s", name);
    std::printf("\n");
    for (const Row& row : rows) {
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", row.Target.width(), row.Target.height());
        std::printf("%-7d %-11s", row.Divisor, size);
        for (const Measure* m : {&row.Full, &row.OnePass, &row.Bands, &row.Qt})
            PrintCell(*m, idle);
        std::printf("\n");
    }

    std::printf("\n%-7s %15s %17s %13s %20s\n", "divisor", "full/DCT time", "DCT/full memory",
                "Qt/DCT time", "one pass/bands time");
    bool targetsMet = true;
    for (const Row& row : rows) {
        const bool all = row.Full.Ok && row.OnePass.Ok && row.Bands.Ok && row.Qt.Ok;
        if (!all) {
            std::printf("%-7d   (a decode failed)\n", row.Divisor);
            targetsMet = false;
            continue;
        }
        const double speedup = row.Full.Seconds / row.Bands.Seconds;
        const double memory =
            double(row.Bands.PeakKb - idle.PeakKb) / double(row.Full.PeakKb - idle.PeakKb);
        const double versusQt = row.Qt.Seconds / row.Bands.Seconds;
        const double banding = row.OnePass.Seconds / row.Bands.Seconds;
        std::printf("%-7d %14.2fx %17.3f %12.2fx %19.2fx\n", row.Divisor, speedup, memory, versusQt,
                    banding);
        if (row.Divisor == 4) {
            const bool met = speedup >= 4 && memory <= 0.25 && versusQt >= 1.0;
            std::printf("        divisor 4 targets (>= 4x faster, <= 1/4 memory, not slower "
                        "than Qt), grain %d, %s: %s\n",
                        grain, restartRows > 0 ? "restart markers" : "no restart markers",
                        met ? "met" : "NOT met");
            targetsMet = targetsMet && met;
        }
    }
    std::printf("\n");
    if (work.Kept())
        std::printf("kept %s\n\n", work.Path().c_str());
    return targetsMet;
}

} // namespace

int main(int argc, char** argv) {
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    Arguments a;
    if (!ParseArguments(argc, argv, a)) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    QCoreApplication app(argc, argv); // Qt finds its image plugins through it

    // A grainy photo (as a camera's sensor leaves it) and a smooth one: the
    // entropy-coded data, which every decoder reads in full at any scale, sets
    // a floor under the time.
    const std::vector<int> grains =
        a.Grain >= 0 ? std::vector<int>{a.Grain} : std::vector<int>{12, 3};
    const std::vector<int> restarts =
        a.RestartRows >= 0 ? std::vector<int>{a.RestartRows} : std::vector<int>{1, 0};
    bool met = true;
    for (int g : grains)
        for (int r : restarts)
            met = RunPhoto(a, g, r) && met;
    return met ? 0 : 1;
}
