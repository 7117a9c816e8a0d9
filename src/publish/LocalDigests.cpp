#include "LocalDigests.h"

#include "WorkThreads.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPointer>

#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace ardok {

std::optional<LocalStamp> StampOfLocalFile(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return LocalStamp{static_cast<qint64>(status.st_size),
                      static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 +
                          status.st_mtim.tv_nsec};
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
