// Decoding a big JPEG for a preview: the full picture decoded and then scaled,
// libjpeg's DCT scaling (what the preview window does) and Qt's own reader with
// setScaledSize, at the divisors 1, 2, 4 and 8. Prints the time (best of the
// rounds) and the peak memory of each, measured in a child process of its own,
// and the ratios the preview relies on.
//
//     bench-preview-decode [--width N] [--height N] [--rounds N] [--grain N]
//                          [--restart-rows N] [--keep]
//
// The benchmark makes its own photo-like JPEGs in a fresh folder under TMPDIR:
// a grainy and a smooth one, each with a restart marker every MCU row (as
// many cameras write them: bands start on the markers) and without any (the
// decoder finds where rows start by decoding ahead on several threads). The
// full decode is always one thread.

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

int IntArg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// Makes one photo and measures the three ways of decoding it; true when the
// divisor-4 targets are met.
bool RunPhoto(int width, int height, int grain, int restartRows, int rounds, bool keep) {
    std::string pattern = (fs::temp_directory_path() / "ardok-bench-preview-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return false;
    }
    const fs::path folder = pattern;
    const fs::path photo = folder / "photo.jpg";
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

    std::printf("%-7s %-24s %9s %10s %14s\n", "divisor", "method", "ms", "peak MB", "size");
    bool targetsMet = true;
    for (int divisor : {1, 2, 4, 8}) {
        const QSize target(width / divisor, height / divisor);
        QSize sizes[3];
        const Measure full = InChild(rounds, [&] {
            // libjpeg on one thread, as the full size costs without banding.
            auto decoded = ardok::JpegDecoder({}, ardok::JpegThreading{1}).DecodeFile(photo, {});
            if (!decoded)
                return false;
            const QImage image = ardok::ToQImage(std::move(*decoded));
            QImage scaled = divisor == 1 ? image
                                         : image.scaled(target, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation);
            sizes[0] = scaled.size();
            return !scaled.isNull();
        });
        const Measure dct = InChild(rounds, [&] {
            auto picture = ardok::PictureLoader().Load(path, target);
            if (picture)
                sizes[1] = picture->Image.size();
            return picture.has_value();
        });
        const Measure qt = InChild(rounds, [&] {
            QImageReader reader(path);
            reader.setScaledSize(target);
            QImage image = reader.read();
            sizes[2] = image.size();
            return !image.isNull();
        });
        const char* names[] = {"full decode + scale", "DCT-scaled (preview)",
                               "QImageReader scaled"};
        const Measure* all[] = {&full, &dct, &qt};
        for (int i = 0; i < 3; ++i) {
            if (!all[i]->Ok) {
                std::printf("%-7d %-24s   failed\n", divisor, names[i]);
                targetsMet = false;
                continue;
            }
            // Sizes are measured in the child; show the target instead.
            std::printf("%-7d %-24s %9.1f %10.1f %8dx%-5d\n", divisor, names[i],
                        all[i]->Seconds * 1000, (all[i]->PeakKb - idle.PeakKb) / 1024.0,
                        target.width(), target.height());
        }
        if (full.Ok && dct.Ok && qt.Ok) {
            const double speedup = full.Seconds / dct.Seconds;
            const double memory =
                double(dct.PeakKb - idle.PeakKb) / double(full.PeakKb - idle.PeakKb);
            const double versusQt = qt.Seconds / dct.Seconds;
            std::printf("        ratios: full/DCT time %.2fx, DCT/full peak memory %.3f, "
                        "Qt/DCT time %.2fx\n\n",
                        speedup, memory, versusQt);
            if (divisor == 4) {
                const bool met = speedup >= 4 && memory <= 0.25 && versusQt >= 1.0;
                std::printf("        divisor 4 targets (>= 4x faster, <= 1/4 memory, not slower "
                            "than Qt), grain %d, %s: %s\n\n",
                            grain, restartRows > 0 ? "restart markers" : "no restart markers",
                            met ? "met" : "NOT met");
                targetsMet = targetsMet && met;
            }
        }
    }
    if (!keep)
        fs::remove_all(folder);
    else
        std::printf("kept %s\n", folder.c_str());
    return targetsMet;
}

} // namespace

int main(int argc, char** argv) {
    const int width = IntArg(argc, argv, "--width", 6000);
    const int height = IntArg(argc, argv, "--height", 4000);
    const int rounds = std::max(1, IntArg(argc, argv, "--rounds", 3));
    // Per-pixel noise, like a sensor's: more noise, more entropy-coded data,
    // which every decoder must read whatever the scale.
    const int grain = IntArg(argc, argv, "--grain", -1); // -1: both pictures
    // -1: with a restart marker every MCU row and without any.
    const int restartRows = IntArg(argc, argv, "--restart-rows", -1);
    bool keep = false;
    for (int i = 1; i < argc; ++i)
        keep = keep || std::strcmp(argv[i], "--keep") == 0;
    QCoreApplication app(argc, argv); // Qt finds its image plugins through it

    // A grainy photo (as a camera's sensor leaves it) and a smooth one: the
    // entropy-coded data, which every decoder reads in full at any scale, sets
    // a floor under the time.
    std::vector<int> grains;
    if (grain >= 0)
        grains.push_back(grain);
    else
        grains = {12, 3};
    std::vector<int> restarts;
    if (restartRows >= 0)
        restarts.push_back(restartRows);
    else
        restarts = {1, 0};
    bool met = true;
    for (int g : grains)
        for (int r : restarts)
            met = RunPhoto(width, height, g, r, rounds, keep) && met;
    return met ? 0 : 1;
}
