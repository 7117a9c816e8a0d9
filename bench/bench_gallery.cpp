// Times a Create run over many pictures against writing the same bytes to the
// same number of files with plain stdio writes, and shows the run's memory.
// Then runs the program itself ("ardok-folimar create") as a whole process,
// writing a fresh gallery and replacing one, beside cp copying the same pages
// into an empty and into a full folder, and prints the ratios and the peak
// memory of runs of different sizes. Last, reads a settings file of many values.
//
//     bench-gallery [--pictures N] [--rounds N] [--keep]
//
// The work happens in a fresh folder under the temporary folder (TMPDIR), which is
// removed at the end unless --keep is given.

#include "BenchSupport.h"
#include "CreateRun.h"
#include "LanguageTexts.h"
#include "PageNaming.h"
#include "SettingsAccess.h"
#include "SettingsFile.h"
#include "SettingsTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The run the memory of a big one is compared with: 2000 pages, or a tenth of
// a run asked for smaller than that.
int SmallRun(int count) {
    return count > 2000 ? 2000 : std::max(1, count / 10);
}

class SilentReporter : public ardok::CreateReporter {
public:
    void ShowError(const std::string&) override { ++Errors; }
    void ShowFailure(const std::string&) override { ++Errors; }
    void ProgressStart(int) override {}
    void ProgressAdvance() override {}
    void ProgressHide() override {}
    void GalleryWritten(const std::string&) override {}
    void ShowFinished() override {}
    int Errors = 0;
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Names short enough to stay inside the string, so the list itself stays small.
std::string PictureName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%06d.jpg", i);
    return name;
}

bool WriteBytes(const fs::path& file, const std::string& bytes, bool sync) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (sync) {
        ok = std::fflush(out) == 0 && fsync(fileno(out)) == 0 && ok;
    }
    return std::fclose(out) == 0 && ok;
}

// Small files of varying size; their content does not matter to the pages.
std::vector<ardok::GalleryEntry> MakePictures(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<ardok::GalleryEntry> entries;
    entries.reserve(count);
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
        bytes.assign(1024 + (i * 7919) % 4096, static_cast<char>(i));
        entries.push_back({PictureName(i), true});
        if (!WriteBytes(folder / entries.back().Name, bytes, false)) {
            throw std::runtime_error("cannot write the pictures into " + folder.string());
        }
    }
    return entries;
}

ardok::GallerySettings Settings(const fs::path& folder, const ardok::LanguageTexts& texts) {
    ardok::GallerySettings settings;
    settings.Folder = folder.string();
    settings.BaseName = texts[ardok::text::kDefaultBaseName];
    settings.Title = texts[ardok::text::kDefaultTitle];
    settings.HomePageAddress = ardok::setting::HomePageAddress.Default;
    ardok::ApplyPageTexts(settings, texts);
    return settings;
}

long CurrentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notes the resident size after the first and after the last picture page.
class MeasuringReporter : public SilentReporter {
public:
    void ProgressStart(int maximum) override { maximum_ = maximum; }
    void ProgressAdvance() override {
        ++position_;
        if (position_ == 1) {
            AfterFirstPage = CurrentKilobytes();
        }
        if (position_ == maximum_) {
            AfterLastPage = CurrentKilobytes();
        }
    }
    long AfterFirstPage = 0;
    long AfterLastPage = 0;

private:
    int maximum_ = 0;
    int position_ = 0;
};

bool RunGallery(const fs::path& folder, const std::vector<ardok::GalleryEntry>& entries,
                SilentReporter& reporter) {
    ardok::LanguageTexts texts;
    ardok::LoadLanguageTexts(texts, ardok::English);
    const ardok::CreateResult result =
        ardok::RunCreate(entries, Settings(folder, texts), texts, reporter);
    return result.FinishedDue() && reporter.Errors == 0;
}

struct MemoryRun {
    long Peak = -1; // the whole run, ru_maxrss
    long AfterFirstPage = -1;
    long AfterLastPage = -1;
};

