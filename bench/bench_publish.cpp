// Publishes a gallery to a loopback FTP server (pyftpdlib) with our program
// ("ardok-folimar publish") and with its peers, whole processes timed:
//   the first, full publish against lftp's mirror -R --parallel=4 and against
//   our own single-connection upload;
//   after 10 pictures changed (and every page written again, as Create does),
//   the re-publish against lftp's mirror -R --only-newer --parallel=4 and
//   rclone sync, counting the server's STORs of each;
//   many small files on 4 connections against our single-connection upload,
//   on pyftpdlib and (as root) on vsftpd. pyftpdlib serves every session on
//   one thread, so more connections gain little there; vsftpd forks a process
//   per session, as real hosts do.
//
//     bench-publish [--pictures N] [--small N]
//
// Everything happens under a fresh folder in the temporary folder (TMPDIR),
// removed at the end, also when the benchmark is interrupted.

#include "BenchProcesses.h"
#include "BenchSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ardok::bench::Run;
using ardok::bench::RunTimed;
using ardok::bench::Server;

constexpr const char* kHelp =
    "usage: bench-publish [--pictures N] [--small N]\n"
    "\n"
    "Publishes a gallery of N pictures (1000) with thumbnails and pages to pyftpdlib on\n"
    "loopback: the full publish against lftp mirror -R --parallel=4 and our\n"
    "single-connection upload; after 10 pictures changed and every page written\n"
    "again, the re-publish against lftp mirror -R --only-newer --parallel=4 and\n"
    "rclone sync, with the server's STORs counted; N files of 10 KB (2000) on 4\n"
    "connections against one, on pyftpdlib and, as root, also on vsftpd. Prints the times and the ratios to their targets; exit\n"
    "1 when one is missed. The peers come with scripts/ensure-deps.sh --bench; a peer\n"
    "that is not installed is left out. Works in a fresh folder under TMPDIR.\n";

constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pw";

void WriteBytes(const fs::path& path, std::size_t size, std::mt19937_64& random) {
    fs::create_directories(path.parent_path());
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Numbered(const char* pattern, int i) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, i);
    return name;
}

std::string Page(int i, int count, int version) {
    std::string text = "<HTML><BODY><IMG SRC=\"" + Numbered("p%04d.jpg", i) + "\">";
    if (i > 1)
        text += "<A HREF=\"" + Numbered("trip%d.html", i - 1) + "\">previous</A>";
    text += "<A HREF=\"trip.html\">index</A>";
    if (i < count)
        text += "<A HREF=\"" + Numbered("trip%d.html", i + 1) + "\">next</A>";
    return text + "<!-- " + std::to_string(version) + " --></BODY></HTML>";
}

// A gallery as Create writes it: pictures, their thumbnails, a page each, the index.
void MakeGallery(const fs::path& folder, int count) {
    std::mt19937_64 random(42);
    std::string index = "<HTML><BODY>";
    for (int i = 1; i <= count; ++i) {
        WriteBytes(folder / Numbered("p%04d.jpg", i), 60 * 1000 + i % 1000, random);
        WriteBytes(folder / "thumbs" / Numbered("p%04d.jpg.jpg", i), 4000 + i % 100, random);
        WriteText(folder / Numbered("trip%d.html", i), Page(i, count, 0));
        index += "<A HREF=\"" + Numbered("trip%d.html", i) + "\"><IMG SRC=\"thumbs/" +
                 Numbered("p%04d.jpg.jpg", i) + "\"></A>";
    }
    WriteText(folder / "trip.html", index + "</BODY></HTML>");
}

// Ten pictures replaced, their thumbnails and pages with them, the index
// changed; every other page written again with the same bytes.
void ChangeTen(const fs::path& folder, int count) {
    std::mt19937_64 random(7);
    for (int i = 1; i <= count; ++i) {
        const bool changed = i % (count / 10 > 0 ? count / 10 : 1) == 0;
        if (changed) {
            WriteBytes(folder / Numbered("p%04d.jpg", i), 61 * 1000, random);
            WriteBytes(folder / "thumbs" / Numbered("p%04d.jpg.jpg", i), 4200, random);
        }
        WriteText(folder / Numbered("trip%d.html", i), Page(i, count, changed ? 1 : 0));
    }
    std::ofstream(folder / "trip.html", std::ios::app) << "<!-- changed -->";
}

bool Installed(const std::string& program) {
    return RunTimed({"sh", "-c", "command -v " + program}, {}).Ok;
}

// The server's uploads of files since the last call, from its command log:
// pyftpdlib's starts each line with the command, vsftpd's quotes it.
class StorCount {
public:
    explicit StorCount(fs::path log, bool quoted = false)
        : log_(std::move(log)), quoted_(quoted) {}
    int Since() {
        std::ifstream in(log_);
        std::string line;
        int lines = 0, stores = 0;
        while (std::getline(in, line)) {
            if (++lines <= seen_)
                continue;
            // The record a publish writes last is no file of the gallery.
            if (line.find(".ardok-published") != std::string::npos)
                continue;
            if (quoted_)
                stores += line.find("\"STOR ") != std::string::npos ||
                          line.find("\"APPE ") != std::string::npos;
            else
                stores += line.rfind("STOR ", 0) == 0 || line.rfind("APPE ", 0) == 0;
        }
        seen_ = lines;
        return stores;
    }

private:
    fs::path log_;
    bool quoted_ = false;
    int seen_ = 0;
};

