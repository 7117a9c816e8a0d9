#include "FtpClient.h"

#include "LocalSelection.h"
#include "RemoteListing.h"
#include "TlsDataClose.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTcpServer>

#include <algorithm>

namespace ardok {

namespace {

constexpr qint64 kUploadPiece = 64 * 1024;
constexpr qint64 kUploadQueue = 256 * 1024; // bytes handed to the socket ahead of the network
constexpr qint64 kControlReadBuffer = 256 * 1024;

bool IsRefused(int code) {
    return code >= 400 && code <= 599;
}
bool IsUnsupported(int code) {
    return code >= 500 && code <= 502;
}

QHostAddress Plain(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4 && address.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(v4);
    QHostAddress plain = address;
    plain.setScopeId(QString());
    return plain;
}

bool SameHost(const QHostAddress& a, const QHostAddress& b) {
    return Plain(a) == Plain(b);
}

// The port of a 229 reply: "(|||port|)" with any delimiter.
std::optional<quint16> ExtendedPassivePort(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("\\((.)\\1\\1(\\d{1,5})\\1\\)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const uint port = match.captured(2).toUInt();
    if (port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

// The port of a 227 reply; the address it names is never used.
std::optional<quint16> PassivePort(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const uint high = match.captured(5).toUInt();
    const uint low = match.captured(6).toUInt();
    if (high > 255 || low > 255 || (high == 0 && low == 0))
        return std::nullopt;
    return static_cast<quint16>(high * 256 + low);
}

// Accepts active-mode data connections as TLS-capable sockets: on a secured
// session the client starts TLS on them too.
class SslSocketServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

QByteArray Digest(const QSslCertificate& certificate) {
    return certificate.digest(QCryptographicHash::Sha256);
}

// The path of a 257 reply: between the first quote and the next one that is
// not doubled ("" stands for one quote).
QString QuotedPath(const QString& line) {
    const qsizetype start = line.indexOf(QLatin1Char('"'));
    if (start < 0)
        return QString();
    QString path;
    for (qsizetype i = start + 1; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('"')) {
            path += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            path += QLatin1Char('"');
            ++i;
        } else {
            return path;
        }
    }
    return QString(); // no closing quote
}

QString Names(const QStringList& parts) {
    return parts.join(QStringLiteral(", "));
}

} // namespace

FtpClient::FtpClient(QObject* parent) : QObject(parent) {
    qRegisterMetaType<ardok::FtpResult>();
    timer_.setSingleShot(true);
    acceptTimer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FtpClient::OnTimeout);
    connect(&acceptTimer_, &QTimer::timeout, this, &FtpClient::OnAcceptTimeout);
}

FtpClient::~FtpClient() {
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
    CloseData();
    if (control_) {
        control_->disconnect(this);
        control_->abort();
    }
}

// --- operations ---------------------------------------------------------------

bool FtpClient::Begin(Operation operation, std::optional<FtpCommandKind> kind) {
    if (operation_ != Operation::None)
        return false;
    operation_ = operation;
    kind_ = kind;
    return true;
}

bool FtpClient::Connect() {
    if (!Begin(Operation::Connect, std::nullopt))
        return false;
    if (loggedIn_) {
        FinishLater({});
        return true;
    }
    if (IsUnsafeFtpName(host_) || IsUnsafeFtpName(user_) || IsUnsafeFtpName(password_)) {
        FinishLater({false, FtpFailure::UnsafeName,
                     QStringLiteral("The host, the user name or the password holds a line break "
                                    "or a NUL character")});
        return true;
    }
    QString why;
    const auto endpoint = ParseFtpEndpoint(host_, &why);
    if (!endpoint) {
        const QString detail = QStringLiteral("\"%1\": %2").arg(host_.trimmed(), why);
        FinishLater({false, FtpFailure::InvalidHost, QStringLiteral("Invalid host: ") + detail},
                    detail);
        return true;
    }
    endpoint_ = *endpoint;
    features_ = {};
    lastConnectError_.clear();
    encrypted_ = false;
    untrusted_ = false;
    peer_ = {};
    control_ = new QSslSocket(this);
    connect(control_, &QSslSocket::encrypted, this, &FtpClient::OnControlEncrypted);
    connect(control_, &QSslSocket::sslErrors, this, &FtpClient::OnControlSslErrors);
    // Read as the replies are parsed, so an endless reply never piles up unread.
    control_->setReadBufferSize(kControlReadBuffer);
    connect(control_, &QTcpSocket::connected, this, &FtpClient::OnControlConnected);
    connect(control_, &QTcpSocket::readyRead, this, &FtpClient::ReadControl);
    connect(control_, &QTcpSocket::errorOccurred, this, &FtpClient::OnControlError);
    connect(control_, &QTcpSocket::disconnected, this, &FtpClient::OnControlClosed);
    timer_.start(timeouts_.ConnectMs);

    QHostAddress literal;
    if (literal.setAddress(endpoint_.Host)) {
        addresses_ = {literal};
        step_ = Step::Connecting;
        ConnectToNextAddress();
    } else {
        step_ = Step::Resolving;
        lookupId_ = QHostInfo::lookupHost(endpoint_.Host, this, &FtpClient::OnLookedUp);
    }
    return true;
}

bool FtpClient::Disconnect() {
    if (!Begin(Operation::Disconnect, std::nullopt))
        return false;
    if (!loggedIn_ || !control_) {
        FinishLater({});
        return true;
    }
    step_ = Step::Quit;
    Send("QUIT");
    return true;
}

bool FtpClient::Abort() {
    if (operation_ == Operation::None || finishing_)
        return false;
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    const bool wasLoggedIn = loggedIn_;
    step_ = Step::Idle;
    DropControl();
    Settle();
    finishing_ = true; // nothing of the old connection counts any more
    QTimer::singleShot(0, this, [this, wasLoggedIn] {
        if (wasLoggedIn)
            emit Disconnected();
        Complete({false, FtpFailure::Stopped, QStringLiteral("Stopped; the connection is closed")});
    });
    return true;
}

bool FtpClient::List(FtpListing kind) {
    if (!Begin(Operation::List, FtpCommandKind::List))
        return false;
    if (!loggedIn_) {
        FinishLater({false, FtpFailure::NotConnected, QStringLiteral("Not Connected")});
        return true;
    }
    listing_ = kind;
    StartDataConnection();
    return true;
}

bool FtpClient::Stat(const QString& name) {
    if (!Begin(Operation::Stat, std::nullopt))
        return false;
    if (!loggedIn_) {
        FinishLater({false, FtpFailure::NotConnected, QStringLiteral("Not Connected")});
    } else if (IsUnsafeFtpName(name)) {
        FinishLater({false, FtpFailure::UnsafeName,
                     QStringLiteral("The file name holds a line break or a NUL character")});
    } else if (!features_.Size && !features_.Mdtm) {
        FinishLater({false, FtpFailure::ServerReply,
                     QStringLiteral("The server tells no file's size or time (no SIZE, no MDTM)")});
    } else {
        remoteName_ = name;
        statSize_ = -1;
        if (features_.Size) {
            step_ = Step::Size;
            SendCommand("SIZE", name);
        } else {
            SendMdtm();
        }
    }
    return true;
}

void FtpClient::SendMdtm() {
    step_ = Step::Mdtm;
    SendCommand("MDTM", remoteName_);
}

bool FtpClient::Retrieve(const QString& name, qint64 limit) {
    if (!Begin(Operation::Retrieve, std::nullopt))
        return false;
    if (!loggedIn_) {
        FinishLater({false, FtpFailure::NotConnected, QStringLiteral("Not Connected")});
        return true;
    }
    if (IsUnsafeFtpName(name)) {
        FinishLater({false, FtpFailure::UnsafeName,
                     QStringLiteral("The file name holds a line break or a NUL character")});
        return true;
    }
    remoteName_ = name;
    retrieveLimit_ = limit;
    retrieved_.clear();
    StartDataConnection();
    return true;
}

bool FtpClient::PrintDir() {
    if (!Begin(Operation::PrintDir, std::nullopt))
        return false;
    if (!loggedIn_) {
        FinishLater({false, FtpFailure::NotConnected, QStringLiteral("Not Connected")});
        return true;
    }
    step_ = Step::Pwd;
    Send("PWD");
    return true;
}

bool FtpClient::ChangeDir(const QString& folder) {
    return FolderCommand(Operation::ChangeDir, FtpCommandKind::ChangeDir, "CWD", folder);
}

bool FtpClient::MakeDir(const QString& folder) {
    return FolderCommand(Operation::MakeDir, FtpCommandKind::MakeDir, "MKD", folder);
}

bool FtpClient::Remove(const QString& name) {
    return FolderCommand(Operation::Remove, FtpCommandKind::Delete, "DELE", name);
}

bool FtpClient::Rename(const QString& from, const QString& to) {
    if (IsUnsafeFtpName(to)) {
        if (!Begin(Operation::Rename, FtpCommandKind::Rename))
            return false;
        FinishLater({false, FtpFailure::UnsafeName,
                     QStringLiteral("The file name holds a line break or a NUL character")});
        return true;
    }
    renameTo_ = to;
    return FolderCommand(Operation::Rename, FtpCommandKind::Rename, "RNFR", from);
}

// A command on one folder that the server answers with a single reply.
bool FtpClient::FolderCommand(Operation operation, FtpCommandKind kind, const char* verb,
                              const QString& folder) {
    if (!Begin(operation, kind))
        return false;
    if (!loggedIn_) {
        FinishLater({false, FtpFailure::NotConnected, QStringLiteral("Not Connected")});
    } else if (IsUnsafeFtpName(folder)) {
        FinishLater({false, FtpFailure::UnsafeName,
                     QStringLiteral("The folder name holds a line break or a NUL character")});
    } else {
        step_ = operation == Operation::Rename ? Step::RenameFrom : Step::Simple;
        SendCommand(verb, folder);
    }
    return true;
}

bool FtpClient::Upload(const QString& localPath, const QString& remoteName, qint64 offset) {
    if (!Begin(Operation::Upload, FtpCommandKind::Upload))
        return false;
    if (!loggedIn_) {
        FinishLater({false, FtpFailure::NotConnected, QStringLiteral("Not Connected")});
        return true;
    }
    if (IsUnsafeFtpName(remoteName)) {
        FinishLater({false, FtpFailure::UnsafeName,
                     QStringLiteral("The file name holds a line break or a NUL character")});
        return true;
    }
    QString why;
    if (!OpenRegularFile(file_, localPath, why)) {
        FinishLater({false, FtpFailure::LocalFile,
                     QStringLiteral("Cannot read %1: %2").arg(localPath, why)});
        return true;
    }
    localPath_ = localPath;
    remoteName_ = remoteName;
    total_ = file_.size();
    offset_ = std::clamp<qint64>(offset, 0, total_);
    if (offset_ > 0 && !file_.seek(offset_)) {
        const QString why = file_.errorString();
        file_.close();
        FinishLater({false, FtpFailure::LocalFile,
                     QStringLiteral("Cannot read %1: %2").arg(localPath, why)});
        return true;
    }
    StartDataConnection();
    return true;
}

// --- ending operations --------------------------------------------------------

void FtpClient::FinishLater(const FtpResult& result, const QString& invalidHost) {
    QTimer::singleShot(0, this, [this, result, invalidHost] {
        finishing_ = true;
        if (!invalidHost.isEmpty())
            emit InvalidHost(invalidHost);
        Complete(result);
    });
}

// Stops the clocks and drops what belongs to the operation, before any event
// that may open a box and run a nested event loop.
void FtpClient::Settle() {
    timer_.stop();
    acceptTimer_.stop();
    CloseData();
    file_.close();
    if (step_ != Step::Resolving)
        step_ = Step::Idle;
}

void FtpClient::Complete(const FtpResult& result) {
    Settle();
    offset_ = 0;
    finishing_ = false;
    operation_ = Operation::None;
    kind_.reset();
    emit Finished(result);
}

void FtpClient::FailTransfer(FtpFailure failure, const QString& text, bool unsupported) {
    Settle();
    finishing_ = true;
    if (kind_) {
        if (unsupported)
            emit Unsupported(*kind_);
        emit Failure(*kind_);
    }
    Complete({false, failure, text});
}

void FtpClient::FailConnect(FtpFailure failure, const QString& text, const QString& detail,
                            bool invalidHost) {
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    step_ = Step::Idle;
    DropControl();
    Settle();
    finishing_ = true;
    if (invalidHost)
        emit InvalidHost(detail.isEmpty() ? text : detail);
    else if (failure != FtpFailure::Untrusted) // the caller asks about the certificate
        emit ConnectionFailed(detail.isEmpty() ? text : detail);
    Complete({false, failure, text});
}

// The control connection is gone or can no longer be trusted: close it and fail
// whatever was running.
void FtpClient::EndSession(FtpFailure failure, const QString& text) {
    if (operation_ == Operation::Connect && !finishing_ && !loggedIn_) {
        FailConnect(FtpFailure::ConnectionFailed, text);
        return;
    }
    const bool wasLoggedIn = loggedIn_;
    DropControl();
    if (finishing_ || operation_ == Operation::None) {
        if (wasLoggedIn)
            emit Disconnected();
        return;
    }
    Settle();
    finishing_ = true;
    if (wasLoggedIn)
        emit Disconnected();
    if (operation_ == Operation::Disconnect) {
        Complete({});
        return;
    }
    if (kind_)
        emit Failure(*kind_);
    Complete({false, failure, text});
}

void FtpClient::DropControl() {
    loggedIn_ = false;
    encrypted_ = false;
    epsvRefused_ = false;
    parser_.Reset();
    AbortSocket(control_);
}

// Closes a connection at once and lets the socket go; nothing of it reaches
// the client any more.
void FtpClient::AbortSocket(QSslSocket*& socket) {
    if (!socket)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    socket = nullptr;
}

// --- the control connection ---------------------------------------------------

void FtpClient::OnLookedUp(const QHostInfo& info) {
    lookupId_ = -1;
    if (step_ != Step::Resolving)
        return;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        const QString why = info.error() != QHostInfo::NoError
                                ? info.errorString()
                                : QStringLiteral("it has no address");
        const QString detail = QStringLiteral("\"%1\": %2").arg(endpoint_.Host, why);
        FailConnect(FtpFailure::InvalidHost, QStringLiteral("Invalid host: ") + detail, detail,
                    true);
        return;
    }
    emit HostResolved();
    if (!control_ || step_ != Step::Resolving)
        return;
    addresses_ = info.addresses();
    step_ = Step::Connecting;
    ConnectToNextAddress();
}

void FtpClient::ConnectToNextAddress() {
    if (addresses_.isEmpty()) {
        FailConnect(FtpFailure::ConnectionFailed,
                    QStringLiteral("Connection failed: %1").arg(lastConnectError_),
                    lastConnectError_);
        return;
    }
    const QHostAddress address = addresses_.takeFirst();
    control_->abort();
    control_->connectToHost(address, endpoint_.Port);
}

void FtpClient::OnControlConnected() {
    // Commands are small and each waits for its reply: no Nagle delay.
    control_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    step_ = Step::Greeting;
    Touch();
}

void FtpClient::OnControlError() {
    if (!control_)
        return;
    const auto error = control_->error();
    if (step_ == Step::Connecting) {
        lastConnectError_ = control_->errorString();
        // Leave the socket's own signal handler before reusing the socket.
        QTimer::singleShot(0, this, [this] {
            if (control_ && step_ == Step::Connecting)
                ConnectToNextAddress();
        });
        return;
    }
    if (step_ == Step::TlsHandshake) {
        if (untrusted_)
            FailConnect(FtpFailure::Untrusted,
                        QStringLiteral("The server's certificate is not trusted (%1); SHA-256 "
                                       "fingerprint %2")
                            .arg(peer_.Problems.join(QStringLiteral("; ")), peer_.Fingerprint));
        else
            FailConnect(FtpFailure::Tls,
                        QStringLiteral("TLS failed: %1").arg(control_->errorString()));
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError)
        return; // disconnected() follows
    const QString text = control_->errorString();
    if (loggedIn_)
        emit NetworkError(static_cast<int>(error), text);
    EndSession(FtpFailure::Network, text);
}

// --- TLS on the control connection ---------------------------------------------

QString FtpClient::TlsProtocol() const {
    if (!encrypted_ || !control_)
        return QString();
    switch (control_->sessionProtocol()) {
    case QSsl::TlsV1_3:
        return QStringLiteral("TLS 1.3");
    case QSsl::TlsV1_2:
        return QStringLiteral("TLS 1.2");
    default:
        return QStringLiteral("TLS");
    }
}

void FtpClient::StartTls() {
    step_ = Step::TlsHandshake;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The session ticket is kept, so that data connections can resume it.
    config.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    if (!authorities_.isEmpty())
        config.addCaCertificates(authorities_);
    control_->setSslConfiguration(config);
    control_->setPeerVerifyName(endpoint_.Host);
    control_->startClientEncryption();
    Touch();
}

void FtpClient::NotePeer(const QSslCertificate& certificate, const QList<QSslError>& errors) {
    peer_ = {};
    peer_.Type = PeerIdentity::Kind::Certificate;
    peer_.Host = host_.trimmed();
    peer_.Fingerprint = NormalFingerprint(QString::fromLatin1(Digest(certificate).toHex()));
    peer_.Subject = Names(certificate.subjectInfo(QSslCertificate::CommonName) +
                          certificate.subjectInfo(QSslCertificate::Organization));
    peer_.Issuer = Names(certificate.issuerInfo(QSslCertificate::CommonName) +
                         certificate.issuerInfo(QSslCertificate::Organization));
    peer_.ValidFrom = certificate.effectiveDate();
    peer_.ValidUntil = certificate.expiryDate();
    for (const QSslError& error : errors)
        if (!peer_.Problems.contains(error.errorString()))
            peer_.Problems << error.errorString();
}

void FtpClient::OnControlSslErrors(const QList<QSslError>& errors) {
    const QSslCertificate certificate = control_->peerCertificate();
    NotePeer(certificate, errors);
    if (!certificate.isNull() && accepted_.contains(Digest(certificate)))
        control_->ignoreSslErrors(); // the user trusted exactly this certificate
    else
        untrusted_ = true;
}

void FtpClient::OnControlEncrypted() {
    if (step_ != Step::TlsHandshake)
        return;
    encrypted_ = true;
    if (peer_.Type == PeerIdentity::Kind::None)
        NotePeer(control_->peerCertificate(), {});
    step_ = Step::User;
    SendCommand("USER", user_);
}

void FtpClient::OnControlClosed() {
    if (step_ == Step::Connecting)
        return; // a refused address; errorOccurred tries the next one
    if (step_ == Step::TlsHandshake) {
        FailConnect(FtpFailure::Tls, QStringLiteral("The server closed the connection during "
                                                    "the TLS handshake"));
        return;
    }
    ReadControl(); // a last reply (a 421) may still wait in the buffer
    if (!control_)
        return;
    EndSession(FtpFailure::Network, QStringLiteral("The server closed the connection"));
}

void FtpClient::ReadControl() {
    if (readingControl_) {
        controlPending_ = true;
        return;
    }
    readingControl_ = true;
    do {
        controlPending_ = false;
        if (!control_)
            break;
        parser_.Append(control_->readAll());
        while (control_) {
            const auto reply = parser_.Next();
            if (!reply)
                break;
            Touch();
            HandleReply(*reply);
        }
        if (control_ && parser_.Failed()) {
            const QString fault = parser_.Fault();
            if (loggedIn_)
                emit NetworkError(0, fault);
            EndSession(FtpFailure::Network, fault);
        }
    } while (controlPending_ && control_);
    readingControl_ = false;
}

void FtpClient::Send(const QByteArray& line) {
    control_->write(line + "\r\n");
    control_->flush(); // now, not at the next turn of the event loop
    Touch();
}

void FtpClient::SendCommand(const char* verb, const QString& argument) {
    Send(QByteArray(verb) + ' ' + argument.toUtf8());
}

void FtpClient::AfterLogin() {
    if (encrypted_) {
        step_ = Step::Pbsz;
        Send("PBSZ 0");
        return;
    }
    step_ = Step::Type;
    Send("TYPE I");
}

void FtpClient::HandleReply(const FtpReply& reply) {
    if (reply.Code == 421) {
        EndSession(FtpFailure::ServerReply, reply.Text());
        return;
    }
    const int code = reply.Code;
    switch (step_) {
    case Step::Greeting:
        if (reply.IsPreliminary())
            return;
        if (code >= 200 && code < 300) {
            if (security_ != FtpSecurity::Plain) {
                step_ = Step::Auth;
                Send("AUTH TLS");
                return;
            }
            step_ = Step::User;
            SendCommand("USER", user_);
        } else {
            FailConnect(FtpFailure::ConnectionFailed, reply.Text());
        }
        return;
    case Step::Auth:
        if (reply.IsPreliminary())
            return;
        if (code == 234) {
            StartTls();
        } else if (security_ == FtpSecurity::TlsRequired || code == 421) {
            FailConnect(
                FtpFailure::TlsUnavailable,
                QStringLiteral("The server does not offer FTP over TLS: %1").arg(reply.Text()));
        } else {
            emit PlainFallback();
            if (!control_ || step_ != Step::Auth)
                return;
            step_ = Step::User;
            SendCommand("USER", user_);
        }
        return;
    case Step::Pbsz:
    case Step::Prot:
        if (reply.IsPreliminary())
            return;
        if (code < 200 || code >= 300) {
            FailConnect(FtpFailure::Tls,
                        QStringLiteral("The server refused to protect the data connections: %1")
                            .arg(reply.Text()));
        } else if (step_ == Step::Pbsz) {
            step_ = Step::Prot;
            Send("PROT P");
        } else {
            step_ = Step::Type;
            Send("TYPE I");
        }
        return;
    case Step::User:
        if (reply.IsPreliminary())
            return;
        if (code == 331) {
            step_ = Step::Password;
            SendCommand("PASS", password_);
        } else if (code >= 200 && code < 300) {
            AfterLogin();
        } else {
            FailConnect(FtpFailure::ConnectionFailed, reply.Text());
        }
        return;
    case Step::Password:
        if (reply.IsPreliminary())
            return;
        if (code >= 200 && code < 300)
            AfterLogin();
        else
            FailConnect(FtpFailure::ConnectionFailed, reply.Text());
        return;
    case Step::Type:
        if (reply.IsPreliminary())
            return;
        if (code >= 200 && code < 300) {
            step_ = Step::Features;
            Send("FEAT");
        } else {
            FailConnect(FtpFailure::ConnectionFailed, reply.Text());
        }
        return;
    case Step::Features:
        if (reply.IsPreliminary())
            return;
        if (code == 211)
            ReadFeatures(reply);
        // Names are sent as UTF-8 whatever the answer; some servers want to be told.
        step_ = Step::Utf8;
        Send("OPTS UTF8 ON");
        return;
    case Step::Size:
        if (reply.IsPreliminary())
            return;
        if (code != 213) {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), false);
            return;
        }
        statSize_ = reply.Lines.value(0).mid(4).trimmed().toLongLong();
        if (features_.Mdtm) {
            SendMdtm();
            return;
        }
        Settle();
        finishing_ = true;
        emit Stated(statSize_, QDateTime());
        Complete({});
        return;
    case Step::Mdtm: {
        if (reply.IsPreliminary())
            return;
        const QDateTime modified =
            code == 213 ? ParseFtpTime(reply.Lines.value(0).mid(4).trimmed()) : QDateTime();
        if (!modified.isValid() && statSize_ < 0) {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), false);
            return;
        }
        Settle();
        finishing_ = true;
        emit Stated(statSize_, modified);
        Complete({});
        return;
    }
    case Step::Pwd: {
        if (reply.IsPreliminary())
            return;
        const QString path = code == 257 ? QuotedPath(reply.Lines.value(0)) : QString();
        if (path.isEmpty()) {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), false);
            return;
        }
        Settle();
        finishing_ = true;
        emit WorkingFolder(path);
        Complete({});
        return;
    }
    case Step::Utf8:
        if (reply.IsPreliminary())
            return;
        loggedIn_ = true;
        Settle();
        finishing_ = true;
        emit Connected();
        Complete({});
        return;
    case Step::Quit: {
        if (reply.IsPreliminary())
            return;
        DropControl();
        Settle();
        finishing_ = true;
        emit Disconnected();
        if (code >= 301 && code <= 599)
            Complete({false, FtpFailure::ServerReply, reply.Text()});
        else
            Complete({});
        return;
    }
    case Step::RenameFrom:
        if (reply.IsPreliminary())
            return;
        if (code == 350) {
            step_ = Step::Simple;
            SendCommand("RNTO", renameTo_);
        } else {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), IsUnsupported(code));
        }
        return;
    case Step::Restart:
        if (reply.IsPreliminary())
            return;
        step_ = Step::Transfer;
        if (code == 350) {
            SendCommand("STOR", remoteName_);
        } else if (code >= 500) {
            // No restart: the file is continued at its end instead.
            appending_ = true;
            SendCommand("APPE", remoteName_);
        } else {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), IsUnsupported(code));
        }
        return;
    case Step::Simple:
        if (reply.IsPreliminary())
            return;
        if (IsRefused(code)) {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), IsUnsupported(code));
        } else {
            Settle();
            finishing_ = true;
            if (kind_)
                emit Success(*kind_);
            Complete({});
        }
        return;
    case Step::Epsv:
        if (reply.IsPreliminary())
            return;
        if (code == 229) {
            if (const auto port = ExtendedPassivePort(reply.Text()))
                ConnectPassive(*port);
            else
                FailTransfer(FtpFailure::Network, reply.Text(), false);
        } else if (!Ipv6Control()) {
            epsvRefused_ = true;
            step_ = Step::Pasv;
            Send("PASV");
        } else {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), false);
        }
        return;
    case Step::Pasv:
        if (reply.IsPreliminary())
            return;
        if (code == 227) {
            if (const auto port = PassivePort(reply.Text()))
                ConnectPassive(*port);
            else
                FailTransfer(FtpFailure::Network, reply.Text(), false);
        } else {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), false);
        }
        return;
    case Step::Port:
        if (reply.IsPreliminary())
            return;
        if (code >= 200 && code < 300)
            SendTransferCommand();
        else
            FailTransfer(FtpFailure::ServerReply, reply.Text(), false);
        return;
    case Step::Transfer:
        if (reply.IsPreliminary()) {
            preliminarySeen_ = true;
            StartDataTls();
            MarkTransactionStarted();
            if (operation_ == Operation::Upload)
                PumpUpload();
            return;
        }
        if (listingStopped_) {
            // Whatever the server says about the listing we cut short.
            FailTransfer(dataFailure_, dataFault_, false);
            return;
        }
        if (code == 522 && encrypted_) {
            // The data connection's TLS was refused; never go on in clear.
            FailTransfer(FtpFailure::Tls,
                         QStringLiteral("The server refused the TLS of the data connection "
                                        "(it may demand that the control connection's TLS "
                                        "session be resumed): %1")
                             .arg(reply.Text()),
                         false);
            return;
        }
        if (code >= 500 && appending_) {
            FailTransfer(FtpFailure::ResumeRefused,
                         QStringLiteral("The server can neither restart nor append to %1: %2")
                             .arg(remoteName_, reply.Text()),
                         false);
            return;
        }
        if (code >= 300) {
            FailTransfer(FtpFailure::ServerReply, reply.Text(), IsUnsupported(code));
            return;
        }
        if (operation_ == Operation::Upload && code != 226 && code != 250) {
            // Only these two say the file was stored whole.
            FailTransfer(FtpFailure::ServerReply, reply.Text(), false);
            return;
        }
        finalReply_ = reply;
        if (operation_ == Operation::Upload && !dataDone_) {
            FailTransfer(FtpFailure::Network,
                         QStringLiteral("The server ended the upload before the whole file was "
                                        "sent: %1")
                             .arg(reply.Text()),
                         false);
            return;
        }
        MaybeCompleteTransfer();
        return;
    default:
        return; // nothing was asked: an unsolicited reply other than 421 is ignored
    }
}

