// Times the thumbnails of a folder of large photos against vipsthumbnail and
// ImageMagick's convert -thumbnail, all on the same number of cores, and shows
// the peak memory of each. With --web-copies, web copies of that longer edge
// are made in the same run as the thumbnails, against vipsthumbnail making
// the same two sizes (each of its processes makes both for its share of the
// photos: from the photos each time, and the thumbnails from its web copies).
//
//     bench-thumbnails [--pictures N] [--size N] [--threads N] [--rounds N]
//                      [--web-copies N] [--no-magick] [--keep]
//
// The photos (6000 x 4000 pixels, baseline JPEG, every fifth one stored turned
// with an EXIF orientation) are made in a fresh folder under TMPDIR, which is
// removed at the end unless --keep is given. The peers run as one process per
// core, each working through its share of the photos one after the other (the
// way they are fastest, since each decodes one picture on one core); their
// peak memory is the sum of the largest process of each core.

#include "BenchSupport.h"
#include "GalleryPictureDecoder.h"
#include "PictureFixtures.h"
#include "Processors.h"
#include "ThumbnailRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct Arguments {
    int Pictures = 200;
    int Size = 160;
    int Threads = 0;
    int Rounds = 3;
    int WebCopySize = 0; // 0: thumbnails only
    bool Magick = true;
    bool Keep = false;
};

struct Measure {
    double Seconds = 0;
    long PeakKilobytes = 0;
    bool Ok = false;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string PictureName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "photo%04d.jpg", i);
    return name;
}

// A photo-like picture: soft gradients, waves of several lengths and sensor
// noise, so the file is as costly to decode as a camera's (several megabytes).
// Turned ones say "turn clockwise to view" in their EXIF orientation.
void WritePhoto(const fs::path& path, int seed, bool turned) {
    std::vector<float> across(kWidth * 3), down(kHeight * 3);
    for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c)
            across[x * 3 + c] = 60.0f * std::sin(x * (0.0011f + 0.0003f * c) + seed) +
                                25.0f * std::sin(x * 0.031f * (c + 1) + seed * 0.7f);
    for (int y = 0; y < kHeight; ++y)
        for (int c = 0; c < 3; ++c)
            down[y * 3 + c] = 110.0f + 50.0f * std::cos(y * (0.0009f + 0.0002f * c) + seed) +
                              20.0f * std::sin(y * 0.023f * (c + 2));
    unsigned state = 2463534242u + static_cast<unsigned>(seed) * 7919u;
    ardok::test::JpegOptions options;
    options.Quality = 90;
    options.ExifOrientation = turned ? 6 : 0;
    ardok::test::WriteJpeg(
        path.string(), kWidth, kHeight,
        [&](int y, std::uint8_t* row) {
            for (int i = 0; i < kWidth * 3; ++i) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                const float noise = static_cast<float>(state & 15) - 7.5f;
                const float v = across[i] + down[y * 3 + i % 3] + noise;
                row[i] = static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, v)));
            }
        },
        options);
}

