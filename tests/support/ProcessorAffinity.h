#pragma once

#ifdef __linux__
#include <gtest/gtest.h>

#include <sched.h>

namespace ardok::test {

// How many processors the calling thread may run on.
inline int AllowedProcessors() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The calling thread, and the threads it starts, on the first `count` of the
// processors it may run on, as under taskset; as before once this goes.
class OnlyProcessors {
public:
    explicit OnlyProcessors(int count) {
        EXPECT_EQ(sched_getaffinity(0, sizeof saved_, &saved_), 0);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        EXPECT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    }
    OnlyProcessors(const OnlyProcessors&) = delete;
    OnlyProcessors& operator=(const OnlyProcessors&) = delete;
    ~OnlyProcessors() { EXPECT_EQ(sched_setaffinity(0, sizeof saved_, &saved_), 0); }

private:
    cpu_set_t saved_;
};

} // namespace ardok::test
#endif