bool FtpClient::Ipv6Control() const {
    return control_ && Plain(control_->peerAddress()).protocol() == QAbstractSocket::IPv6Protocol;
}

// --- data connections ---------------------------------------------------------

void FtpClient::StartDataConnection() {
    dataReady_ = false;
    transferCommandSent_ = false;
    preliminarySeen_ = false;
    dataTlsStarted_ = false;
    transactionStarted_ = false;
    dataDone_ = false;
    dataFault_.clear();
    dataFailure_ = FtpFailure::Network;
    listingStopped_ = false;
    listedEntries_ = 0;
    finalReply_.reset();
    listBuffer_.clear();
    sent_ = offset_;
    queued_ = offset_;
    readAll_ = false;
    appending_ = false;

    if (passive_) {
        if (epsvRefused_ && !Ipv6Control()) {
            step_ = Step::Pasv;
            Send("PASV");
        } else {
            step_ = Step::Epsv;
            Send("EPSV");
        }
        return;
    }
    OpenListener();
}

// Active mode: listen on the control connection's own local address and accept
// only the server's peer address.
void FtpClient::OpenListener() {
    const QHostAddress local = Plain(control_->localAddress());
    listener_ = new SslSocketServer(this);
    connect(listener_, &QTcpServer::newConnection, this, &FtpClient::OnDataAccepted);
    if (!listener_->listen(local, 0)) {
        const QString why = listener_->errorString();
        FailTransfer(FtpFailure::Network,
                     QStringLiteral("Cannot open a data connection: %1").arg(why), false);
        return;
    }
    const quint16 port = listener_->serverPort();
    step_ = Step::Port;
    if (local.protocol() == QAbstractSocket::IPv6Protocol) {
        Send(QStringLiteral("EPRT |2|%1|%2|").arg(local.toString()).arg(port).toLatin1());
    } else {
        const quint32 v4 = local.toIPv4Address();
        Send(QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
                 .arg((v4 >> 24) & 255)
                 .arg((v4 >> 16) & 255)
                 .arg((v4 >> 8) & 255)
                 .arg(v4 & 255)
                 .arg(port >> 8)
                 .arg(port & 255)
                 .toLatin1());
    }
    acceptTimer_.start(timeouts_.ActiveAcceptMs);
}

