#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ardok {

// A local file's size and modification time (nanoseconds since 1970), as a
// publish records them.
struct LocalStamp {
    qint64 Size = 0;
    qint64 Modified = 0;
    bool operator==(const LocalStamp& other) const {
        return Size == other.Size && Modified == other.Modified;
    }
    bool operator!=(const LocalStamp& other) const { return !(*this == other); }
};
std::optional<LocalStamp> StampOfLocalFile(const QString& path);

// The SHA-256 of what a file holds; empty when it cannot be read, or when it
// changed while it was read (its stamp then is not the one it had before).
QByteArray Sha256OfFile(const QString& path);

// Digests of local files, worked out on threads of their own (a gallery may be
// gigabytes) and handed to done on the thread of context, keyed by path. Stop
// ends the work early; done is then never called.
class LocalDigests {
public:
    using Digests = QMap<QString, QByteArray>;
    LocalDigests(QObject* context, const QStringList& paths, std::function<void(Digests)> done);
    ~LocalDigests();
    LocalDigests(const LocalDigests&) = delete;
    LocalDigests& operator=(const LocalDigests&) = delete;

    void Stop();

private:
    std::shared_ptr<std::atomic<bool>> stopped_;
};

} // namespace ardok
