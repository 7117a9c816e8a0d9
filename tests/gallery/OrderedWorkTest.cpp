#include "OrderedWork.h"

#include "RefusingThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ardok::gallery_internal {
namespace {

using test::RefusingThreads;

constexpr int kPages = 200;

// However many of the workers start, down to none, every page is worked once,
// by a worker of a number below those that started (0 on the caller alone), and
// delivered in order.
TEST(OrderedWorkTest, ThreadsThatCannotStartChangeNothingButTheSpeed) {
    for (const int allowed : {99, 2, 0}) {
        RefusingThreads factory(allowed);
        std::vector<std::atomic<int>> worked(kPages + 1);
        std::atomic<int> highestWorker{0};
        std::vector<int> delivered;
        RunInOrder<int>(
            kPages, 4, 8,
            [&](int k, int worker) {
                ++worked[static_cast<std::size_t>(k)];
                for (int seen = highestWorker; worker > seen;)
                    highestWorker.compare_exchange_weak(seen, worker);
                return k * k;
            },
            [&](int k, int& square) {
                EXPECT_EQ(square, k * k);
                delivered.push_back(k);
            },
            &factory);
        EXPECT_EQ(factory.Started(), std::min(allowed, 4)) << allowed;
        ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kPages)) << allowed;
        for (int k = 1; k <= kPages; ++k) {
            EXPECT_EQ(delivered[static_cast<std::size_t>(k - 1)], k) << allowed;
            EXPECT_EQ(worked[static_cast<std::size_t>(k)], 1) << k << " with " << allowed;
        }
        EXPECT_LT(highestWorker, std::max(1, factory.Started())) << allowed;
    }
}

// A failing page or a failing delivery ends the run with its exception, with
// every worker there was or with none; every page before it is delivered, also
// when the one just before it finishes after it failed.
TEST(OrderedWorkTest, AFailureReachesTheCaller) {
    for (const int allowed : {99, 1, 0}) {
        for (const bool inDelivery : {false, true}) {
            RefusingThreads factory(allowed);
            std::mutex mutex;
            std::condition_variable failing;
            bool failed = false;
            int delivered = 0;
            EXPECT_THROW(RunInOrder<int>(
                             kPages, 4, 8,
                             [&](int k, int) {
                                 if (!inDelivery && k == 50) {
                                     {
                                         std::lock_guard<std::mutex> lock(mutex);
                                         failed = true;
                                     }
                                     failing.notify_all();
                                     throw std::runtime_error("page 50");
                                 }
                                 // With workers beside it, page 49 ends last.
                                 if (!inDelivery && k == 49 && factory.Started() > 1) {
                                     std::unique_lock<std::mutex> lock(mutex);
                                     failing.wait_for(lock, std::chrono::seconds(60),
                                                      [&] { return failed; });
                                     // Time for the failure to reach the caller first.
                                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                 }
                                 return k;
                             },
                             [&](int k, int&) {
                                 if (inDelivery && k == 50)
                                     throw std::runtime_error("delivery 50");
                                 ++delivered;
                             },
                             &factory),
                         std::runtime_error)
                << allowed << (inDelivery ? " in delivery" : " in work");
            EXPECT_EQ(delivered, 49) << allowed << (inDelivery ? " in delivery" : " in work");
        }
    }
}

} // namespace
} // namespace ardok::gallery_internal
