#include "Processors.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sched.h>
#include <unistd.h>
#endif

namespace ardok {

namespace {

int MachineProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

int UsableProcessorCount() {
#ifdef _WIN32
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return MachineProcessorCount();
    int count = 0;
    for (; process != 0; process &= process - 1)
        ++count;
    return count;
#elif defined(__linux__)
    // Large enough for the machine's processors, however many there are.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (set == nullptr)
            break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int got = sched_getaffinity(0, bytes, set);
        const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (got == 0)
            return std::max(1, count);
        if (errno != EINVAL)
            break;
    }
    return MachineProcessorCount();
#else
    return MachineProcessorCount();
#endif
}

} // namespace ardok
