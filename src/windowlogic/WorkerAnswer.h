#pragma once

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace ardok {

// How long a window waits for the file system's answer before it goes on and
// lets the answer arrive later: long enough for any local folder, short enough
// not to be felt.
inline constexpr std::chrono::milliseconds kAnswerWait(300);

// One question to the file system, asked on a worker thread of its own, that a
// window waits for only briefly. A folder or volume that does not answer (a
// network mount gone away) keeps its thread, never the window.
template <typename T> class WorkerAnswer : public std::enable_shared_from_this<WorkerAnswer<T>> {
public:
    // Starts question on a new worker thread; it must be safe to run there.
    static std::shared_ptr<WorkerAnswer> Ask(std::function<T()> question) {
        std::shared_ptr<WorkerAnswer> answer(new WorkerAnswer);
        std::thread([answer, question = std::move(question)] {
            answer->Finish(question());
        }).detach();
        return answer;
    }

    bool Finished() {
        std::lock_guard<std::mutex> lock(mutex_);
        return finished_;
    }

    // The answer when it comes within wait; it stays for later calls too.
    std::optional<T> Wait(std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, wait, [this] { return finished_; }))
            return std::nullopt;
        return value_;
    }

    // The answer when it comes within wait. Otherwise later(answer) runs on
    // receiver's thread once it comes, unless Abandon() came first; the owner
    // abandons before receiver goes away.
    std::optional<T> WaitOrLater(std::chrono::milliseconds wait, QObject* receiver,
                                 std::function<void(T)> later) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, wait, [this] { return finished_; }))
            return value_;
        // Under the same lock as Finish: an answer that comes just now is posted.
        receiver_ = receiver;
        later_ = std::move(later);
        return std::nullopt;
    }

    // Nobody waits for the answer any more: a later one is dropped, even one
    // already posted.
    void Abandon() {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
        later_ = nullptr;
    }

private:
    WorkerAnswer() = default;

    void Finish(T value) {
        std::lock_guard<std::mutex> lock(mutex_);
        value_ = std::move(value);
        finished_ = true;
        changed_.notify_all();
        // The receiver exists while the answer is not abandoned (the owner takes
        // this lock first), and a deleted object's queued calls are dropped.
        if (!later_ || abandoned_)
            return;
        QMetaObject::invokeMethod(
            receiver_, [self = this->shared_from_this()] { self->Deliver(); },
            Qt::QueuedConnection);
    }

    // On the receiver's thread.
    void Deliver() {
        std::function<void(T)> later;
        T value;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (abandoned_ || !later_)
                return;
            later = std::move(later_);
            later_ = nullptr;
            value = value_;
        }
        later(std::move(value));
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
    bool abandoned_ = false;
    T value_{};
    QObject* receiver_ = nullptr;
    std::function<void(T)> later_;
};

} // namespace ardok