void MakePhotos(const fs::path& folder, int count, int threads) {
    fs::create_directories(folder);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = t; i < count; i += threads)
                WritePhoto(folder / PictureName(i), i, i % 5 == 4);
        });
    for (auto& worker : workers)
        worker.join();
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        if (access((rest.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Starts one child per command line; returns when all have ended.
// PeakKilobytes is the sum of the children's largest resident sizes.
Measure RunChildren(const std::vector<std::vector<std::string>>& commands,
                    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    Measure measure;
    const auto start = Clock::now();
    std::vector<pid_t> children;
    std::fflush(nullptr); // or the children would write out what is buffered again
    for (const auto& command : commands) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (const auto& [name, value] : environment)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (const auto& word : command)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            if (std::freopen("/dev/null", "w", stdout) == nullptr)
                _exit(127);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        if (pid < 0)
            throw std::runtime_error("fork failed");
        children.push_back(pid);
    }
    measure.Ok = true;
    for (pid_t pid : children) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            measure.Ok = false;
        measure.PeakKilobytes += usage.ru_maxrss;
    }
    measure.Seconds = SecondsSince(start);
    return measure;
}

std::vector<std::string> Shares(const std::vector<std::string>& files, int share, int shares) {
    std::vector<std::string> mine;
    for (std::size_t i = static_cast<std::size_t>(share); i < files.size();
         i += static_cast<std::size_t>(shares))
        mine.push_back(files[i]);
    return mine;
}

// Our run, in a process of its own so its peak memory is its own.
Measure RunOurs(const std::string& self, const fs::path& folder, const Arguments& a) {
    return RunChildren(
        {{self, "--run-ours", folder.string(), std::to_string(a.Size), std::to_string(a.Threads),
          std::to_string(a.Pictures), std::to_string(a.WebCopySize)}});
}

int OursInThisProcess(char** argv) {
    ardok::ThumbnailRequest request;
    request.Folder = argv[2];
    request.Size = std::atoi(argv[3]);
    request.Threads = std::atoi(argv[4]);
    const int count = std::atoi(argv[5]);
    request.WebCopySize = std::atoi(argv[6]);
    for (int i = 0; i < count; ++i)
        request.Pictures.push_back(PictureName(i));
    const ardok::GalleryPictureDecoder decoder;
    int failed = 0;
    for (const auto& copies : ardok::MakePictureCopies(request, decoder)) {
        for (const ardok::ThumbnailResult* result : {&copies.Thumbnail, &copies.WebCopy}) {
            if (!result->Ready && (result == &copies.Thumbnail || request.WebCopySize > 0)) {
                std::cerr << result->Error << "\n";
                ++failed;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}

std::string VipsOutput(const fs::path& folder) {
    return (folder / "%s.jpg[Q=85,optimize_coding]").string();
}

// One process per core. With web copies each makes both sizes for its share,
// one vipsthumbnail after the other: the thumbnails from the photos again, or
// (chained) from the web copies it has just made.
Measure RunVips(const fs::path& folder, const fs::path& out, const Arguments& a,
                const std::vector<std::string>& files, bool chained = false) {
    fs::remove_all(out);
    fs::create_directories(out / "web");
    fs::create_directories(out / "thumbs");
    std::vector<std::vector<std::string>> commands;
    for (int t = 0; t < a.Threads; ++t) {
        const std::vector<std::string> share = Shares(files, t, a.Threads);
        if (share.empty())
            continue;
        if (a.WebCopySize == 0) {
            std::vector<std::string> command = {"vipsthumbnail", "--size", std::to_string(a.Size),
                                                "--output", VipsOutput(out)};
            for (const auto& name : share)
                command.push_back((folder / name).string());
            commands.push_back(command);
            continue;
        }
        std::string web = "vipsthumbnail --size " + std::to_string(a.WebCopySize) + " --output '" +
                          VipsOutput(out / "web") + "'";
        std::string thumbs = "vipsthumbnail --size " + std::to_string(a.Size) + " --output '" +
                             VipsOutput(out / "thumbs") + "'";
        for (const auto& name : share) {
            web += " '" + (folder / name).string() + "'";
            const fs::path source =
                chained ? out / "web" / (fs::path(name).stem().string() + ".jpg") : folder / name;
            thumbs += " '" + source.string() + "'";
        }
        commands.push_back({"sh", "-c", "set -e; " + web + "; " + thumbs});
    }
    return RunChildren(commands, {{"VIPS_CONCURRENCY", "1"}});
}

Measure RunMagick(const fs::path& folder, const fs::path& out, const Arguments& a,
                  const std::vector<std::string>& files) {
    fs::remove_all(out);
    fs::create_directories(out);
    std::vector<std::vector<std::string>> commands;
    const std::string geometry = std::to_string(a.Size) + "x" + std::to_string(a.Size);
    for (int t = 0; t < a.Threads; ++t) {
        // One convert per photo, one core's photos one after the other.
        std::string script = "set -e";
        for (const auto& name : Shares(files, t, a.Threads))
            script += "; convert '" + (folder / name).string() + "' -thumbnail " + geometry +
                      " -quality 85 '" + (out / name).string() + "'";
        commands.push_back({"sh", "-c", script});
    }
    return RunChildren(commands, {{"MAGICK_THREAD_LIMIT", "1"}, {"OMP_NUM_THREADS", "1"}});
}

std::size_t CountFiles(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         ++it)
        ++count;
    return count;
}

void Print(const std::string& what, const Measure& m, double reference) {
    std::cout << std::left << std::setw(34) << what << std::right << std::fixed
              << std::setprecision(3) << std::setw(9) << m.Seconds << " s" << std::setw(10)
              << m.PeakKilobytes / 1024 << " MiB";
    if (reference > 0)
        std::cout << std::setprecision(2) << std::setw(9) << m.Seconds / reference << " x ours";
    if (!m.Ok)
        std::cout << "  (FAILED)";
    std::cout << "\n";
}

constexpr const char* kHelp =
    "usage: bench-thumbnails [--pictures N] [--size N] [--threads N] [--rounds N]\n"
    "                        [--web-copies N] [--no-magick] [--keep]\n"
    "\n"
    "Times the thumbnails of N photos of 6000 x 4000 (200) of --size pixels (160)\n"
    "against vipsthumbnail and ImageMagick's convert -thumbnail on --threads cores\n"
    "(all the process may use), best of --rounds (3), with each one's peak memory;\n"
    "with --web-copies, web copies of N pixels in the same run, against\n"
    "vipsthumbnail making both sizes, and a second run over the unchanged folder;\n"
    "the peers come with scripts/ensure-deps.sh --bench. Works in a fresh folder\n"
    "under TMPDIR, removed at the end (also when interrupted) unless --keep is given.\n";

bool ParseArguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto number = [&](int& target, int low) {
            if (i + 1 >= argc)
                return false;
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < low || value > 100000)
                return false;
            target = static_cast<int>(value);
            return true;
        };
        bool ok = true;
        if (word == "--pictures")
            ok = number(a.Pictures, 1);
        else if (word == "--size")
            ok = number(a.Size, 1);
        else if (word == "--threads")
            ok = number(a.Threads, 1);
        else if (word == "--rounds")
            ok = number(a.Rounds, 1);
        else if (word == "--web-copies")
            ok = number(a.WebCopySize, 1);
        else if (word == "--no-magick")
            a.Magick = false;
        else if (word == "--keep")
            a.Keep = true;
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], "--run-ours") == 0)
        return OursInThisProcess(argv);
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    Arguments a;
    if (!ParseArguments(argc, argv, a)) {
        std::cerr << kHelp;
        return 2;
    }
    if (a.Threads == 0)
        a.Threads = ardok::UsableProcessorCount();
    const std::string self = fs::canonical("/proc/self/exe").string();

    const ardok::bench::WorkFolder scratch("bench-thumbnails", a.Keep);
    if (scratch.Path().empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = scratch.Path();
    const fs::path photos = work / "photos";
    int status = 0;
    try {
        std::cout << "Making " << a.Pictures << " photos of " << kWidth << " x " << kHeight
                  << " pixels in " << photos << " ..." << std::flush;
        const auto made = Clock::now();
        MakePhotos(photos, a.Pictures, a.Threads);
        std::uintmax_t bytes = 0;
        std::vector<std::string> files;
        for (int i = 0; i < a.Pictures; ++i) {
            files.push_back(PictureName(i));
            bytes += fs::file_size(photos / files.back());
        }
        std::cout << " " << std::setprecision(1) << std::fixed << SecondsSince(made) << " s, "
                  << bytes / a.Pictures / 1024 << " KiB each\n";
        const bool web = a.WebCopySize > 0;
        if (web)
            std::cout << "Web copies of " << a.WebCopySize << " and thumbnails of " << a.Size
                      << " pixels in one run";
        else
            std::cout << "Thumbnails of " << a.Size << " pixels";
        std::cout << " on " << a.Threads << " cores, best of " << a.Rounds << " rounds:\n";

        Measure ours, second, vips, chained, magick;
        const bool haveVips = OnPath("vipsthumbnail");
        for (int round = 0; round < a.Rounds; ++round) {
            fs::remove_all(photos / "thumbs");
            fs::remove_all(photos / "web");
            const Measure first = RunOurs(self, photos, a);
            const Measure again = RunOurs(self, photos, a);
            if (round == 0 || first.Seconds < ours.Seconds)
                ours = first;
            if (round == 0 || again.Seconds < second.Seconds)
                second = again;
            if (haveVips) {
                const Measure peer = RunVips(photos, work / "vips", a, files);
                if (round == 0 || peer.Seconds < vips.Seconds)
                    vips = peer;
                if (web) {
                    const Measure peerChained = RunVips(photos, work / "vips", a, files, true);
                    if (round == 0 || peerChained.Seconds < chained.Seconds)
                        chained = peerChained;
                }
            }
        }
        const double quickTarget = web ? 2 : 5;
        Print("ardok-folimar, first run", ours, 0);
        std::cout << "ardok-folimar, unchanged folder  " << std::setprecision(3) << std::setw(9)
                  << second.Seconds << " s" << std::setw(10) << second.PeakKilobytes / 1024
                  << " MiB" << std::setprecision(1) << std::setw(9)
                  << 100.0 * second.Seconds / ours.Seconds << " % of the first (target < "
                  << quickTarget << " %)" << (second.Ok ? "" : "  (FAILED)") << "\n";
        if (haveVips) {
            Print(web ? "vipsthumbnail, both from photos" : "vipsthumbnail", vips, ours.Seconds);
            if (web)
                Print("vipsthumbnail, thumbs from web", chained, ours.Seconds);
            const fs::path written = web ? work / "vips" / "web" : work / "vips";
            if (CountFiles(written) < files.size())
                std::cout << "  vipsthumbnail wrote " << CountFiles(written) << " files\n";
        } else {
            std::cout << "vipsthumbnail: not installed (scripts/ensure-deps.sh --bench)\n";
        }
        if (a.Magick && !web && OnPath("convert")) {
            magick = RunMagick(photos, work / "magick", a, files);
            Print("convert -thumbnail (one round)", magick, ours.Seconds);
        } else if (a.Magick && !web) {
            std::cout << "convert: not installed (scripts/ensure-deps.sh --bench)\n";
        }
        if (haveVips) {
            // The peer at its best: the faster of its two ways, and its memory then.
            const Measure& peer = web && chained.Seconds < vips.Seconds ? chained : vips;
            const bool faster = ours.Seconds <= peer.Seconds;
            const bool leaner = web ? 3 * ours.PeakKilobytes <= peer.PeakKilobytes
                                    : ours.PeakKilobytes <= peer.PeakKilobytes;
            const bool quick = second.Seconds < quickTarget / 100 * ours.Seconds;
            std::cout << std::setprecision(2)
                      << "Ours against vipsthumbnail at its best: " << peer.Seconds / ours.Seconds
                      << " x faster, "
                      << static_cast<double>(peer.PeakKilobytes) / std::max(1L, ours.PeakKilobytes)
                      << " x less memory\n";
            std::cout << "Target (at least as fast as vipsthumbnail, "
                      << (web ? "a third of its memory" : "no more memory") << ", second run < "
                      << quickTarget << " %): " << (faster && leaner && quick ? "met" : "NOT met")
                      << "\n";
            status = faster && leaner && quick && ours.Ok && second.Ok ? 0 : 1;
        }
    } catch (const std::exception& failure) {
        std::cerr << "bench-thumbnails: " << failure.what() << "\n";
        status = 1;
    }
    if (a.Keep)
        std::cout << "Kept " << work << "\n";
    return status;
}
