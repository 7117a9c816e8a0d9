#pragma once

// Ids of processes other than the test's own, for code that asks whether the
// writer of a file still runs.
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
// windows.h's ReplaceFile macro would rename the file-replacing function the
// tests call.
#ifdef ReplaceFile
#undef ReplaceFile
#endif
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ardok::test {

// The id of a process that has started and ended, 0 when none could be started.
inline std::uint64_t EndedProcessId() {
#ifdef _WIN32
    wchar_t command[] = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
        return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
#else
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child > 0 ? static_cast<std::uint64_t>(child) : 0;
#endif
}

// Another process that runs as long as this object lives.
class RunningProcess {
public:
#ifdef _WIN32
    // A suspended command interpreter, ended again by the destructor.
    RunningProcess() {
        wchar_t command[] = L"cmd.exe /c exit 0";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE,
                            CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                            &process_))
            process_ = {};
    }
    ~RunningProcess() {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, INFINITE);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    std::uint64_t Id() const {
        return process_.dwProcessId;
    }
#else
    // The test's parent, which waits for it.
    RunningProcess() = default;
    std::uint64_t Id() const {
        return static_cast<std::uint64_t>(getppid());
    }
#endif
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

private:
#ifdef _WIN32
    PROCESS_INFORMATION process_{};
#endif
};

} // namespace ardok::test