void FtpClient::OnDataAccepted() {
    while (listener_ && listener_->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(listener_->nextPendingConnection());
        if (!socket)
            continue;
        if (data_ || !control_ || !SameHost(socket->peerAddress(), control_->peerAddress())) {
            socket->abort(); // not the server, or a second connection
            socket->deleteLater();
            continue;
        }
        socket->setParent(this); // the listener goes before the connection does
        data_ = socket;
    }
    if (!data_)
        return; // keep waiting for the server
    acceptTimer_.stop();
    listener_->close();
    listener_->deleteLater();
    listener_ = nullptr;
    WireData();
    OnDataConnected();
    if (data_ && data_->bytesAvailable() > 0)
        ReadData();
}

void FtpClient::ConnectPassive(quint16 port) {
    step_ = Step::PassiveConnecting;
    data_ = new QSslSocket(this);
    connect(data_, &QTcpSocket::connected, this, &FtpClient::OnDataConnected);
    WireData();
    // The peer of the control connection, never an address a reply names.
    data_->connectToHost(control_->peerAddress(), port);
    Touch();
}

void FtpClient::WireData() {
    connect(data_, &QTcpSocket::readyRead, this, &FtpClient::ReadData);
    connect(data_, &QTcpSocket::disconnected, this, &FtpClient::OnDataClosed);
    connect(data_, &QTcpSocket::errorOccurred, this, &FtpClient::OnDataError);
    connect(data_, &QTcpSocket::bytesWritten, this, &FtpClient::OnDataBytesWritten);
    connect(data_, &QSslSocket::encrypted, this, &FtpClient::OnDataEncrypted);
    connect(data_, &QSslSocket::sslErrors, this, &FtpClient::OnDataSslErrors);
    connect(data_, &QSslSocket::encryptedBytesWritten, this, [this] {
        if (operation_ == Operation::Upload && !dataDone_)
            PumpUpload();
    });
}

