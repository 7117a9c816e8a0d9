#include "WorkThreads.h"

#include "Processors.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace ardok {

namespace {

class StdThreads : public ThreadFactory {
public:
    std::thread Start(std::function<void()> body) const override {
        return std::thread(std::move(body));
    }
};

} // namespace

const ThreadFactory& SystemThreads() {
    static const StdThreads threads;
    return threads;
}

int WorkThreadCount(int asked) {
    return asked > 0 ? asked : UsableProcessorCount();
}

WorkerThreads::WorkerThreads(int wanted, std::function<void(int)> body,
                             const ThreadFactory* factory)
    : body_(std::move(body)) {
    const ThreadFactory& threads = factory != nullptr ? *factory : SystemThreads();
    // Room first: a started thread must never be dropped unjoined.
    threads_.reserve(static_cast<std::size_t>(std::max(0, wanted)));
    for (int n = 0; n < wanted; ++n) {
        try {
            threads_.push_back(threads.Start([this, n] {
                try {
                    body_(n);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!failure_)
                        failure_ = std::current_exception();
                }
            }));
        } catch (const std::exception&) {
            break; // as many as could start
        }
    }
}

WorkerThreads::~WorkerThreads() {
    JoinAll();
}

void WorkerThreads::JoinAll() {
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
}

void WorkerThreads::Join() {
    JoinAll();
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(failure, failure_);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void RunTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task,
              const ThreadFactory* factory) {
    if (count == 0)
        return;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto takeTasks = [&](int) {
        for (std::size_t i = next++; i < count && !stop; i = next++) {
            try {
                task(i);
            } catch (...) {
                stop = true;
                throw;
            }
        }
    };
    const std::size_t wanted = std::min(count, static_cast<std::size_t>(WorkThreadCount(threads)));
    WorkerThreads helpers(static_cast<int>(wanted) - 1, takeTasks, factory);
    takeTasks(0); // the calling thread's share; should it throw, the group still joins
    helpers.Join();
}

} // namespace ardok