// A whole run of count pages in a child process of its own, so runs of different
// sizes start from the same state and have peaks of their own.
MemoryRun ChildRun(const fs::path& folder, int count) {
    MemoryRun run;
    int channel[2];
    if (pipe(channel) != 0) {
        return run;
    }
    std::cout.flush();
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return run;
    }
    if (child == 0) {
        close(channel[0]);
        int code = 1;
        try {
            const auto entries = MakePictures(folder, count);
            MeasuringReporter reporter;
            if (RunGallery(folder, entries, reporter)) {
                const long sizes[2] = {reporter.AfterFirstPage, reporter.AfterLastPage};
                code = write(channel[1], sizes, sizeof sizes) == sizeof sizes ? 0 : 1;
            }
        } catch (const std::exception& error) {
            std::cerr << "bench-gallery: " << error.what() << "\n";
        }
        std::_Exit(code);
    }
    close(channel[1]);
    long sizes[2] = {-1, -1};
    const bool received = read(channel[0], sizes, sizeof sizes) == sizeof sizes;
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0 && received) {
        run.Peak = usage.ru_maxrss;
        run.AfterFirstPage = sizes[0];
        run.AfterLastPage = sizes[1];
    }
    return run;
}

std::string ReadBytes(const fs::path& file) {
    std::string bytes;
    if (FILE* in = std::fopen(file.c_str(), "rb")) {
        char buffer[8192];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            bytes.append(buffer, got);
        }
        std::fclose(in);
    }
    return bytes;
}

// The gallery's files as the run wrote them: every picture page and the index.
std::vector<std::pair<std::string, std::string>> ReadGallery(const fs::path& folder, int count) {
    ardok::LanguageTexts texts;
    ardok::LoadLanguageTexts(texts, ardok::English);
    std::vector<std::pair<std::string, std::string>> files;
    files.reserve(count + 1);
    for (int k = 1; k <= count; ++k) {
        const std::string name =
            ardok::PicturePageFileName(texts[ardok::text::kDefaultBaseName], k, count);
        files.emplace_back(name, ReadBytes(folder / name));
    }
    const std::string index = ardok::IndexPageFileName(texts[ardok::text::kDefaultBaseName]);
    files.emplace_back(index, ReadBytes(folder / index));
    return files;
}

// Into a folder that holds the same pictures, as the gallery folder does.
enum class PlainWrite { Direct, Synced, ViaRename };

double TimePlainWrites(const fs::path& folder, int count,
                       const std::vector<std::pair<std::string, std::string>>& files,
                       PlainWrite how) {
    MakePictures(folder, count);
    const fs::path temporary = folder / ".plain.tmp";
    const auto start = Clock::now();
    for (const auto& [name, bytes] : files) {
        const fs::path target = folder / name;
        const bool ok = how == PlainWrite::ViaRename
                            ? WriteBytes(temporary, bytes, false) &&
                                  std::rename(temporary.c_str(), target.c_str()) == 0
                            : WriteBytes(target, bytes, how == PlainWrite::Synced);
        if (!ok) {
            throw std::runtime_error("cannot write " + target.string());
        }
    }
    return Seconds(Clock::now() - start);
}

// A whole process, started afresh, with its output thrown away. Dirty pages are
// written back first, so that no run pays for the one before it.
ardok::bench::ProcessRun TimeProcess(const std::vector<std::string>& words) {
    ::sync();
    const ardok::bench::ProcessRun run = ardok::bench::RunProcess(words);
    if (run.Code != 0)
        throw std::runtime_error(words[0] + " failed");
    return run;
}

void RemovePages(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".html") {
            fs::remove(entry.path());
        }
    }
}

std::vector<std::string> CreateCommand(const fs::path& folder, const std::string& title) {
    return {ARDOK_PROGRAM, "create", "--quiet", "--title", title, folder.string()};
}

