#pragma once

#include "PictureLoader.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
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

private:
    struct Job {
        int Serial;
        QString Path;
        int Divisor;
    };
    void Run();

    QObject* receiver_;
    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    int lastSerial_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace ardok
