#pragma once

#include "FtpCommandKind.h"
#include "FtpEndpoint.h"
#include "FtpReply.h"
#include "PeerIdentity.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

#include <optional>

class QTcpServer;
class QSslError;
class QSslSocket;
class QHostInfo;

namespace ardok {

// Why an operation failed; the windows turn some of these into their own texts.
enum class FtpFailure {
    None,
    NotConnected,           // "Not Connected"
    UnsafeName,             // a name or login field holds CR, LF or NUL; nothing was sent
    InvalidHost,            // the name gives no address, or the host field is malformed
    ConnectionFailed,       // no connection, time-out or refused login
    ServerReply,            // the server refused a command; Text is its reply
    LocalFile,              // the local file cannot be read
    ActiveModeNoConnection, // the server never connected back for a transfer
    Network,                // the connection broke, stalled or spoke no FTP
    Untrusted,              // the server's certificate or host key was not accepted; see Peer()
    TlsUnavailable,         // TLS is required and the server does not offer it
    Tls,                    // TLS failed: handshake, protection or a data connection's session
    ListingTooLong,         // the listing was stopped after kMaxListingEntries entries
    Stopped,                // Abort() ended the operation and the connection
    ResumeRefused,          // the server can neither restart (REST) nor append (APPE)
    TooLarge,               // a retrieved file is larger than the caller's limit
};

// How a folder is listed: LIST as the user sees it, "LIST -a" with the hidden
// entries too, or MLSD (RFC 3659) with exact sizes and times.
enum class FtpListing { Plain, Hidden, Machine };

// What the server's FEAT reply offers of what the client can use.
struct FtpFeatures {
    bool Mlsd = false; // MLST, so MLSD lists folders
    bool Size = false;
    bool Mdtm = false;
};

// Explicit FTP over TLS: AUTH TLS after the greeting, PBSZ 0 and PROT P after
// the login, every data connection in TLS resuming the control connection's
// session.
enum class FtpSecurity {
    Plain,
    TlsWhenOffered, // a server that refuses AUTH TLS is used in clear (PlainFallback)
    TlsRequired,
};

struct FtpResult {
    bool Ok = true;
    FtpFailure Failure = FtpFailure::None;
    QString Text;
};

// Time limits; the tests shorten them.
struct FtpTimeouts {
    int ConnectMs = 200000;     // the name look-up and setting up the connection
    int ReplyMs = 60000;        // a reply, or progress of a data transfer
    int ActiveAcceptMs = 20000; // the server connecting back in active mode
};

// An FTP client over Qt Network. Every operation returns at once and ends with
// exactly one Finished(); the other signals report what happens meanwhile. One
// operation runs at a time: starting another one meanwhile returns false and
// does nothing.
// Data connections are active (PORT, EPRT for IPv6) unless passive is set
// (EPSV, else PASV, always to the control connection's peer). Names go to the
// server as UTF-8 and the transfer type is binary.
class FtpClient : public QObject {
    Q_OBJECT
public:
    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    // Copied at each Connect; the password is held only in memory.
    void SetHost(const QString& hostField) { host_ = hostField; }
    void SetUser(const QString& user) { user_ = user; }
    void SetPassword(const QString& password) { password_ = password; }
    void SetPassive(bool passive) { passive_ = passive; }
    void SetTimeouts(const FtpTimeouts& timeouts) { timeouts_ = timeouts; }
    void SetSecurity(FtpSecurity security) { security_ = security; }
    // SHA-256 digests of certificates taken although they do not verify (the
    // user accepted them); any other certificate must verify against the system's
    // authorities and the host name.
    void SetAcceptedCertificates(const QList<QByteArray>& digests) { accepted_ = digests; }
    // Authorities trusted besides the system's.
    void SetExtraAuthorities(const QList<QSslCertificate>& authorities) {
        authorities_ = authorities;
    }
    // Off only to see how a server treats data connections that do not resume
    // the control connection's TLS session.
    void SetTlsSessionReuse(bool reuse) { reuseTlsSession_ = reuse; }

