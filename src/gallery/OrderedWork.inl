// The template part of OrderedWork.h.
#include "WorkThreads.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace ardok::gallery_internal {

template <typename Result>
void RunInOrder(int count, int threads, int ahead, const std::function<Result(int, int)>& work,
                const std::function<void(int, Result&)>& deliver, const ThreadFactory* factory) {
    const auto inOrderHere = [&] {
        for (int k = 1; k <= count; ++k) {
            Result result = work(k, 0);
            deliver(k, result);
        }
    };
    if (threads <= 1 || count <= 1) {
        inOrderHere();
        return;
    }
    if (ahead < threads)
        ahead = threads;

    std::mutex mutex;
    std::condition_variable ready; // a slot was filled or a worker failed
    std::condition_variable room;  // a slot was freed, or the run stops
    std::vector<std::optional<Result>> slots(static_cast<std::size_t>(ahead));
    int next = 1;      // the next page a worker takes
    int delivered = 0; // pages handed to deliver
    bool stop = false;
    std::exception_ptr failure; // that of the first page in order that failed
    int failedPage = count + 1;

    const auto worker = [&](int number) {
        for (;;) {
            int k;
            {
                std::unique_lock<std::mutex> lock(mutex);
                room.wait(lock, [&] { return stop || next > count || next - delivered <= ahead; });
                if (stop || next > count)
                    return;
                k = next++;
            }
            try {
                Result result = work(k, number);
                std::lock_guard<std::mutex> lock(mutex);
                slots[static_cast<std::size_t>((k - 1) % ahead)] = std::move(result);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (k < failedPage) {
                    failedPage = k;
                    failure = std::current_exception();
                }
                stop = true;
                room.notify_all();
            }
            ready.notify_one();
        }
    };

    WorkerThreads pool(std::min(threads, count), worker, factory);
    if (pool.Started() == 0) {
        inOrderHere(); // no worker could start: the calling thread does it all
        return;
    }
    const auto stopWorkers = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        room.notify_all();
    };
    try {
        for (int k = 1; k <= count; ++k) {
            std::optional<Result> result;
            {
                std::unique_lock<std::mutex> lock(mutex);
                auto& slot = slots[static_cast<std::size_t>((k - 1) % ahead)];
                // The pages before a failed one were all taken before it and
                // still come: they are delivered first, as without threads.
                ready.wait(lock, [&] { return slot.has_value() || k >= failedPage; });
                if (!slot.has_value())
                    break;
                result = std::move(slot);
                slot.reset();
                delivered = k;
            }
            room.notify_all();
            deliver(k, *result);
        }
    } catch (...) {
        stopWorkers(); // the pool joins them as it goes
        throw;
    }
    stopWorkers();
    pool.Join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ardok::gallery_internal
