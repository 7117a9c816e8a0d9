#include "LocalDigests.h"

#include "WorkThreads.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPointer>

#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace ardok {

std::optional<LocalStamp> StampOfLocalFile(const QString& path) {
#ifdef _WIN32
    // The system's own file time, in steps of 100 ns since 1601, by the wide name.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(path.utf16()), GetFileExInfoStandard,
                              &data))
        return std::nullopt;
    const qint64 size =
        static_cast<qint64>((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    const qint64 ticks = static_cast<qint64>((quint64(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                             data.ftLastWriteTime.dwLowDateTime);
    constexpr qint64 kTicksFrom1601To1970 = 116444736000000000;
    return LocalStamp{size, (ticks - kTicksFrom1601To1970) * 100};
#else
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return LocalStamp{static_cast<qint64>(status.st_size),
                      static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 +
                          status.st_mtim.tv_nsec};
#endif
}

QByteArray Sha256OfFile(const QString& path) {
    const auto before = StampOfLocalFile(path);
    QFile file(path);
    if (!before || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    file.close();
    if (StampOfLocalFile(path) != before)
        return QByteArray();
    return hash.result();
}

LocalDigests::LocalDigests(QObject* context, const QStringList& paths,
                           std::function<void(Digests)> done)
    : stopped_(std::make_shared<std::atomic<bool>>(false)) {
    auto stopped = stopped_;
    // The answer goes through the application object, which outlives the
    // context; the context is looked at on its own thread only.
    QPointer<QObject> receiver(context);
    auto work = std::make_shared<std::function<void()>>([paths, stopped, receiver, done] {
        std::vector<QByteArray> digests(static_cast<std::size_t>(paths.size()));
        RunTasks(digests.size(), 0, [&](std::size_t i) {
            if (!*stopped)
                digests[i] = Sha256OfFile(paths[static_cast<qsizetype>(i)]);
        });
        QCoreApplication* application = QCoreApplication::instance();
        if (*stopped || !application)
            return;
        Digests result;
        for (qsizetype i = 0; i < paths.size(); ++i)
            result.insert(paths[i], digests[static_cast<std::size_t>(i)]);
        QMetaObject::invokeMethod(
            application,
            [stopped, receiver, done, result] {
                if (!*stopped && receiver)
                    done(result);
            },
            Qt::QueuedConnection);
    });
    try {
        std::thread([work] { (*work)(); }).detach();
    } catch (const std::system_error&) {
        (*work)(); // no thread could start: here, then
    }
}

LocalDigests::~LocalDigests() {
    Stop();
}

void LocalDigests::Stop() {
    *stopped_ = true;
}

} // namespace ardok
