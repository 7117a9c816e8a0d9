// Uploads the same files to loopback servers with our program ("ardok-folimar
// upload") and with its peers, and prints the times, our ratio to the fastest
// peer and every run's peak memory:
//   FTP:  pyftpdlib; curl -T and lftp; active and passive mode
//   FTPS: vsftpd demanding TLS and session reuse (pyftpdlib's TLS handler when
//         not root); curl --ssl-reqd and lftp with ftp:ssl-force; both modes
//   SFTP: OpenSSH's sshd (root only); OpenSSH's sftp -b and lftp's sftp://
//
//     bench-upload [--small N] [--large N] [--rounds N] [--only ftp|ftps|sftp]
//
// Sets: N files of 1 MB (200 by default) and N files of 50 MB (10 by default).
// Everything happens under a fresh folder in the temporary folder (TMPDIR),
// removed at the end, also when the benchmark is interrupted. Only loopback
// is used.

#include "BenchProcesses.h"
#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kHelp =
    "usage: bench-upload [--small N] [--large N] [--rounds N] [--only ftp|ftps|sftp]\n"
    "\n"
    "Uploads N files of 1 MB (200) and N files of 50 MB (10) to loopback servers with\n"
    "'ardok-folimar upload' and with its peers, best of --rounds (3), and prints the\n"
    "times, our ratio to the fastest peer and each run's peak memory: FTP to\n"
    "pyftpdlib against curl -T and lftp, active and passive; FTP over TLS to vsftpd\n"
    "(pyftpdlib's TLS handler when not root) against curl --ssl-reqd and lftp; SFTP\n"
    "to sshd (root only) against sftp -b and lftp. The peers come with\n"
    "scripts/ensure-deps.sh --bench. Works in a fresh folder under TMPDIR, removed at\n"
    "the end, also when interrupted.\n";

constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pw";

using ardok::bench::Run;
using ardok::bench::RunTimed;
using ardok::bench::Server;

// Runs a command quietly to its end; true when it exits 0.
bool Quietly(const std::vector<std::string>& argv) {
    return RunTimed(argv, {}).Ok;
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Written in small pieces: a child inherits this process's peak resident size,
// so the bench itself must stay small for the children's peaks to mean anything.
void MakeFiles(const fs::path& folder, int count, std::size_t size) {
    fs::create_directories(folder);
    std::mt19937_64 random(count * 1000003ULL + size);
    std::vector<char> piece(64 * 1024);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%04d.bin", i);
        std::ofstream out(folder / name, std::ios::binary);
        for (std::size_t done = 0; done < size; done += piece.size()) {
            for (std::size_t j = 0; j + 8 <= piece.size(); j += 8) {
                const auto value = random();
                std::memcpy(&piece[j], &value, 8);
            }
            out.write(piece.data(),
                      static_cast<std::streamsize>(std::min(piece.size(), size - done)));
        }
    }
}

