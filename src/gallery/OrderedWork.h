#pragma once

#include <functional>

namespace ardok {
class ThreadFactory;
}

namespace ardok::gallery_internal {

// Runs work(1, w) ... work(count, w) on up to threads worker threads, w being the
// worker's number from 0 (each worker's own state), and hands each result to
// deliver(k, result) on the calling thread, in the order of k. Workers
// run at most ahead pages ahead of the last delivery, so memory stays bounded
// and a slow deliver (a modal box) holds them back rather than the other way.
// An exception from work or deliver stops the workers and is rethrown here once
// they have ended; the pages before a failed one are delivered first, however
// late their workers finish. With threads <= 1, or when no worker could start (from
// factory; std::thread's without one), everything happens on the calling thread.
template <typename Result>
void RunInOrder(int count, int threads, int ahead, const std::function<Result(int, int)>& work,
                const std::function<void(int, Result&)>& deliver,
                const ThreadFactory* factory = nullptr);

// The worker count for a run of count pages: a few, as the machine allows.
// RunInOrder uses numbers below it for its workers.
int DefaultWorkerCount(int count);

} // namespace ardok::gallery_internal

#include "OrderedWork.inl"