    // The control connection is in TLS; its protocol ("TLS 1.3").
    bool IsEncrypted() const { return encrypted_; }
    QString TlsProtocol() const;
    // The certificate of the last TLS handshake, verified or not.
    const PeerIdentity& Peer() const { return peer_; }

    bool IsConnected() const { return loggedIn_; }
    bool IsBusy() const { return operation_ != Operation::None; }

    // Logs in; does nothing when already connected.
    bool Connect();
    // QUIT and close; does nothing when not connected.
    bool Disconnect();
    // Stops the operation that runs, a Connect still looking up or waiting for
    // the server among them, and closes the connection at once, without QUIT. The
    // operation ends with Finished (FtpFailure::Stopped), after Disconnected when
    // it was logged in; no failure event comes. False when nothing runs.
    bool Abort();
    // The current remote folder: ListItem per line. Machine needs
    // Features().Mlsd.
    bool List(FtpListing kind = FtpListing::Plain);
    // SIZE and MDTM of one file, as the server offers them: Stated, then
    // Finished; fails when the server offers neither or has no such file.
    bool Stat(const QString& name);
    // RETR of a file of at most limit bytes: Retrieved with its bytes, then
    // Finished (FtpFailure::TooLarge beyond the limit).
    bool Retrieve(const QString& name, qint64 limit);
    // PWD: WorkingFolder with the path the server names, then Finished.
    bool PrintDir();
    // What FEAT offered at the last login.
    const FtpFeatures& Features() const { return features_; }
    bool ChangeDir(const QString& folder);
    bool MakeDir(const QString& folder);
    // Stores the local file under remoteName in the current remote folder. With
    // an offset the remote file, that many bytes long, is continued from there:
    // REST and STOR, else APPE; FtpFailure::ResumeRefused when the server can do
    // neither.
    bool Upload(const QString& localPath, const QString& remoteName, qint64 offset = 0);
    bool Remove(const QString& name);
    bool Rename(const QString& from, const QString& to);

signals:
    void HostResolved();
    // detail: the name as typed and why it gives no address.
    void InvalidHost(const QString& detail);
    // detail: the server's reply to a refused login, or why no connection came about.
    void ConnectionFailed(const QString& detail);
    void Connected();
    void Disconnected();
    void TransactionStarted();
    void TransactionStopped();
    void ListItem(const QString& line);
    // SIZE (-1 when not offered) and MDTM (null when not offered) of Stat.
    void Stated(qint64 size, const QDateTime& modified);
    void Retrieved(const QByteArray& bytes);
    void WorkingFolder(const QString& path);
    void PacketSent(qint64 sent, qint64 total);
    // A network error on an open connection: the socket error's number and text.
    void NetworkError(int number, const QString& text);
    void Failure(FtpCommandKind kind);
    void Success(FtpCommandKind kind);
    void Unsupported(FtpCommandKind kind);
    void Finished(const ardok::FtpResult& result);
    // TLS when offered: the server refused AUTH TLS, the session goes on in clear.
    void PlainFallback();

private:
    enum class Operation {
        None,
        Connect,
        Disconnect,
        List,
        ChangeDir,
        MakeDir,
        Upload,
        Remove,
        Rename,
        Stat,
        Retrieve,
        PrintDir,
    };
    enum class Step {
        Idle,
        Resolving,
        Connecting,
        Greeting,
        Auth,
        TlsHandshake,
        User,
        Password,
        Pbsz,
        Prot,
        Type,
        Features,
        Utf8,
        Quit,
        Size,
        Mdtm,
        Pwd,
        Simple, // CWD / MKD / DELE / RNTO sent
        RenameFrom,
        Restart,
        Epsv,
        Pasv,
        PassiveConnecting,
        Port,
        Transfer, // LIST / MLSD / RETR / STOR / APPE sent
    };

