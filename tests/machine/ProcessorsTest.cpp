#include "Processors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace ardok {
namespace {

TEST(ProcessorsTest, CountsAtLeastOneAndNoMoreThanTheMachineHas) {
    EXPECT_GE(UsableProcessorCount(), 1);
    EXPECT_LE(UsableProcessorCount(), static_cast<int>(std::thread::hardware_concurrency()));
}

#ifdef __linux__
// taskset -c 0 and the like: the count follows the processors this thread may
// run on, and so does every thread it starts.
TEST(ProcessorsTest, FollowsTheAffinity) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved))
            allowed.push_back(cpu);
    for (std::size_t count = 1; count <= std::min<std::size_t>(2, allowed.size()); ++count) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (std::size_t i = 0; i < count; ++i)
            CPU_SET(allowed[i], &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        EXPECT_EQ(UsableProcessorCount(), static_cast<int>(count));
        int inThread = 0;
        std::thread([&] { inThread = UsableProcessorCount(); }).join();
        EXPECT_EQ(inThread, static_cast<int>(count));
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(UsableProcessorCount(), static_cast<int>(allowed.size()));
}
#endif

} // namespace
} // namespace ardok