std::vector<std::string> FilesOf(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Every file arrived with its size.
bool Arrived(const std::vector<std::string>& files, const fs::path& remote) {
    for (const auto& file : files) {
        const fs::path there = remote / fs::path(file).filename();
        std::error_code error;
        if (fs::file_size(there, error) != fs::file_size(file))
            return false;
    }
    return true;
}

struct Peer {
    std::string Name;
    std::function<Run(const std::vector<std::string>&, const std::string& dir, bool passive)>
        Upload;
};

struct Section {
    std::string Title;
    std::vector<Peer> Peers;
    std::vector<bool> Modes; // passive or not; one entry for a protocol without modes
    bool HasModes = true;
    fs::path Root;
};

struct Set {
    const char* Name;
    fs::path Folder;
};

// Every set in every mode, best of rounds: true when ours is at most 1.1 times
// the fastest peer everywhere.
bool RunSection(const Section& section, const std::vector<Set>& sets, int rounds) {
    std::cout << "\n== " << section.Title << " ==\n";
    bool metTarget = true;
    for (const Set& set : sets) {
        const auto files = FilesOf(set.Folder);
        for (const bool passive : section.Modes) {
            std::cout << "\n" << files.size() << " x " << set.Name;
            if (section.HasModes)
                std::cout << ", " << (passive ? "passive" : "active") << " mode";
            std::cout << " (best of " << rounds << "):\n" << std::flush;
            std::vector<Run> best(section.Peers.size());
            for (int round = 0; round < rounds; ++round) {
                for (std::size_t p = 0; p < section.Peers.size(); ++p) {
                    const std::string dir = "r" + std::to_string(round) + "p" + std::to_string(p) +
                                            (passive ? "pas" : "act");
                    Run run = section.Peers[p].Upload(files, dir, passive);
                    run.Ok = run.Ok && Arrived(files, section.Root / dir);
                    fs::remove_all(section.Root / dir);
                    if (!run.Ok) {
                        best[p] = run;
                        continue;
                    }
                    if (round == 0 || !best[p].Ok || run.Seconds < best[p].Seconds)
                        best[p] = run;
                }
            }
            double fastestPeer = 1e30;
            for (std::size_t p = 1; p < section.Peers.size(); ++p)
                if (best[p].Ok)
                    fastestPeer = std::min(fastestPeer, best[p].Seconds);
            for (std::size_t p = 0; p < section.Peers.size(); ++p) {
                std::cout << "  " << std::left << std::setw(16) << section.Peers[p].Name
                          << std::right;
                if (!best[p].Ok)
                    std::cout << "  failed\n";
                else
                    std::cout << std::setw(9) << best[p].Seconds << " s   peak "
                              << best[p].PeakKiB / 1024 << " MiB\n";
            }
            if (best[0].Ok && fastestPeer < 1e29) {
                const double ratio = best[0].Seconds / fastestPeer;
                std::cout << "  ratio to the fastest peer: " << std::setprecision(2) << ratio
                          << (ratio <= 1.1 ? " (target 1.1 met)" : " (target 1.1 MISSED)")
                          << std::setprecision(3) << "\n"
                          << std::flush;
                metTarget = metTarget && ratio <= 1.1;
            } else {
                metTarget = false;
            }
        }
    }
    return metTarget;
}

std::string Glob(const std::vector<std::string>& files) {
    std::string glob = "{";
    for (std::size_t i = 0; i < files.size(); ++i)
        glob += (i ? "," : "") + files[i];
    return glob + "}";
}

Run Lftp(const fs::path& work, const std::string& settings, const std::string& open,
         const std::vector<std::string>& files, const std::string& dir) {
    const fs::path script = work / "lftp-script";
    std::ofstream out(script);
    out << settings << "set net:max-retries 1\nset net:timeout 20\n"
        << open << "\nmkdir -p " << dir << "\ncd " << dir << "\nmput";
    for (const auto& f : files)
        out << " " << f;
    out << "\nbye\n";
    out.close();
    return RunTimed({"lftp", "-f", script.string()}, {});
}

// The FTP peers, plain or over TLS (tls: the certificate's fingerprint).
std::vector<Peer> FtpPeers(const fs::path& work, int port, const std::string& tls) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string url = "ftp://127.0.0.1:" + std::to_string(port) + "/";
    return {
        {"ardok-folimar",
         [=](const std::vector<std::string>& files, const std::string& dir, bool passive) {
             std::vector<std::string> args = {ARDOK_PROGRAM, "upload", "--host", host,
                                              "--user",      kUser,    "--cwd",  dir};
             if (!tls.empty()) {
                 args.insert(args.end(), {"--protocol", "ftps", "--trust-fingerprint", tls});
             }
             if (passive)
                 args.push_back("--passive");
             args.insert(args.end(), files.begin(), files.end());
             return RunTimed(args, {std::string("ARDOK_FOLIMAR_PASSWORD=") + kPassword});
         }},
        {tls.empty() ? "curl -T" : "curl --ssl-reqd",
         [=](const std::vector<std::string>& files, const std::string& dir, bool passive) {
             std::vector<std::string> args = {"curl", "-s",
                                              "-S",   "--ftp-create-dirs",
                                              "-u",   std::string(kUser) + ":" + kPassword};
             if (!tls.empty())
                 args.insert(args.end(), {"--ssl-reqd", "-k"});
             args.insert(args.end(), {"-T", Glob(files), url + dir + "/"});
             if (!passive)
                 args.insert(args.end(), {"--ftp-port", "127.0.0.1"});
             return RunTimed(args, {});
         }},
        {tls.empty() ? "lftp" : "lftp ssl-force",
         [=](const std::vector<std::string>& files, const std::string& dir, bool passive) {
             std::string settings = tls.empty()
                                        ? "set ftp:ssl-allow no\n"
                                        : "set ftp:ssl-force true\nset ftp:ssl-protect-data "
                                          "true\nset ssl:verify-certificate no\n";
             settings += std::string("set ftp:passive-mode ") + (passive ? "on" : "off") + "\n";
             return Lftp(work, settings,
                         "open -u " + std::string(kUser) + "," + kPassword + " -p " +
                             std::to_string(port) + " 127.0.0.1",
                         files, dir);
         }},
    };
}

