#pragma once

#include "PictureLoader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace ardok {

// Decodes pictures on a thread of its own, one at a time. Only the newest
// request waits: a request made while another waits replaces it, so holding an
// arrow key down in a list of big photos never piles up work. Results come back
// on the thread of `receiver`, in the order they were asked for.
class BackgroundPictureLoader {
public:
    // serial: the number Request returned; picture: nothing when it failed.
    using Done =
        std::function<void(int serial, const QString& path, std::optional<LoadedPicture> picture)>;

    BackgroundPictureLoader(QObject* receiver, Done done);
    ~BackgroundPictureLoader();

    // Asks for path decoded to cover its full size ÷ divisor; returns the
    // request's serial number, larger than any before it.
    int Request(const QString& path, int divisor);
    // A request is waiting, being decoded, or its answer is on its way to the
    // receiver: false once every answer has been handed to done.
    bool Busy() const;

private:
    struct Job {
        int Serial;
        QString Path;
        int Divisor;
    };
    void Run();

    QObject* receiver_;
    Done done_;
    // Requests not yet answered, a replaced one not counted; shared with the
    // answers on their way, which may outlive the loader.
    std::shared_ptr<std::atomic<int>> unanswered_ = std::make_shared<std::atomic<int>>(0);
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    int lastSerial_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace ardok
