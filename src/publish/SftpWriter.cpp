#include "SftpWriter.h"

#include <QIODevice>
#include <QtEndian>

#include <deque>

namespace ardok {

namespace {

// SFTP version 3.
constexpr unsigned char kInit = 1, kVersion = 2, kOpen = 3, kClose = 4, kWrite = 6;
constexpr unsigned char kStatus = 101, kHandle = 102;
constexpr quint32 kWriteFlag = 0x02, kCreate = 0x08, kTruncate = 0x10;
constexpr quint32 kPermissionsAttribute = 0x04;
// The status codes of an answer that the user is told in words.
enum SftpStatus : quint32 {
    kOk = 0,
    kNoSuchFile = 2,
    kPermissionDenied = 3,
    kFailure = 4,
    kOperationUnsupported = 8,
};
constexpr qint64 kPiece = 32 * 1024; // as OpenSSH's sftp writes
constexpr int kInFlight = 64;        // writes sent before the first answer is needed
constexpr qint64 kProgressStep = 1024 * 1024;
constexpr quint32 kMaxAnswer = 256 * 1024;

void Put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}
void Put64(QByteArray& out, quint64 value) {
    char bytes[8];
    qToBigEndian(value, bytes);
    out.append(bytes, 8);
}
void PutString(QByteArray& out, const QByteArray& text) {
    Put32(out, static_cast<quint32>(text.size()));
    out.append(text);
}
quint32 Get32(const QByteArray& in, int at) {
    return at + 4 <= in.size() ? qFromBigEndian<quint32>(in.constData() + at) : 0;
}

QString StatusText(quint32 code) {
    switch (code) {
    case kNoSuchFile:
        return QStringLiteral("no such file or folder");
    case kPermissionDenied:
        return QStringLiteral("permission denied");
    case kFailure:
        return QStringLiteral("the server could not do it");
    case kOperationUnsupported:
        return QStringLiteral("the server does not support this");
    default:
        return QStringLiteral("error %1").arg(code);
    }
}

} // namespace

SftpWriter::~SftpWriter() {
    if (channel_) {
        if (!broken_) {
            ssh_channel_send_eof(channel_);
            ssh_channel_close(channel_);
        }
        ssh_channel_free(channel_);
    }
}

QString SftpWriter::ChannelError() const {
    // A channel that ends (the server's side killed) may leave libssh no error
    // to tell; an empty reason would pass for success.
    const QString error = QString::fromUtf8(ssh_get_error(session_));
    return error.isEmpty() ? QStringLiteral("the connection ended") : error;
}

bool SftpWriter::SendPacket(unsigned char type, const QByteArray& payload) {
    QByteArray packet;
    packet.reserve(payload.size() + 5);
    Put32(packet, static_cast<quint32>(payload.size() + 1));
    packet.append(static_cast<char>(type));
    packet.append(payload);
    for (qsizetype done = 0; done < packet.size();) {
        const int written = ssh_channel_write(channel_, packet.constData() + done,
                                              static_cast<uint32_t>(packet.size() - done));
        if (written <= 0) {
            broken_ = true;
            ended_ = started_;
            return false;
        }
        done += written;
    }
    return true;
}

bool SftpWriter::ReadPacket(unsigned char* type, quint32* id, QByteArray* body) {
    auto readExactly = [this](char* into, quint32 size) {
        for (quint32 done = 0; done < size;) {
            const int read = ssh_channel_read(channel_, into + done, size - done, 0);
            if (read <= 0) {
                broken_ = true;
                ended_ = started_;
                return false;
            }
            done += static_cast<quint32>(read);
        }
        return true;
    };
    char header[5];
    if (!readExactly(header, 5))
        return false;
    const quint32 length = qFromBigEndian<quint32>(header);
    if (length < 1 || length > kMaxAnswer) {
        broken_ = true;
        return false;
    }
    *type = static_cast<unsigned char>(header[4]);
    QByteArray rest(static_cast<qsizetype>(length - 1), Qt::Uninitialized);
    if (!readExactly(rest.data(), length - 1))
        return false;
    *id = Get32(rest, 0);
    *body = rest.mid(4);
    return true;
}

QString SftpWriter::StatusOf(const QByteArray& body) const {
    const quint32 code = Get32(body, 0);
    if (code == kOk)
        return QString();
    const quint32 length = Get32(body, 4);
    const QString message = QString::fromUtf8(body.mid(8, static_cast<qsizetype>(length)));
    return message.isEmpty() ? StatusText(code)
                             : StatusText(code) + QStringLiteral(" (") + message + QLatin1Char(')');
}

