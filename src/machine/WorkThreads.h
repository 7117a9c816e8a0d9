#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ardok {

// Work spread over threads, the one way the program does it: it runs on as
// many threads as could start, down to the calling thread alone. A thread
// that cannot start (a process limit such as `ulimit -u`, no memory for its
// stack) is no error; the work only takes longer.

// Starts the threads of the helpers below. Tests give one that refuses.
class ThreadFactory {
public:
    virtual ~ThreadFactory() = default;
    // A thread running body; an exception (std::system_error) when none starts.
    virtual std::thread Start(std::function<void()> body) const = 0;
};

// std::thread's own, the one used where none is given.
const ThreadFactory& SystemThreads();

// The threads work asked for: `asked` when above 0, else one for each
// processor the process may run on.
int WorkThreadCount(int asked);

// Up to `wanted` threads beside the calling one, each running body(n), n
// counted from 0 in the order they started. Starting ends at the first that
// cannot start: Started() says how many run, and with none the caller does the
// work itself. An exception from a body is kept for Join. The threads are
// joined when the group goes at the latest.
class WorkerThreads {
public:
    WorkerThreads(int wanted, std::function<void(int)> body,
                  const ThreadFactory* factory = nullptr);
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();

    int Started() const { return static_cast<int>(threads_.size()); }
    // Waits for every thread to end, then rethrows the first exception of a body.
    void Join();

private:
    void JoinAll();

    std::function<void(int)> body_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::exception_ptr failure_;
};

// Runs task(i) once for each i in [0, count), on up to `threads` threads
// counting the calling one (0: WorkThreadCount's), and returns when all are
// done. Tasks must not wait for one another: any of them may run on the caller
// after the others. An exception from a task stops the handing out of further
// ones and is rethrown here once the tasks under way have ended.
void RunTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task,
              const ThreadFactory* factory = nullptr);

} // namespace ardok
