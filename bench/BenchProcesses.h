#pragma once

// Processes the benchmarks time and the loopback test servers they run
// against (tests/publish/servers).

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ardok::bench {

// A run that takes longer is stopped and counts as failed.
inline constexpr int kRunLimitSeconds = 180;

struct Run {
    double Seconds = 0;
    long PeakKiB = 0;
    bool Ok = false;
};

// Runs argv to its end with the environment plus extra; stdout and stderr go to
// /dev/null.
inline Run RunTimed(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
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
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    // A peer that hangs (lftp retrying a data connection a server refuses) is
    // stopped after a while and counts as failed.
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kRunLimitSeconds)) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            status = 1 << 8;
            break;
        }
        usleep(2000);
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakKiB = usage.ru_maxrss;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// A test server of tests/publish/servers, alive while its input pipe is open;
// the lines it prints before "PORT n" are kept.
class Server {
public:
    explicit Server(std::vector<std::string> argv) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        argv.insert(argv.begin(), "/usr/bin/python3");
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("cannot start /usr/bin/python3");
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        for (;;) {
            std::string line;
            char c;
            bool any = false;
            while (read(out[0], &c, 1) == 1 && c != '\n') {
                line += c;
                any = true;
            }
            if (!any && line.empty())
                break;
            if (line.rfind("PORT ", 0) == 0) {
                port_ = std::stoi(line.substr(5));
                break;
            }
            Notes.push_back(line);
        }
        close(out[0]);
        if (port_ == 0)
            throw std::runtime_error("the test server " + argv[1] + " did not start");
    }
    ~Server() {
        close(input_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int Port() const { return port_; }
    std::vector<std::string> Notes;

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int port_ = 0;
};

} // namespace ardok::bench