void FtpClient::OnDataConnected() {
    data_->setSocketOption(QAbstractSocket::LowDelayOption, 1); // the last piece goes at once
    Touch();
    dataReady_ = !encrypted_;
    if (step_ == Step::PassiveConnecting)
        SendTransferCommand();
    else if (dataReady_ && operation_ == Operation::Upload)
        PumpUpload();
    else
        StartDataTls();
}

// TLS starts once the connection is up and the server has said that the
// transfer begins (before that some servers read the data connection in clear).
// The client speaks first whichever side connected, and resumes the control
// connection's session, as strict servers demand.
void FtpClient::StartDataTls() {
    if (!encrypted_ || !data_ || dataTlsStarted_ || !preliminarySeen_ ||
        data_->state() != QAbstractSocket::ConnectedState)
        return;
    dataTlsStarted_ = true;
    QSslConfiguration config = control_->sslConfiguration();
    if (!reuseTlsSession_) {
        config.setSessionTicket(QByteArray());
        config.setSslOption(QSsl::SslOptionDisableSessionSharing, true);
    }
    data_->setSslConfiguration(config);
    data_->setPeerVerifyName(endpoint_.Host);
    data_->startClientEncryption();
}

void FtpClient::OnDataEncrypted() {
    dataReady_ = true;
    Touch();
    if (operation_ == Operation::Upload)
        PumpUpload();
    else if (data_->bytesAvailable() > 0)
        ReadData();
}