bool SftpWriter::Open(QString* why) {
    if (channel_)
        return true;
    channel_ = ssh_channel_new(session_);
    if (!channel_ || ssh_channel_open_session(channel_) != SSH_OK ||
        ssh_channel_request_subsystem(channel_, "sftp") != SSH_OK) {
        *why = ChannelError();
        broken_ = true;
        return false;
    }
    QByteArray version;
    Put32(version, 3);
    QByteArray packet;
    Put32(packet, 5);
    packet.append(static_cast<char>(kInit));
    packet.append(version);
    unsigned char type = 0;
    quint32 id = 0;
    QByteArray body;
    if (ssh_channel_write(channel_, packet.constData(), static_cast<uint32_t>(packet.size())) !=
            packet.size() ||
        !ReadPacket(&type, &id, &body) || type != kVersion) {
        *why = QStringLiteral("the server's SFTP did not start: %1").arg(ChannelError());
        broken_ = true;
        return false;
    }
    started_ = true;
    return true;
}

QString SftpWriter::Store(QIODevice& source, const QByteArray& path, qint64 offset, qint64 total,
                          const Progress& progress, const std::atomic<bool>& abort) {
    QString why;
    if (broken_ || !Open(&why))
        return why.isEmpty() ? ChannelError() : why;

    // Open.
    QByteArray open;
    const quint32 openId = nextId_++;
    Put32(open, openId);
    PutString(open, path);
    Put32(open, kWriteFlag | kCreate | (offset > 0 ? 0 : kTruncate));
    Put32(open, kPermissionsAttribute);
    Put32(open, 0644);
    unsigned char type = 0;
    quint32 id = 0;
    QByteArray body;
    if (!SendPacket(kOpen, open) || !ReadPacket(&type, &id, &body))
        return ChannelError();
    if (type == kStatus)
        return StatusOf(body);
    if (type != kHandle || id != openId)
        return QStringLiteral("the server's SFTP answered out of turn");
    const QByteArray handle = body.mid(4, static_cast<qsizetype>(Get32(body, 0)));

    // Write, many pieces in flight; the answers come in any order.
    std::deque<quint32> waiting;
    QString failure;
    qint64 position = offset;
    qint64 acknowledged = offset;
    qint64 shown = offset;
    QByteArray piece(kPiece, Qt::Uninitialized);
    auto collect = [&]() {
        if (!ReadPacket(&type, &id, &body)) {
            failure = ChannelError();
            return false;
        }
        if (type != kStatus) {
            failure = QStringLiteral("the server's SFTP answered out of turn");
            return false;
        }
        if (failure.isEmpty())
            failure = StatusOf(body);
        waiting.pop_front();
        acknowledged = std::min(total, acknowledged + kPiece);
        return true;
    };
    while (failure.isEmpty() && position < total) {
        if (abort) {
            failure = QStringLiteral("Stopped");
            break;
        }
        const qint64 read = source.read(piece.data(), std::min(kPiece, total - position));
        if (read <= 0) {
            failure = read < 0 ? source.errorString()
                               : QStringLiteral("the file changed while it was sent");
            break;
        }
        QByteArray write;
        const quint32 writeId = nextId_++;
        Put32(write, writeId);
        PutString(write, handle);
        Put64(write, static_cast<quint64>(position));
        PutString(write, QByteArray::fromRawData(piece.constData(), read));
        if (!SendPacket(kWrite, write)) {
            failure = ChannelError();
            break;
        }
        waiting.push_back(writeId);
        position += read;
        if (static_cast<int>(waiting.size()) >= kInFlight && !collect())
            break;
        if (acknowledged - shown >= kProgressStep) {
            shown = acknowledged;
            progress(acknowledged, total);
        }
    }
    while (!broken_ && !waiting.empty() && collect()) {
    }
    if (broken_)
        return failure.isEmpty() ? ChannelError() : failure;

    QByteArray close;
    const quint32 closeId = nextId_++;
    Put32(close, closeId);
    PutString(close, handle);
    if (!SendPacket(kClose, close) || !ReadPacket(&type, &id, &body))
        return ChannelError();
    if (failure.isEmpty() && type == kStatus)
        failure = StatusOf(body);
    if (failure.isEmpty())
        progress(total, total);
    return failure;
}

} // namespace ardok
