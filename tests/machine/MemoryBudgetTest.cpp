#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace ardok {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;

TEST(MemoryBudgetTest, DecodingGetsAQuarterOfTheMachineAtMostTwoGiB) {
    const struct {
        std::uint64_t Physical, Total;
    } cases[] = {{2 * kGiB, 512 * kMiB},
                 {4 * kGiB, kGiB},
                 {8 * kGiB, 2 * kGiB},
                 {23 * kGiB, 2 * kGiB},
                 {0, 256 * kMiB}};
    for (const auto& c : cases)
        EXPECT_EQ(MemoryBudget::DecodingTotal(c.Physical), c.Total) << c.Physical;
    EXPECT_EQ(MemoryBudget::ForDecoding().Total(),
              MemoryBudget::DecodingTotal(PhysicalMemoryBytes()));
    EXPECT_GT(PhysicalMemoryBytes(), 0u);
}

TEST(MemoryBudgetTest, WhatCanNeverFitFailsAtOnceSayingWhy) {
    MemoryBudget budget(512 * kMiB);
    std::string why;
    EXPECT_EQ(budget.Reserve(512 * kMiB + 1, &why), nullptr);
    EXPECT_EQ(why, "decoding it needs 512 MiB of memory, more than the 512 MiB the program may "
                   "use for decoding on this machine");
    EXPECT_EQ(budget.Reserve(3 * kGiB, &why), nullptr);
    EXPECT_NE(why.find("needs 3.0 GiB"), std::string::npos) << why;
    EXPECT_NE(budget.Reserve(512 * kMiB, &why), nullptr);
    EXPECT_EQ(budget.InUse(), 0u) << "given back with the reservation";
}

// Many threads asking at once never hold more than the total together, and each
// gets its memory once there is room.
TEST(MemoryBudgetTest, RequestsWaitForRoomAndNeverExceedTheTotal) {
    MemoryBudget budget(100);
    std::mutex mutex;
    std::uint64_t held = 0, most = 0;
    std::vector<std::thread> threads;
    std::atomic<int> served{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const std::uint64_t bytes = 10 + (t * 37 + i * 11) % 61;
                const HeldMemory memory = budget.Reserve(bytes);
                ASSERT_NE(memory, nullptr);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    held += bytes;
                    most = std::max(most, held);
                }
                std::this_thread::yield();
                std::lock_guard<std::mutex> lock(mutex);
                held -= bytes;
                ++served;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(served, 8 * 200);
    EXPECT_LE(most, 100u);
    EXPECT_LE(budget.Peak(), 100u);
    EXPECT_EQ(budget.InUse(), 0u);
}

// A large request is served before smaller ones that came after it, even when
// they would fit beside what is held: it is never passed over for ever.
TEST(MemoryBudgetTest, RequestsAreServedInTheOrderTheyCame) {
    MemoryBudget budget(100);
    HeldMemory first = budget.Reserve(60);
    std::atomic<bool> bigServed{false};
    std::thread big([&] {
        const HeldMemory memory = budget.Reserve(90);
        bigServed = memory != nullptr;
    });
    // Until the large request waits, a small one still gets in at once.
    while (HeldMemory small = budget.TryReserve(10))
        std::this_thread::yield();
    EXPECT_FALSE(bigServed);
    first.reset();
    big.join();
    EXPECT_TRUE(bigServed);
    EXPECT_NE(budget.TryReserve(100), nullptr);
}

} // namespace
} // namespace ardok