// The data connection must show the control connection's certificate.
void FtpClient::OnDataSslErrors(const QList<QSslError>&) {
    const QSslCertificate certificate = data_->peerCertificate();
    if (!certificate.isNull() && certificate == control_->peerCertificate())
        data_->ignoreSslErrors();
}

void FtpClient::SendTransferCommand() {
    step_ = Step::Transfer;
    transferCommandSent_ = true;
    if (operation_ == Operation::List) {
        Send(listing_ == FtpListing::Machine  ? "MLSD"
             : listing_ == FtpListing::Hidden ? "LIST -a"
                                              : "LIST");
    } else if (operation_ == Operation::Retrieve) {
        SendCommand("RETR", remoteName_);
    } else if (offset_ > 0) {
        step_ = Step::Restart;
        Send(QByteArray("REST ") + QByteArray::number(offset_));
    } else {
        SendCommand("STOR", remoteName_);
    }
}

void FtpClient::MarkTransactionStarted() {
    if (transactionStarted_)
        return;
    transactionStarted_ = true;
    emit TransactionStarted();
}

void FtpClient::ReadData() {
    if (!data_)
        return;
    const QByteArray bytes = data_->readAll();
    if (operation_ == Operation::Retrieve && !dataDone_) {
        Touch();
        MarkTransactionStarted();
        retrieved_.append(bytes);
        if (retrieved_.size() > retrieveLimit_)
            StopListing(
                FtpFailure::TooLarge,
                QStringLiteral("%1 is larger than %2 bytes").arg(remoteName_).arg(retrieveLimit_));
        return;
    }
    if (operation_ != Operation::List || dataDone_)
        return;
    Touch();
    MarkTransactionStarted();
    listBuffer_.append(bytes);
    qsizetype start = 0;
    for (qsizetype end; (end = listBuffer_.indexOf('\n', start)) >= 0; start = end + 1) {
        if (!PassListingLine(listBuffer_.mid(start, end - start)))
            return;
    }
    listBuffer_.remove(0, start);
    if (listBuffer_.size() > kMaxListingLineBytes)
        PassListingLine(listBuffer_);
}