struct Target {
    std::string What;
    double Ours = 0, Peer = 0, Factor = 1;
    bool Known = false;
};

void Line(const std::string& name, const Run& run, int stores) {
    std::cout << "  " << std::left << std::setw(34) << name << std::right;
    if (!run.Ok)
        std::cout << "  failed\n";
    else
        std::cout << std::setw(9) << run.Seconds << " s   " << stores << " STOR\n";
    std::cout << std::flush;
}

} // namespace

int main(int argc, char** argv) {
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    int pictures = 1000, small = 2000;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        char* end = nullptr;
        const long number = value ? std::strtol(value, &end, 10) : -1;
        const bool count = value && *end == '\0' && number >= 1 && number <= 100000;
        if (option == "--pictures" && count)
            pictures = static_cast<int>(number);
        else if (option == "--small" && count)
            small = static_cast<int>(number);
        else
            return std::cerr << kHelp, 2;
    }
    const ardok::bench::WorkFolder scratch("ardok-bench-publish", false);
    if (scratch.Path().empty())
        return std::perror("mkdtemp"), 1;
    const fs::path work = scratch.Path();
    const fs::path gallery = work / "trip", serverRoot = work / "root", log = work / "commands.log";
    fs::create_directories(serverRoot);
    std::cout << "Making a gallery of " << pictures << " pictures...\n" << std::flush;
    MakeGallery(gallery, pictures);
    std::cout << std::fixed << std::setprecision(3);

    int status = 0;
    try {
        Server server({ARDOK_SERVERS_DIR "/local_ftp_server.py", serverRoot.string(), kUser,
                       kPassword, "--log", log.string()});
        const std::string port = std::to_string(server.Port());
        const std::string host = "127.0.0.1:" + port;
        const std::vector<std::string> password = {std::string("ARDOK_FOLIMAR_PASSWORD=") +
                                                   kPassword};
        const auto ours = [&](const std::string& command, const std::string& folder,
                              const std::string& into, const std::vector<std::string>& more) {
            std::vector<std::string> words = {ARDOK_PROGRAM, command,  "--host", host, "--user",
                                              kUser,         "--passive", "--cwd", into};
            words.insert(words.end(), more.begin(), more.end());
            words.push_back(folder);
            return RunTimed(words, password);
        };
        const auto lftp = [&](const std::string& mirror, const std::string& into) {
            return RunTimed({"lftp", "-e",
                             "set net:max-retries 1; set ftp:passive-mode on; mkdir -p " + into +
                                 "; " + mirror + " " + gallery.string() + " " + into + "/trip; bye",
                             "-u", std::string(kUser) + "," + kPassword, "ftp://" + host},
                            {});
        };
        std::string obscured;
        const bool haveLftp = Installed("lftp"), haveRclone = Installed("rclone");
        if (haveRclone) {
            const fs::path file = work / "obscured";
            RunTimed({"sh", "-c", std::string("rclone obscure ") + kPassword + " > " + file.string()},
                     {});
            std::getline(std::ifstream(file), obscured);
        }
        const auto rclone = [&](const std::string& into) {
            // It cannot make the folder it syncs into on pyftpdlib, which
            // answers 501 where rclone looks for 550; lftp's run makes its own.
            fs::create_directories(serverRoot / into / "trip");
            return RunTimed({"rclone", "sync", gallery.string(),
                             ":ftp,host=127.0.0.1,port=" + port + ",user=" + kUser +
                                 ",pass=" + obscured + ":" + into + "/trip"},
                            {"RCLONE_CONFIG=/dev/null"});
        };
        StorCount stores(log);
        std::vector<Target> targets;

        std::cout << "\nFull publish of " << pictures << " pictures, thumbnails and pages:\n";
        const Run fullOurs = ours("publish", gallery.string(), "ours", {"--connections", "4"});
        Line("ardok-folimar publish (4)", fullOurs, stores.Since());
        const Run fullSingle = ours("upload", gallery.string(), "single", {});
        Line("ardok-folimar upload (1)", fullSingle, stores.Since());
        Run fullLftp;
        if (haveLftp) {
            fullLftp = lftp("mirror -R --parallel=4", "lftp");
            Line("lftp mirror -R --parallel=4", fullLftp, stores.Since());
        }
        Run fullRclone;
        if (haveRclone) {
            fullRclone = rclone("rclone");
            Line("rclone sync", fullRclone, stores.Since());
        }
        targets.push_back({"full publish / lftp's", fullOurs.Seconds, fullLftp.Seconds, 1,
                           fullOurs.Ok && fullLftp.Ok});

        std::cout << "\nRe-publish after 10 pictures changed:\n";
        ChangeTen(gallery, pictures);
        const Run againOurs = ours("publish", gallery.string(), "ours", {"--connections", "4"});
        const int ourStores = stores.Since();
        Line("ardok-folimar publish (4)", againOurs, ourStores);
        Run againLftp, againRclone;
        if (haveLftp) {
            againLftp = lftp("mirror -R --only-newer --parallel=4", "lftp");
            Line("lftp mirror -R --only-newer", againLftp, stores.Since());
        }
        if (haveRclone) {
            againRclone = rclone("rclone");
            Line("rclone sync", againRclone, stores.Since());
        }
        const int expected = pictures >= 10 ? 10 * 3 + 1 : 0;
        if (expected > 0)
            std::cout << "  ours sent " << ourStores << " files; the change is " << expected
                      << (ourStores == expected ? " (met)\n" : " (MISSED)\n");
        if (expected > 0 && ourStores != expected)
            status = 1;
        targets.push_back({"re-publish / lftp's", againOurs.Seconds, againLftp.Seconds, 0.5,
                           againOurs.Ok && againLftp.Ok});
        targets.push_back({"re-publish / rclone's", againOurs.Seconds, againRclone.Seconds, 1,
                           againOurs.Ok && againRclone.Ok});

        std::cout << "\n" << small << " files of 10 KB:\n";
        const fs::path many = work / "many";
        std::mt19937_64 random(3);
        for (int i = 0; i < small; ++i)
            WriteBytes(many / Numbered("f%05d.bin", i), 10 * 1000, random);
        const Run manyOurs = ours("publish", many.string(), "ours", {"--connections", "4"});
        Line("ardok-folimar publish (4)", manyOurs, stores.Since());
        const Run manySingle = ours("upload", many.string(), "single", {});
        Line("ardok-folimar upload (1)", manySingle, stores.Since());
        targets.push_back({"small files, 4 / 1, pyftpdlib", manyOurs.Seconds, manySingle.Seconds,
                           0.5, manyOurs.Ok && manySingle.Ok});

        // The same files to vsftpd, plain FTP, which needs root to run as a
        // test user of its own.
        if (geteuid() == 0) {
            const fs::path vsRoot = work / "vsftpd-root", vsWork = work / "vsftpd-work";
            for (const char* into : {"ours", "single"})
                fs::create_directories(vsRoot / into);
            fs::create_directories(vsWork);
            fs::permissions(work, fs::perms::owner_all | fs::perms::group_exec |
                                      fs::perms::others_exec);
            Server vsftpd({ARDOK_SERVERS_DIR "/isolated_server.py", "vsftpd", vsWork.string(),
                           vsRoot.string(), kUser, kPassword, "", "", "plain"});
            const std::string vsHost = "127.0.0.1:" + std::to_string(vsftpd.Port());
            StorCount vsStores(vsWork / "vsftpd.log", true);
            const auto toVsftpd = [&](const std::string& command,
                                      const std::vector<std::string>& more) {
                const std::string into = command == "publish" ? "ours" : "single";
                std::vector<std::string> words = {ARDOK_PROGRAM, command,     "--host", vsHost,
                                                  "--user",      kUser,       "--passive",
                                                  "--cwd",       into};
                words.insert(words.end(), more.begin(), more.end());
                words.push_back(many.string());
                return RunTimed(words, password);
            };
            std::cout << "\n" << small << " files of 10 KB to vsftpd:\n";
            const Run vsOurs = toVsftpd("publish", {"--connections", "4"});
            Line("ardok-folimar publish (4)", vsOurs, vsStores.Since());
            const Run vsSingle = toVsftpd("upload", {});
            Line("ardok-folimar upload (1)", vsSingle, vsStores.Since());
            targets.push_back({"small files, 4 / 1, vsftpd", vsOurs.Seconds, vsSingle.Seconds, 0.5,
                               vsOurs.Ok && vsSingle.Ok});
        } else {
            std::cout << "\nvsftpd left out: it needs root to run as a test user of its own\n";
        }

        std::cout << "\n";
        for (const Target& target : targets) {
            std::cout << "  " << std::left << std::setw(34) << target.What << std::right;
            if (!target.Known) {
                std::cout << "  not measured (a run failed or a peer is missing)\n";
                continue;
            }
            const double ratio = target.Ours / target.Peer;
            const bool met = ratio <= target.Factor;
            std::cout << std::setw(9) << std::setprecision(2) << ratio << "   target "
                      << target.Factor << (met ? " met\n" : " MISSED\n") << std::setprecision(3);
            if (!met)
                status = 1;
        }
        if (!fullOurs.Ok || !againOurs.Ok || !manyOurs.Ok)
            status = 1;
    } catch (const std::exception& e) {
        std::cerr << "bench-publish: " << e.what() << "\n";
        status = 2;
    }
    return status;
}
