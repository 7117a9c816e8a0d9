#include "OrderedWork.h"

#include "RefusingThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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
// every worker there was or with none.
TEST(OrderedWorkTest, AFailureReachesTheCaller) {
    for (const int allowed : {99, 1, 0}) {
        for (const bool inDelivery : {false, true}) {
            RefusingThreads factory(allowed);
            int delivered = 0;
            EXPECT_THROW(RunInOrder<int>(
                             kPages, 4, 8,
                             [&](int k, int) {
                                 if (!inDelivery && k == 50)
                                     throw std::runtime_error("page 50");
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
            EXPECT_EQ(delivered, 49) << allowed;
        }
    }
}

} // namespace
} // namespace ardok::gallery_internal