// Hands one line on; false when the listing had to stop there.
bool FtpClient::PassListingLine(QByteArray line) {
    if (line.size() > kMaxListingLineBytes) {
        StopListing(FtpFailure::Network,
                    QStringLiteral("The server sent a listing line longer than %1 KiB")
                        .arg(kMaxListingLineBytes / 1024));
        return false;
    }
    if (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromUtf8(line);
    const bool entry =
        listing_ == FtpListing::Machine ? !text.isEmpty() : ParseListingLine(text).has_value();
    if (entry && ++listedEntries_ > kMaxListingEntries) {
        StopListing(FtpFailure::ListingTooLong, ListingTooLongText());
        return false;
    }
    emit ListItem(text);
    return true;
}

// Closes the listing's data connection and waits for the server's last word
// on it, so the session stays usable.
void FtpClient::StopListing(FtpFailure failure, const QString& why) {
    dataFault_ = why;
    dataFailure_ = failure;
    listingStopped_ = true;
    listBuffer_.clear();
    AbortSocket(data_);
    DataDone();
}

void FtpClient::OnDataClosed() {
    if (!data_ || dataDone_)
        return;
    if (operation_ == Operation::List) {
        ReadData();
        if (!data_ || dataDone_)
            return; // the listing stopped
        if (!listBuffer_.isEmpty()) {
            const QByteArray line = listBuffer_;
            listBuffer_.clear();
            if (!PassListingLine(line))
                return;
        }
    } else if (operation_ == Operation::Retrieve) {
        ReadData();
        if (!data_ || dataDone_)
            return; // too large
    } else if (operation_ == Operation::Upload) {
        dataFault_ = QStringLiteral("The data connection closed before the whole file was sent");
    }
    if (encrypted_ && !dataReady_)
        dataFault_ = QStringLiteral("The data connection closed before its TLS was set up");
    if (encrypted_) {
        // After the server's close_notify our side closes too: some servers
        // wait for that before their final reply.
        data_->disconnect(this);
        data_->disconnectFromHost();
    }
    DataDone();
}

void FtpClient::OnDataError() {
    if (!data_ || dataDone_)
        return;
    const auto error = data_->error();
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // The server's close_notify: the end of the data, and no disconnected()
        // may follow. A plain close is followed by disconnected().
        if (encrypted_)
            OnDataClosed();
        return;
    }
    dataFault_ = data_->errorString();
    emit NetworkError(static_cast<int>(error), dataFault_);
    DataDone();
}