// The program against cp, both as whole processes, best of the rounds each.
void CompareWithCopy(const fs::path& root, int count, int rounds) {
    const fs::path gallery = root / "process-gallery";
    const fs::path pages = root / "process-pages";
    const fs::path copies = root / "process-copies";
    MakePictures(gallery, count);
    TimeProcess(CreateCommand(gallery, "Warm-up"));
    fs::create_directories(pages);
    for (const auto& entry : fs::directory_iterator(gallery)) {
        if (entry.path().extension() == ".html") {
            fs::copy_file(entry.path(), pages / entry.path().filename());
        }
    }

    double fresh = 0, replacing = 0, copyEmpty = 0, copyFull = 0;
    const auto best = [](double& kept, double seconds, int round) {
        kept = round == 0 ? seconds : std::min(kept, seconds);
    };
    for (int round = 0; round < rounds; ++round) {
        RemovePages(gallery);
        best(fresh, TimeProcess(CreateCommand(gallery, "Fresh " + std::to_string(round))).Seconds,
             round);
        // Every page changes: the title is on each of them.
        best(replacing,
             TimeProcess(CreateCommand(gallery, "Replaced " + std::to_string(round))).Seconds,
             round);
        fs::remove_all(copies);
        fs::create_directories(copies);
        const std::vector<std::string> copy = {"cp", "-R", (pages / ".").string(), copies.string()};
        best(copyEmpty, TimeProcess(copy).Seconds, round);
        best(copyFull, TimeProcess(copy).Seconds, round);
    }

    const auto verdict = [](double ratio, double target) {
        return ratio <= target ? "  (target <= " + std::to_string(target).substr(0, 3) + " met)"
                               : "  (target <= " + std::to_string(target).substr(0, 3) + " missed)";
    };
    std::cout << std::setprecision(3) << "\nwhole processes, " << count << " pages, best of "
              << rounds << " rounds:\n"
              << "  ardok-folimar create, fresh:      " << fresh << " s\n"
              << "  cp -R into an empty folder:       " << copyEmpty << " s\n"
              << "  ratio fresh / cp:                 " << fresh / copyEmpty
              << verdict(fresh / copyEmpty, 0.8) << "\n"
              << "  ardok-folimar create, replacing:  " << replacing << " s\n"
              << "  cp -R over the same pages:        " << copyFull << " s\n"
              << "  ratio replacing / cp:             " << replacing / copyFull
              << verdict(replacing / copyFull, 1.0) << "\n";

    // Peak memory of whole runs of different sizes: flat apart from the names.
    const fs::path small = root / "process-small";
    const int smallCount = SmallRun(count);
    MakePictures(small, smallCount);
    const long smallPeak = TimeProcess(CreateCommand(small, "Small")).PeakKilobytes;
    RemovePages(gallery);
    const long bigPeak = TimeProcess(CreateCommand(gallery, "Big")).PeakKilobytes;
    std::cout << "  peak memory, " << smallCount << " pages:        " << smallPeak << " KB\n"
              << "  peak memory, " << count << " pages:       " << bigPeak << " KB ("
              << std::showpos << (bigPeak - smallPeak) << std::noshowpos << " KB for "
              << (count - smallCount) << " more names and index cells)\n";
    for (const fs::path& folder : {gallery, pages, copies, small}) {
        fs::remove_all(folder);
    }
}

// Reading a settings file must take time in proportion to its values.
void ReadSettings(int small, int big) {
    const auto timeRead = [](int values) {
        std::string text = "; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\n";
        for (int i = 0; i < values; ++i) {
            text += "\"value" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n";
        }
        double bestSeconds = 0;
        for (int round = 0; round < 7; ++round) {
            const auto start = Clock::now();
            const auto file = ardok::settings_internal::SettingsFile::Parse(text);
            const double seconds = Seconds(Clock::now() - start);
            if (!file || file->Find("value0") == nullptr) {
                throw std::runtime_error("the settings file did not parse");
            }
            bestSeconds = round == 0 ? seconds : std::min(bestSeconds, seconds);
        }
        return bestSeconds;
    };
    const double smallSeconds = timeRead(small);
    const double bigSeconds = timeRead(big);
    std::cout << std::setprecision(4) << "\nsettings file read, " << small
              << " values: " << smallSeconds << " s; " << big << " values: " << bigSeconds
              << " s (ratio " << std::setprecision(1) << bigSeconds / smallSeconds << " for "
              << big / small << " times the values; linear is about " << big / small << ")\n";
}

