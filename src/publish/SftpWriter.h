#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

#include <libssh/libssh.h>

class QIODevice;

namespace ardok {

// Stores files over an SFTP channel of its own with many writes in flight, as
// OpenSSH's sftp does: libssh's sftp_write waits for each write's answer, which
// makes an upload a hundred times slower than the network. Speaks just what
// storing needs of SFTP version 3: open, write, close. Used on one thread.
class SftpWriter {
public:
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    explicit SftpWriter(ssh_session session) : session_(session) {}
    ~SftpWriter();
    SftpWriter(const SftpWriter&) = delete;
    SftpWriter& operator=(const SftpWriter&) = delete;

    // Writes source from its position on into path (made or truncated, or from
    // offset on when offset is not 0). Empty when all arrived; else why not.
    QString Store(QIODevice& source, const QByteArray& path, qint64 offset, qint64 total,
                  const Progress& progress, const std::atomic<bool>& abort);
    // Whether the channel broke (the session may be gone).
    bool Broken() const { return broken_; }
    // Whether a channel that was working ended without its answer: the server's
    // side went away in the middle, and the session with it.
    bool Ended() const { return ended_; }

private:
    bool Open(QString* why);
    bool SendPacket(unsigned char type, const QByteArray& payload);
    // The next answer: its type, its id and what follows.
    bool ReadPacket(unsigned char* type, quint32* id, QByteArray* body);
    QString StatusOf(const QByteArray& body) const;
    QString ChannelError() const;

    ssh_session session_;
    ssh_channel channel_ = nullptr;
    quint32 nextId_ = 1;
    bool broken_ = false;
    bool started_ = false; // the server's SFTP answered on the channel
    bool ended_ = false;
};

} // namespace ardok