void FtpClient::PumpUpload() {
    if (!data_ || !dataReady_ || !preliminarySeen_ || dataDone_)
        return;
    // Bytes waiting in TLS count too: memory stays flat whatever the file's size.
    while (!readAll_ && data_->bytesToWrite() + data_->encryptedBytesToWrite() < kUploadQueue) {
        const QByteArray piece = file_.read(kUploadPiece);
        if (piece.isEmpty()) {
            if (file_.error() != QFileDevice::NoError) {
                dataFault_ =
                    QStringLiteral("Cannot read %1: %2").arg(localPath_, file_.errorString());
                data_->abort();
                DataDone();
                return;
            }
            readAll_ = true;
            break;
        }
        queued_ += piece.size();
        data_->write(piece);
        if (file_.atEnd())
            readAll_ = true; // no extra turn just to read nothing
    }
    if (readAll_ && data_->bytesToWrite() == 0) {
        if (queued_ != total_)
            dataFault_ = QStringLiteral("The file %1 changed while it was sent").arg(localPath_);
        data_->disconnect(this); // our own close is no fault
        if (encrypted_)
            CloseTlsDataConnection(data_, timeouts_.ReplyMs);
        else
            data_->disconnectFromHost();
        DataDone();
    }
}

void FtpClient::OnDataBytesWritten(qint64) {
    if (operation_ != Operation::Upload || dataDone_ || !data_)
        return;
    // Counted from what was queued and is no longer waiting: the signal's own
    // count is the file's bytes with OpenSSL but the encrypted records' with
    // Schannel, which would overstate every upload over TLS on Windows.
    sent_ = queued_ - data_->bytesToWrite();
    Touch();
    emit PacketSent(sent_, total_);
    PumpUpload();
}