    bool Begin(Operation operation, std::optional<FtpCommandKind> kind);
    bool FolderCommand(Operation operation, FtpCommandKind kind, const char* verb,
                       const QString& folder);
    void FinishLater(const FtpResult& result, const QString& invalidHost = QString());
    void Settle();
    void Complete(const FtpResult& result);
    void FailTransfer(FtpFailure failure, const QString& text, bool unsupported);
    // detail, shown after the event's own text, is text unless given.
    void FailConnect(FtpFailure failure, const QString& text, const QString& detail = QString(),
                     bool invalidHost = false);
    void EndSession(FtpFailure failure, const QString& text);
    void DropControl();
    void AbortSocket(QSslSocket*& socket);
    void AfterLogin();
    void StartTls();
    void OnControlEncrypted();
    void OnControlSslErrors(const QList<QSslError>& errors);
    void NotePeer(const QSslCertificate& certificate, const QList<QSslError>& errors);
    bool Ipv6Control() const;

    void OnLookedUp(const QHostInfo& info);
    void ConnectToNextAddress();
    void OnControlConnected();
    void OnControlError();
    void OnControlClosed();
    void ReadControl();
    void HandleReply(const FtpReply& reply);
    void Send(const QByteArray& line);
    void SendCommand(const char* verb, const QString& argument);

    void ReadFeatures(const FtpReply& reply);
    void SendMdtm();
    void StartDataConnection();
    void OpenListener();
    void OnDataAccepted();
    void ConnectPassive(quint16 port);
    void WireData();
    void OnDataConnected();
    void StartDataTls();
    void OnDataEncrypted();
    void OnDataSslErrors(const QList<QSslError>& errors);
    void SendTransferCommand();
    void ReadData();
    bool PassListingLine(QByteArray line);
    void StopListing(FtpFailure failure, const QString& why);
    void OnDataClosed();
    void OnDataError();
    void PumpUpload();
    void OnDataBytesWritten(qint64);
    void MarkTransactionStarted();
    void DataDone();
    void MaybeCompleteTransfer();
    void CloseData();

    void Touch();
    void OnTimeout();
    void OnAcceptTimeout();

    QString host_, user_, password_;
    bool passive_ = false;
    FtpTimeouts timeouts_;
    FtpSecurity security_ = FtpSecurity::Plain;
    QList<QByteArray> accepted_;
    QList<QSslCertificate> authorities_;
    bool reuseTlsSession_ = true;

    Operation operation_ = Operation::None;
    std::optional<FtpCommandKind> kind_; // the command under way, reported as it ends
    Step step_ = Step::Idle;
    bool loggedIn_ = false;
    bool finishing_ = false; // the ending events of an operation are being sent
    QString lastConnectError_;
    bool epsvRefused_ = false;
    FtpFeatures features_;
    FtpListing listing_ = FtpListing::Plain;
    qint64 statSize_ = -1;
    qint64 retrieveLimit_ = 0;
    QByteArray retrieved_;
    bool appending_ = false; // APPE sent after the server refused REST

    FtpEndpoint endpoint_;
    QList<QHostAddress> addresses_;
    int lookupId_ = -1;

    QSslSocket* control_ = nullptr;
    bool encrypted_ = false;
    bool untrusted_ = false; // the handshake saw a certificate nobody accepted
    PeerIdentity peer_;
    FtpReplyParser parser_;
    bool readingControl_ = false;
    bool controlPending_ = false;

    QTcpServer* listener_ = nullptr;
    QSslSocket* data_ = nullptr;
    bool dataReady_ = false; // connected (and checked) data connection
    bool transferCommandSent_ = false;
    bool preliminarySeen_ = false;
    bool dataTlsStarted_ = false;
    bool transactionStarted_ = false;
    bool dataDone_ = false;
    QString dataFault_;
    FtpFailure dataFailure_ = FtpFailure::Network; // how a data fault ends the transfer
    bool listingStopped_ = false;                  // we closed the listing's connection
    int listedEntries_ = 0;
    std::optional<FtpReply> finalReply_;
    QByteArray listBuffer_;
    QString remoteName_;
    QString renameTo_;
    qint64 offset_ = 0;
    QString localPath_;
    QFile file_;
    qint64 total_ = 0;
    qint64 sent_ = 0;
    qint64 queued_ = 0;
    bool readAll_ = false;

    QTimer timer_;
    QTimer acceptTimer_;
};

} // namespace ardok