// The window reads its values one at a time as it opens: from a settings file
// just under the 4 MiB limit that must cost about one parse of the file, not
// one parse a value.
void ReadStartupValues(const fs::path& root) {
    const fs::path config = root / "config";
    const fs::path folder = config / "Brenvale" / "Ardok Folimar";
    fs::create_directories(folder);
    std::string text = "; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\n";
    const std::string filler(8, 'x');
    // Each value line is well under the 64 KiB a value may have.
    for (int i = 0;
         text.size() + filler.size() + 32 < ardok::settings_internal::SettingsFile::kMaxFileBytes;
         ++i)
        text += "\"old" + std::to_string(i) + "\"=\"" + filler + "\"\n";
    {
        std::ofstream out(folder / "settings.reg", std::ios::binary);
        out << text;
    }
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    double parseSeconds = 0, readSeconds = 0;
    int reads = 0;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        if (!ardok::settings_internal::SettingsFile::Parse(text))
            throw std::runtime_error("the settings file did not parse");
        const double parse = Seconds(Clock::now() - start);

        // A file the store has not parsed yet, as at a start of the program.
        {
            std::ofstream out(folder / "settings.new", std::ios::binary);
            out << text;
        }
        fs::rename(folder / "settings.new", folder / "settings.reg");
        ardok::RegistrySettingsAccess settings;
        reads = 0;
        start = Clock::now();
        for (const ardok::setting::IntSetting* row : ardok::setting::kIntSettings) {
            row->Read(settings);
            ++reads;
        }
        for (const ardok::setting::TextSetting* row : ardok::setting::kTextSettings) {
            row->Read(settings);
            ++reads;
        }
        const double read = Seconds(Clock::now() - start);
        parseSeconds = round == 0 ? parse : std::min(parseSeconds, parse);
        readSeconds = round == 0 ? read : std::min(readSeconds, read);
    }
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    const double ratio = readSeconds / parseSeconds;
    std::cout << std::setprecision(4) << "\nsettings file of " << text.size() / 1024
              << " KiB: " << reads << " values read one at a time " << readSeconds
              << " s, one parse of the file " << parseSeconds << " s (ratio "
              << std::setprecision(2) << ratio
              << (ratio <= 1.5 ? ", target <= 1.5 met" : ", target <= 1.5 missed")
              << "; a parse a read would take " << std::setprecision(4) << reads * parseSeconds
              << " s)\n";
}

constexpr const char* kHelp =
    "usage: bench-gallery [--pictures N] [--rounds N] [--keep]\n"
    "\n"
    "Times a Create run over N small pictures (10000) against plain writes of the same\n"
    "bytes, then the program itself (ardok-folimar create) beside cp, fresh and\n"
    "replacing, best of --rounds (5); shows the runs' memory and the time to read a\n"
    "large settings file. Works in a fresh folder under TMPDIR, removed at the end\n"
    "(also when interrupted) unless --keep is given.\n";