void FtpClient::DataDone() {
    if (dataDone_)
        return;
    dataDone_ = true;
    if (dataFault_.isEmpty())
        emit TransactionStopped();
    MaybeCompleteTransfer();
}

void FtpClient::MaybeCompleteTransfer() {
    if (!dataDone_ || !finalReply_ || finishing_ || operation_ == Operation::None)
        return;
    if (!dataFault_.isEmpty()) {
        FailTransfer(dataFailure_, dataFault_, false);
    } else if (operation_ == Operation::Upload && sent_ != total_) {
        FailTransfer(FtpFailure::Network,
                     QStringLiteral("Only %1 of %2 bytes were sent").arg(sent_).arg(total_), false);
    } else {
        Settle();
        finishing_ = true;
        if (operation_ == Operation::Retrieve)
            emit Retrieved(retrieved_);
        if (kind_)
            emit Success(*kind_);
        Complete({});
    }
}

void FtpClient::ReadFeatures(const FtpReply& reply) {
    for (const QString& line : reply.Lines) {
        const QString feature = line.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (feature == QLatin1String("MLST"))
            features_.Mlsd = true;
        else if (feature == QLatin1String("SIZE"))
            features_.Size = true;
        else if (feature == QLatin1String("MDTM"))
            features_.Mdtm = true;
    }
}

void FtpClient::CloseData() {
    if (listener_) {
        listener_->disconnect(this);
        listener_->close();
        listener_->deleteLater();
        listener_ = nullptr;
    }
    if (data_) {
        data_->disconnect(this);
        if (data_->state() != QAbstractSocket::UnconnectedState)
            data_->disconnectFromHost();
        data_->deleteLater();
        data_ = nullptr;
    }
}

// --- time limits --------------------------------------------------------------

void FtpClient::Touch() {
    if (operation_ == Operation::None || finishing_)
        return;
    if (step_ == Step::Resolving || step_ == Step::Connecting)
        return; // one limit covers the look-up and the connection
    timer_.start(timeouts_.ReplyMs);
}

void FtpClient::OnTimeout() {
    if (operation_ == Operation::None || finishing_)
        return;
    if (!loggedIn_ && operation_ == Operation::Connect) {
        FailConnect(FtpFailure::ConnectionFailed, QStringLiteral("Connection timed out"));
        return;
    }
    EndSession(FtpFailure::Network, QStringLiteral("The server did not answer in time"));
}

void FtpClient::OnAcceptTimeout() {
    if (listener_ == nullptr || finishing_ || operation_ == Operation::None)
        return;
    // The server's state is unknown now: end the session rather than guess.
    EndSession(FtpFailure::ActiveModeNoConnection,
               QStringLiteral("The server did not connect back for the data transfer. Behind "
                              "most home routers active mode cannot work: try passive mode."));
}

} // namespace ardok
