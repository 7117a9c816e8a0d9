// Uploads the same files to a loopback pyftpdlib server with our program
// ("ardok-folimar upload"), with curl -T and with lftp, in active and in passive
// mode, and prints the times, our ratio to the fastest peer and our peak memory.
//
//     bench-upload [--small N] [--large N] [--rounds N]
//
// Sets: N files of 1 MB (200 by default) and N files of 50 MB (10 by default).
// Everything happens under a fresh folder in the temporary folder (TMPDIR),
// removed at the end. Only loopback is used.

#include <algorithm>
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

constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pw";

struct Run {
    double Seconds = 0;
    long PeakKiB = 0;
    bool Ok = false;
};

// Runs argv to its end with the environment plus extra; stdout and stderr go to
// /dev/null.
Run RunTimed(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.PeakKiB = usage.ru_maxrss;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The pyftpdlib server, alive while its input pipe is open.
class Server {
public:
    Server(const std::string& script, const fs::path& root) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string python = "/usr/bin/python3", rootText = root.string();
        char* args[] = {python.data(),
                        const_cast<char*>(script.c_str()),
                        rootText.data(),
                        const_cast<char*>(kUser),
                        const_cast<char*>(kPassword),
                        nullptr};
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args, environ) != 0)
            throw std::runtime_error("cannot start /usr/bin/python3");
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        if (line.rfind("PORT ", 0) != 0)
            throw std::runtime_error("the FTP server did not start (python3-pyftpdlib?)");
        port_ = std::stoi(line.substr(5));
    }
    ~Server() {
        close(input_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int port_ = 0;
};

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

} // namespace

int main(int argc, char** argv) {
    int small = 200, large = 10, rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--small")
            small = value;
        else if (option == "--large")
            large = value;
        else if (option == "--rounds")
            rounds = std::max(1, value);
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardok-bench-upload-XXXXXX";
    std::vector<char> templ(base.begin(), base.end());
    templ.push_back('\0');
    if (!mkdtemp(templ.data()))
        return std::perror("mkdtemp"), 1;
    const fs::path work = templ.data();
    const fs::path root = work / "server";
    fs::create_directories(root);

    std::cout << "Making the files...\n" << std::flush;
    MakeFiles(work / "small", small, 1000 * 1000);
    MakeFiles(work / "large", large, 50 * 1000 * 1000);

    int status = 0;
    try {
        Server server(ARDOK_FTP_SERVER_SCRIPT, root);
        const std::string host = "127.0.0.1:" + std::to_string(server.Port());
        const std::string url = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/";

        const std::vector<Peer> peers = {
            {"ardok-folimar",
             [&](const std::vector<std::string>& files, const std::string& dir, bool passive) {
                 std::vector<std::string> args = {ARDOK_PROGRAM, "upload", "--host", host,
                                                  "--user",      kUser,    "--cwd",  dir};
                 if (passive)
                     args.push_back("--passive");
                 args.insert(args.end(), files.begin(), files.end());
                 return RunTimed(args, {std::string("ARDOK_FOLIMAR_PASSWORD=") + kPassword});
             }},
            {"curl -T",
             [&](const std::vector<std::string>& files, const std::string& dir, bool passive) {
                 std::string glob = "{";
                 for (std::size_t i = 0; i < files.size(); ++i)
                     glob += (i ? "," : "") + files[i];
                 glob += "}";
                 std::vector<std::string> args = {
                     "curl",         "-s",
                     "-S",           "--ftp-create-dirs",
                     "-u",           std::string(kUser) + ":" + kPassword,
                     "-T",           glob,
                     url + dir + "/"};
                 if (!passive) {
                     args.push_back("--ftp-port");
                     args.push_back("127.0.0.1");
                 }
                 return RunTimed(args, {});
             }},
            {"lftp",
             [&](const std::vector<std::string>& files, const std::string& dir, bool passive) {
                 const fs::path script = work / "lftp-script";
                 std::ofstream out(script);
                 out << "set ftp:ssl-allow no\nset net:max-retries 1\n"
                     << "set ftp:passive-mode " << (passive ? "on" : "off") << "\n"
                     << "open -u " << kUser << "," << kPassword << " -p " << server.Port()
                     << " 127.0.0.1\n"
                     << "mkdir -p " << dir << "\ncd " << dir << "\nmput";
                 for (const auto& f : files)
                     out << " " << f;
                 out << "\nbye\n";
                 out.close();
                 return RunTimed({"lftp", "-f", script.string()}, {});
             }},
        };

        struct Set {
            const char* Name;
            fs::path Folder;
        };
        const Set sets[] = {{"many 1 MB files", work / "small"},
                            {"few 50 MB files", work / "large"}};
        std::cout << std::fixed << std::setprecision(3);
        bool metTarget = true;
        for (const Set& set : sets) {
            const auto files = FilesOf(set.Folder);
            for (const bool passive : {false, true}) {
                std::cout << "\n"
                          << files.size() << " x " << set.Name << ", "
                          << (passive ? "passive" : "active") << " mode (best of " << rounds
                          << "):\n";
                std::vector<Run> best(peers.size());
                for (int round = 0; round < rounds; ++round) {
                    for (std::size_t p = 0; p < peers.size(); ++p) {
                        const std::string dir = "r" + std::to_string(round) + "p" +
                                                std::to_string(p) + (passive ? "pas" : "act");
                        Run run = peers[p].Upload(files, dir, passive);
                        run.Ok = run.Ok && Arrived(files, root / dir);
                        fs::remove_all(root / dir);
                        if (!run.Ok) {
                            best[p] = run;
                            continue;
                        }
                        if (round == 0 || !best[p].Ok || run.Seconds < best[p].Seconds)
                            best[p] = run;
                    }
                }
                double fastestPeer = 1e30;
                for (std::size_t p = 1; p < peers.size(); ++p)
                    if (best[p].Ok)
                        fastestPeer = std::min(fastestPeer, best[p].Seconds);
                for (std::size_t p = 0; p < peers.size(); ++p) {
                    std::cout << "  " << std::left << std::setw(14) << peers[p].Name << std::right;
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
                              << std::setprecision(3) << "\n";
                    metTarget = metTarget && ratio <= 1.1;
                } else {
                    metTarget = false;
                }
            }
        }
        std::cout << "\n"
                  << (metTarget ? "Every set met the target." : "Some set missed the target.")
                  << "\n";
        status = metTarget ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "bench-upload: " << e.what() << "\n";
        status = 2;
    }
    fs::remove_all(work);
    return status;
}
