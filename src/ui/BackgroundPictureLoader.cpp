#include "BackgroundPictureLoader.h"

#include <QMetaObject>

namespace ardok {

BackgroundPictureLoader::BackgroundPictureLoader(QObject* receiver, Done done)
    : receiver_(receiver), done_(std::move(done)), thread_([this] { Run(); }) {}

BackgroundPictureLoader::~BackgroundPictureLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

int BackgroundPictureLoader::Request(const QString& path, int divisor) {
    int serial;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        serial = ++lastSerial_;
        if (!waiting_)
            ++*unanswered_;
        waiting_ = Job{serial, path, divisor};
    }
    wake_.notify_one();
    return serial;
}

bool BackgroundPictureLoader::Busy() const {
    return *unanswered_ > 0;
}

void BackgroundPictureLoader::Run() {
    const PictureLoader loader;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_)
                return;
            job = *waiting_;
            waiting_.reset();
        }
        std::optional<LoadedPicture> picture = loader.LoadReduced(job.Path, job.Divisor);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        // The receiver outlives this thread (its owner joins it first); a
        // queued call still pending when the receiver goes is dropped by Qt.
        {
            QMetaObject::invokeMethod(
                receiver_,
                [done = done_, unanswered = unanswered_, serial = job.Serial, path = job.Path,
                 picture = std::move(picture)]() mutable {
                    done(serial, path, std::move(picture));
                    --*unanswered;
                },
                Qt::QueuedConnection);
        }
    }
}

} // namespace ardok
