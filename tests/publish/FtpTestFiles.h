#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ardok::test {

// Writes a file on the server's root or the local side, making its folders first.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a file holds; "<missing>" when it cannot be read, so a comparison names it.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What a file holds once it reaches size, waiting a little: some servers
// answer that a file is stored before they have closed it.
inline QByteArray ReadStoredFile(const QString& path, qint64 size) {
    for (int i = 0; i < 100 && QFileInfo(path).size() < size; ++i)
        QThread::msleep(20);
    return ReadFile(path);
}

#ifndef _WIN32
// A named pipe, with a thread that opens it for writing now and then, so code
// that wrongly opens it to read goes on (and fails its test) instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        writer_ = std::thread([this] {
            while (!stop_) {
                const int descriptor = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (descriptor >= 0)
                    ::close(descriptor);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~NamedPipe() {
        stop_ = true;
        writer_.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    bool Made() const { return made_; }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::thread writer_;
};
#endif

} // namespace ardok::test