struct Arguments {
    int Pictures = 10000;
    int Rounds = 5;
    bool Keep = false;
};

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--keep") {
            arguments.Keep = true;
        } else if (word == "--pictures" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 1 || value > 10000000) {
                return false;
            }
            arguments.Pictures = static_cast<int>(value);
        } else if (word == "--rounds" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 1 || value > 100) {
                return false;
            }
            arguments.Rounds = static_cast<int>(value);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        std::cerr << kHelp;
        return 2;
    }
    const int count = arguments.Pictures;

    const ardok::bench::WorkFolder work("ardok-bench", arguments.Keep);
    if (work.Path().empty()) {
        std::cerr << "bench-gallery: cannot make a folder under " << fs::temp_directory_path()
                  << "\n";
        return 1;
    }
    const fs::path root = work.Path();
    int code = 0;
    try {
        std::cout << std::fixed << std::setprecision(3);
        std::cout << "folder:                        " << root.string() << "\n";

        // Forked before this process holds anything, so both start alike.
        const int smallCount = SmallRun(count);
        const MemoryRun small = ChildRun(root / "memory-small", smallCount);
        const MemoryRun big = ChildRun(root / "memory-big", count);
        fs::remove_all(root / "memory-small");
        fs::remove_all(root / "memory-big");

        // The best of several rounds of each, taken in turns, so that a busy
        // moment of the machine does not decide the ratio.
        double runSeconds = 0;
        double plainSeconds = 0;
        long runPeak = 0;
        const fs::path gallery = root / "gallery";
        for (int round = 0; round < arguments.Rounds; ++round) {
            fs::remove_all(gallery);
            const std::vector<ardok::GalleryEntry> entries = MakePictures(gallery, count);
            SilentReporter reporter;
            const auto start = Clock::now();
            const bool written = RunGallery(gallery, entries, reporter);
            const double seconds = Seconds(Clock::now() - start);
            if (round == 0) { // later rounds follow the read-back pages of earlier ones
                runPeak = PeakKilobytes();
            }
            if (!written) {
                throw std::runtime_error("the gallery run reported a failure");
            }
            const auto pages = ReadGallery(gallery, count);
            const double plain = TimePlainWrites(root / "plain", count, pages, PlainWrite::Direct);
            fs::remove_all(root / "plain");
            if (round == 0 || seconds < runSeconds) {
                runSeconds = seconds;
            }
            if (round == 0 || plain < plainSeconds) {
                plainSeconds = plain;
            }
        }

        const auto files = ReadGallery(gallery, count);
        std::size_t totalBytes = 0;
        for (const auto& file : files) {
            totalBytes += file.second.size();
        }
        const double renamedSeconds =
            TimePlainWrites(root / "plain-rename", count, files, PlainWrite::ViaRename);
        const double syncedSeconds =
            TimePlainWrites(root / "plain-fsync", count, files, PlainWrite::Synced);
        const double ratio = runSeconds / plainSeconds;

        std::cout << "pictures:                      " << count << " (best of " << arguments.Rounds
                  << " rounds)\n"
                  << "files written:                 " << files.size() << " ("
                  << std::setprecision(1) << totalBytes / 1048576.0 << " MB)\n"
                  << std::setprecision(3) << "gallery run (RunCreate):       " << runSeconds
                  << " s\n"
                  << "plain writes (fopen/fwrite):   " << plainSeconds << " s\n"
                  << "ratio run / plain:             " << ratio
                  << (ratio <= 1.5 ? "  (target <= 1.5 met)" : "  (target <= 1.5 missed)") << "\n"
                  << "for reference, the same plain writes\n"
                  << "  to a temporary name + rename: " << renamedSeconds
                  << " s  (run / this: " << runSeconds / renamedSeconds << ")\n"
                  << "  each followed by fsync:       " << syncedSeconds
                  << " s  (run / this: " << runSeconds / syncedSeconds << ")\n"
                  << "peak memory of the run:        " << runPeak << " KB (ru_maxrss)\n";
        for (const auto& [pages, run] : {std::pair{smallCount, small}, std::pair{count, big}}) {
            std::cout << "run of " << pages << " pages: peak " << run.Peak << " KB; resident "
                      << run.AfterFirstPage << " KB after page 1, " << run.AfterLastPage
                      << " KB after page " << pages << "\n";
        }
        std::cout << "peak growth from " << smallCount << " to " << count
                  << " pages: " << (big.Peak - small.Peak)
                  << " KB (the index page and the picture list hold N entries)\n"
                  << "resident growth from page 1 to page " << count << ": "
                  << (big.AfterLastPage - big.AfterFirstPage) << " KB\n";
        if (small.Peak < 0 || big.Peak < 0) {
            std::cerr << "bench-gallery: a memory run failed\n";
            code = 1;
        }
        fs::remove_all(root / "gallery");
        fs::remove_all(root / "plain-rename");
        fs::remove_all(root / "plain-fsync");
        CompareWithCopy(root, count, arguments.Rounds);
        ReadSettings(2000, 20000);
        ReadStartupValues(root);
    } catch (const std::exception& error) {
        std::cerr << "bench-gallery: " << error.what() << "\n";
        code = 1;
    }
    if (arguments.Keep) {
        std::cout << "kept:                          " << root.string() << "\n";
    }
    return code;
}
