#pragma once

#include "FtpClient.h"
#include "PeerIdentity.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace ardok {

// The stored value "protocol": how the upload window and the publishing
// commands reach the server.
enum class PublishProtocol : int {
    Ftp = 0,               // plain FTP: the password goes in clear
    FtpTlsWhenOffered = 1, // the default when nothing is stored
    FtpTlsRequired = 2,
    Sftp = 3,
};
inline constexpr PublishProtocol kDefaultProtocol = PublishProtocol::FtpTlsWhenOffered;
// A stored number outside 0-3 counts as the default.
PublishProtocol ProtocolFromStored(int stored);

// One entry of a remote folder. Size and modification time are there where the
// protocol gives them (-1 and a null time otherwise).
struct RemoteItem {
    QString Name;
    bool IsFolder = false;
    bool IsLink = false;
    qint64 Size = -1;
    QDateTime Modified;
    bool ExactTime = false; // to the second (MLSD, MDTM, SFTP); else from a LIST line at best
};

// What a connection needs to log in; copied at each LogIn.
struct ConnectionOptions {
    PublishProtocol Protocol = kDefaultProtocol;
    QString HostField; // host, host:port, [IPv6]:port; FTP 21, SFTP 22 unless given
    QString User;
    QString Password; // held in memory only; SFTP may not need it
    bool Passive = false;
    // Fingerprints trusted for this run only (--trust-fingerprint), never remembered.
    QStringList TrustedFingerprints;
    // The remembered FTPS certificates; empty: none are.
    QString CertificatesFile;
    // SSH: where OpenSSH keeps them for this user unless set.
    QString IdentityFile;
    QString KnownHostsFile;
    QString SshConfigFile;
    std::optional<FtpTimeouts> Timeouts;     // the client's own unless set
    QList<QSslCertificate> ExtraAuthorities; // trusted besides the system's
};

// A session with a server that the publishing engine talks to. Every operation
// returns at once (false, doing nothing, while another one runs) and ends with
// exactly one Finished(); Item and Progress report what happens meanwhile.
class Connection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void SetOptions(const ConnectionOptions& options) { options_ = options; }
    const ConnectionOptions& Options() const { return options_; }
    // Asks for a secret the login needs, on the thread that owns the connection:
    // a key's passphrase (about: the key), or the password when none was given
    // and the server wants one (about: user@host). Nothing: the user gave none.
    enum class Secret { KeyPassphrase, Password };
    using SecretQuestion =
        std::function<std::optional<QString>(Secret secret, const QString& about)>;
    void SetSecretQuestion(SecretQuestion ask) { askSecret_ = std::move(ask); }

    virtual bool LogIn() = 0; // does nothing when logged in already
    virtual bool LogOut() = 0;
    virtual bool List() = 0; // Item for each entry of the current folder
    // Item for every entry of the current folder, hidden ones too, with sizes and
    // times as exact as the server tells them: FTP's MLSD where offered, else
    // "LIST -a", else LIST; SFTP's attributes.
    virtual bool ListExact() = 0;
    // Item with the size and time of one file, as exactly as the server tells
    // them; fails when there is no such file or the server tells neither.
    virtual bool Stat(const QString& name) = 0;
    // Fetched with the bytes of a small remote file; fails beyond limit bytes
    // (FtpFailure::TooLarge).
    virtual bool Fetch(const QString& name, qint64 limit) = 0;
    // Learns the absolute path of the current folder: CurrentFolder() then.
    virtual bool PrintFolder() = 0;
    virtual QString CurrentFolder() const = 0;
    virtual bool ChangeDir(const QString& folder) = 0;
    virtual bool MakeDir(const QString& folder) = 0;
    // Stores the local file under remoteName. With an offset, the remote file,
    // that many bytes long already, is continued from there with the rest;
    // FtpFailure::ResumeRefused (nothing changed) when the server cannot.
    virtual bool Send(const QString& localPath, const QString& remoteName, qint64 offset = 0) = 0;
    // Where the server lets a rename replace an existing file, it does so at once.
    virtual bool Rename(const QString& from, const QString& to) = 0;
    virtual bool Remove(const QString& name) = 0;
    // Stops a login in progress; it ends with its Finished().
    virtual void Abort() = 0;

    virtual bool IsConnected() const = 0;
    virtual bool IsBusy() const = 0;
    // Empty when the session is not encrypted; else how ("TLS 1.3", "SSH").
    virtual QString Encryption() const = 0;
    // The certificate or host key of the last login, verified or not.
    virtual const PeerIdentity& Peer() const = 0;
    // Remembers the peer of a login refused as Untrusted (an unknown, not a
    // changed one) for good: the FTPS certificates file or known_hosts.
    virtual bool TrustPeer(QString* error) = 0;

signals:
    void Finished(const ardok::FtpResult& result);
    void Item(const ardok::RemoteItem& item);
    void Fetched(const QByteArray& bytes);
    void Progress(qint64 sent, qint64 total);
    // TLS when offered: the server offers none and the session goes on in clear.
    void PlainFallback();
    // The session ended: logged out, or the server or the network closed it.
    void Closed();

protected:
    ConnectionOptions options_;
    SecretQuestion askSecret_;
};

// The connection for options.Protocol.
std::unique_ptr<Connection> MakeConnection(PublishProtocol protocol, QObject* parent = nullptr);

} // namespace ardok
