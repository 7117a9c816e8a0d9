#pragma once

// What every benchmark here shares: it answers --help, and the folder it works
// in goes away however it ends.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace ardok::bench {

// True when the arguments ask for help (--help or -h anywhere): the text is
// printed to stdout, and the caller exits 0 before it starts any work.
inline bool HelpAsked(int argc, char** argv, const char* text) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << text;
            return true;
        }
    }
    return false;
}

// One run of a whole program, started afresh with its output thrown away:
// its wall time, its peak resident memory and its exit code (128 + the
// signal when a signal ended it).
struct ProcessRun {
    double Seconds = 0;
    long PeakKilobytes = 0;
    int Code = -1;
};

inline ProcessRun RunProcess(const std::vector<std::string>& words) {
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::cout.flush();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start " + words[0]);
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error(words[0] + " was lost");
    ProcessRun run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakKilobytes = usage.ru_maxrss;
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// A fresh folder under TMPDIR (or /tmp) named prefix-XXXXXX, removed with this
// object unless kept. It goes also when the benchmark does not get that far
// (interrupted with Ctrl-C, killed, crashed): a small guard process of its
// own session waits for the benchmark's end and then removes the folder.
class WorkFolder {
public:
    WorkFolder(const std::string& prefix, bool keep) : keep_(keep), owner_(getpid()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        if (!keep_)
            StartGuard();
    }
    ~WorkFolder() {
        // A child forked without exec that ends by returning leaves it alone.
        if (path_.empty() || keep_ || getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        if (guardPipe_ >= 0)
            close(guardPipe_);
        if (guard_ > 0)
            waitpid(guard_, nullptr, 0);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Path() const { return path_; }
    bool Kept() const { return keep_; }

private:
    // The guard holds the read end of a pipe whose only write end is ours
    // (closed on exec, so programs the benchmark runs do not hold it): the
    // read returns once this process, and any child forked without exec,
    // has ended. Signals sent to the benchmark's process group do not reach
    // it. It only calls what is safe after fork in a process with threads.
    void StartGuard() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        const std::string folder = path_.string();
        const char* const command[] = {"/bin/rm", "-rf", "--", folder.c_str(), nullptr};
        const pid_t pid = fork();
        if (pid == 0) {
            setsid();
            std::signal(SIGINT, SIG_IGN);
            std::signal(SIGHUP, SIG_IGN);
            std::signal(SIGTERM, SIG_IGN);
            std::signal(SIGQUIT, SIG_IGN);
            // Nothing of the benchmark's stays open here but the read end,
            // as standard input: a pipe of a server it stops must close.
            const int null = open("/dev/null", O_RDWR);
            dup2(ends[0], 0);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            if (close_range(3, ~0u, 0) != 0)
                for (int fd = 3; fd < 1024; ++fd)
                    close(fd);
            for (;;) {
                char byte;
                const ssize_t got = read(0, &byte, 1);
                if (got == 0 || (got < 0 && errno != EINTR))
                    break;
            }
            // Again after a while when something still wrote into it (a
            // program the benchmark ran that outlived it).
            for (int attempt = 0; attempt < 20; ++attempt) {
                const pid_t rm = fork();
                if (rm == 0) {
                    execv(command[0], const_cast<char* const*>(command));
                    _exit(127);
                }
                if (rm > 0)
                    waitpid(rm, nullptr, 0);
                struct stat gone;
                if (lstat(command[3], &gone) != 0)
                    break;
                const timespec pause{0, 250'000'000};
                nanosleep(&pause, nullptr);
            }
            _exit(0);
        }
        close(ends[0]);
        if (pid < 0) {
            close(ends[1]);
            return;
        }
        guard_ = pid;
        guardPipe_ = ends[1];
    }

    std::filesystem::path path_;
    bool keep_ = false;
    pid_t owner_;
    pid_t guard_ = -1;
    int guardPipe_ = -1;
};

} // namespace ardok::bench
