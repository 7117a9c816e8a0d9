#include "WorkThreads.h"

#include "ProcessorAffinity.h"
#include "RefusingThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ardok {
namespace {

using test::RefusingThreads;

// Which thread ran each task.
struct TaskLog {
    explicit TaskLog(std::size_t count) : Runs(count), Threads(count) {}
    void Ran(std::size_t i) {
        ++Runs[i];
        Threads[i] = std::this_thread::get_id();
    }
    std::set<std::thread::id> Distinct() const {
        return std::set<std::thread::id>(Threads.begin(), Threads.end());
    }
    std::vector<std::atomic<int>> Runs;
    std::vector<std::thread::id> Threads;
};

// None, some or all of the helpers start: every task runs once, on the
// threads that started and the caller's, and starting ends at the first refusal.
TEST(WorkThreadsTest, EveryTaskRunsOnceOnTheThreadsThatCouldStart) {
    constexpr std::size_t kTasks = 64;
    for (const int allowed : {0, 1, 100}) {
        RefusingThreads factory(allowed);
        TaskLog log(kTasks);
        RunTasks(
            kTasks, 4,
            [&](std::size_t i) {
                log.Ran(i);
                // Long enough for every thread that started to take a share.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            &factory);
        const int helpers = std::min(allowed, 3);
        EXPECT_EQ(factory.Started(), helpers) << allowed;
        EXPECT_EQ(factory.Refused(), allowed < 3 ? 1 : 0) << allowed;
        for (std::size_t i = 0; i < kTasks; ++i)
            EXPECT_EQ(log.Runs[i], 1) << i << " with " << allowed;
        const auto threads = log.Distinct();
        EXPECT_LE(threads.size(), static_cast<std::size_t>(helpers + 1)) << allowed;
        if (allowed == 0) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id());
        }
    }
}

TEST(WorkThreadsTest, NoMoreThreadsThanTasks) {
    RefusingThreads factory(100);
    RunTasks(
        2, 8, [](std::size_t) {}, &factory);
    EXPECT_EQ(factory.Started(), 1);
    RunTasks(
        0, 8, [](std::size_t) { FAIL(); }, &factory);
    EXPECT_EQ(factory.Started(), 1);
}

// A task that fails reaches the caller whichever thread ran it; on the caller
// alone no task after it starts.
TEST(WorkThreadsTest, AnExceptionFromATaskReachesTheCaller) {
    for (const int allowed : {0, 3}) {
        RefusingThreads factory(allowed);
        std::atomic<int> ran{0};
        EXPECT_THROW(RunTasks(
                         40, 4,
                         [&](std::size_t i) {
                             ++ran;
                             if (i == 5)
                                 throw std::runtime_error("task 5");
                         },
                         &factory),
                     std::runtime_error)
            << allowed;
        if (allowed == 0) {
            EXPECT_EQ(ran, 6);
        }
    }
}

TEST(WorkThreadsTest, WorkersAreNumberedAsTheyStartAndJoinRethrows) {
    RefusingThreads factory(2);
    std::mutex mutex;
    std::set<int> numbers;
    WorkerThreads workers(
        5,
        [&](int n) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                numbers.insert(n);
            }
            if (n == 1)
                throw std::runtime_error("worker 1");
        },
        &factory);
    EXPECT_EQ(workers.Started(), 2);
    EXPECT_THROW(workers.Join(), std::runtime_error);
    EXPECT_EQ(numbers, (std::set<int>{0, 1}));
    EXPECT_NO_THROW(workers.Join()); // told once
}

#ifdef __linux__
// Without a count of its own, work takes one thread for each processor the
// process may run on (taskset -c 0,1: the caller and one more).
TEST(WorkThreadsTest, TheCountFollowsTheProcessorsTheProcessMayRunOn) {
    const int allowed = test::AllowedProcessors();
    if (allowed < 3)
        GTEST_SKIP() << "too few processors to tell";
    EXPECT_EQ(WorkThreadCount(0), allowed);
    EXPECT_EQ(WorkThreadCount(7), 7);
    RefusingThreads factory(100);
    {
        const test::OnlyProcessors two(2);
        RunTasks(
            16, 0, [](std::size_t) {}, &factory);
    }
    EXPECT_EQ(factory.Started(), 1);
}
#endif

} // namespace
} // namespace ardok