std::vector<Peer> SftpPeers(const fs::path& work, int port, const fs::path& key,
                            const fs::path& knownHosts) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string ssh = "-i " + key.string() + " -o UserKnownHostsFile=" + knownHosts.string() +
                            " -o IdentitiesOnly=yes -o BatchMode=yes";
    return {
        {"ardok-folimar",
         [=](const std::vector<std::string>& files, const std::string& dir, bool) {
             std::vector<std::string> args = {
                 ARDOK_PROGRAM, "upload",     "--protocol",    "sftp",
                 "--host",      host,         "--user",        kUser,
                 "--identity",  key.string(), "--known-hosts", knownHosts.string(),
                 "--cwd",       dir};
             args.insert(args.end(), files.begin(), files.end());
             return RunTimed(args, {});
         }},
        {"sftp -b",
         [=](const std::vector<std::string>& files, const std::string& dir, bool) {
             const fs::path batch = work / "sftp-batch";
             std::ofstream out(batch);
             out << "-mkdir " << dir << "\ncd " << dir << "\n";
             for (const auto& f : files)
                 out << "put " << f << "\n";
             out.close();
             return RunTimed({"sftp", "-q", "-b", batch.string(), "-i", key.string(), "-o",
                              "UserKnownHostsFile=" + knownHosts.string(), "-o",
                              "IdentitiesOnly=yes", "-P", std::to_string(port),
                              std::string(kUser) + "@127.0.0.1"},
                             {});
         }},
        {"lftp sftp://",
         [=](const std::vector<std::string>& files, const std::string& dir, bool) {
             return Lftp(work, "set sftp:connect-program \"ssh -a -x " + ssh + "\"\n",
                         "open -u " + std::string(kUser) + ",unused -p " + std::to_string(port) +
                             " sftp://127.0.0.1",
                         files, dir);
         }},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    int small = 200, large = 10, rounds = 3;
    std::string only;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        char* end = nullptr;
        const long number = value ? std::strtol(value, &end, 10) : -1;
        const bool count = value && *end == '\0' && number >= 0 && number <= 100000;
        if (option == "--small" && count)
            small = static_cast<int>(number);
        else if (option == "--large" && count)
            large = static_cast<int>(number);
        else if (option == "--rounds" && count && number >= 1)
            rounds = static_cast<int>(number);
        else if (option == "--only" && value &&
                 (std::strcmp(value, "ftp") == 0 || std::strcmp(value, "ftps") == 0 ||
                  std::strcmp(value, "sftp") == 0))
            only = value;
        else
            return std::cerr << kHelp, 2;
    }
    const ardok::bench::WorkFolder scratch("ardok-bench-upload", false);
    if (scratch.Path().empty())
        return std::perror("mkdtemp"), 1;
    const fs::path work = scratch.Path();
    // vsftpd and sshd serve folders in here as a test user of their own.
    fs::permissions(work, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    std::cout << "Making the files...\n" << std::flush;
    MakeFiles(work / "small", small, 1000 * 1000);
    MakeFiles(work / "large", large, 50 * 1000 * 1000);
    const std::vector<Set> sets = {{"many 1 MB files", work / "small"},
                                   {"few 50 MB files", work / "large"}};
    std::cout << std::fixed << std::setprecision(3);
    const bool root = geteuid() == 0;
    int status = 0;
    bool metTarget = true;
    try {
        if (only.empty() || only == "ftp") {
            const fs::path serverRoot = work / "ftp-root";
            fs::create_directories(serverRoot);
            Server server(
                {ARDOK_SERVERS_DIR "/local_ftp_server.py", serverRoot.string(), kUser, kPassword});
            metTarget &= RunSection({"FTP (pyftpdlib)",
                                     FtpPeers(work, server.Port(), ""),
                                     {false, true},
                                     true,
                                     serverRoot},
                                    sets, rounds);
        }
        if (only.empty() || only == "ftps") {
            const fs::path serverRoot = work / "ftps-root", serverWork = work / "ftps-work";
            fs::create_directories(serverRoot);
            fs::create_directories(serverWork);
            const std::string cert = (work / "cert.pem").string(),
                              key = (work / "key.pem").string();
            Quietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                     "ec_paramgen_curve:P-256", "-nodes", "-keyout", key, "-out", cert, "-days",
                     "2", "-subj", "/CN=bench"});
            const fs::path digest = work / "fingerprint";
            RunTimed({"sh", "-c",
                      "openssl x509 -in " + cert + " -noout -fingerprint -sha256 | cut -d= -f2 > " +
                          digest.string()},
                     {});
            const std::string fingerprint = FirstLine(digest);
            std::unique_ptr<Server> server;
            std::string title;
            if (root) {
                server = std::make_unique<Server>(std::vector<std::string>{
                    ARDOK_SERVERS_DIR "/isolated_server.py", "vsftpd", serverWork.string(),
                    serverRoot.string(), kUser, kPassword, cert, key, "reuse"});
                title = "FTP over TLS (vsftpd, TLS and session reuse required)";
            } else {
                server = std::make_unique<Server>(std::vector<std::string>{
                    ARDOK_SERVERS_DIR "/local_ftp_server.py", serverRoot.string(), kUser, kPassword,
                    cert, key, "required"});
                title = "FTP over TLS (pyftpdlib's TLS handler)";
            }
            metTarget &= RunSection({title,
                                     FtpPeers(work, server->Port(), fingerprint),
                                     {false, true},
                                     true,
                                     serverRoot},
                                    sets, rounds);
        }
        if ((only.empty() || only == "sftp") && root) {
            const fs::path serverRoot = work / "sftp-root", serverWork = work / "sftp-work";
            fs::create_directories(serverRoot);
            fs::create_directories(serverWork);
            const fs::path key = work / "bench_key";
            Quietly({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key.string()});
            fs::copy_file(key.string() + ".pub", serverWork / "authorized_keys");
            Server server({ARDOK_SERVERS_DIR "/isolated_server.py", "sshd", serverWork.string(),
                           serverRoot.string(), kUser, kPassword,
                           (serverWork / "authorized_keys").string()});
            std::string hostKey;
            for (const auto& note : server.Notes)
                if (note.rfind("HOSTKEY ", 0) == 0)
                    hostKey = FirstLine(note.substr(8));
            const fs::path knownHosts = work / "known_hosts";
            std::ofstream(knownHosts) << "[127.0.0.1]:" << server.Port() << " "
                                      << hostKey.substr(0, hostKey.rfind(' ')) << "\n";
            metTarget &= RunSection({"SFTP (OpenSSH's sshd)",
                                     SftpPeers(work, server.Port(), key, knownHosts),
                                     {false},
                                     false,
                                     serverRoot},
                                    sets, rounds);
        } else if (only == "sftp") {
            std::cout << "\nSFTP needs root (sshd runs as a test user of its own)\n";
        }
        std::cout << "\n"
                  << (metTarget ? "Every set met the target." : "Some set missed the target.")
                  << "\n";
        status = metTarget ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "bench-upload: " << e.what() << "\n";
        status = 2;
    }
    return status;
}
