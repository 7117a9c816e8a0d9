#include "SftpConnection.h"

#include "FtpEndpoint.h"
#include "KnownHostsFile.h"
#include "NarrowFileName.h"
#include "RemoteListing.h"
#include "SftpWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QSaveFile>
#include <QTimeZone>

#include <fcntl.h>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <cstring>

#ifdef _WIN32
// libssh's header declares it on Unix only, but the library has it on
// Windows too, where its own automatic key login calls it.
extern "C" int ssh_userauth_agent(ssh_session session, const char* username);
#endif

namespace ardok {

namespace {

QString Utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

QString Home() {
    return QDir::homePath();
}

QString StatusText(int status) {
    switch (status) {
    case SSH_FX_EOF:
        return QStringLiteral("end of file");
    case SSH_FX_NO_SUCH_FILE:
        return QStringLiteral("no such file or folder");
    case SSH_FX_PERMISSION_DENIED:
        return QStringLiteral("permission denied");
    case SSH_FX_FAILURE:
        return QStringLiteral("the server could not do it");
    case SSH_FX_BAD_MESSAGE:
        return QStringLiteral("bad message");
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST:
        return QStringLiteral("the connection was lost");
    case SSH_FX_OP_UNSUPPORTED:
        return QStringLiteral("the server does not support this");
    case SSH_FX_FILE_ALREADY_EXISTS:
        return QStringLiteral("it exists already");
    default:
        return QStringLiteral("error %1").arg(status);
    }
}

// The SHA-256 fingerprint of a key as OpenSSH prints it.
QString Fingerprint(ssh_key key) {
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (!key || ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0)
        return QString();
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    const QString fingerprint = NormalFingerprint(Utf8(text));
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
    return fingerprint;
}

QString realHostName(ssh_session session) {
    char* host = nullptr;
    ssh_options_get(session, SSH_OPTIONS_HOST, &host);
    const QString name = Utf8(host);
    ssh_string_free_char(host);
    return name;
}

// The host as known_hosts names it: "host", or "[host]:port" off port 22.
QByteArray KnownHostsName(ssh_session session) {
    const QByteArray host = realHostName(session).toLower().toUtf8();
    unsigned int port = 22;
    ssh_options_get_port(session, &port);
    if (port == 0 || port == 22)
        return host;
    return '[' + host + "]:" + QByteArray::number(port);
}

// The fingerprint of the key that known_hosts holds for the host.
QString KnownFingerprint(const QString& knownHostsFile, const FtpEndpoint& endpoint,
                         const QString& host) {
    QFile file(knownHostsFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray name = endpoint.Port == 22
                                ? host.toUtf8()
                                : QStringLiteral("[%1]:%2").arg(host).arg(endpoint.Port).toUtf8();
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ssh_knownhosts_entry* entry = nullptr;
        if (line.isEmpty() ||
            ssh_known_hosts_parse_line(name.constData(), line.constData(), &entry) != SSH_OK)
            continue;
        const QString fingerprint = Fingerprint(entry->publickey);
        ssh_knownhosts_entry_free(entry);
        if (!fingerprint.isEmpty())
            return fingerprint;
    }
    return QString();
}

} // namespace

struct SftpConnection::Outcome {
    FtpResult Result;
    bool Connected = false;
    QString Folder;
    QString Cipher;
    bool HasPeer = false;
    PeerIdentity Peer;
    QByteArray KnownHostsLine;
    QString KnownHostsFile;
    QList<RemoteItem> Items;
    std::optional<QByteArray> Bytes; // of a Fetch
};

// The libssh session and the remote folder, used on the connection's thread only.
class SftpSession {
public:
    using Outcome = SftpConnection::Outcome;
    using Ask = std::function<std::optional<QString>(Connection::Secret, const QString&)>;
    using Progress = std::function<void(qint64, qint64)>;

    ~SftpSession() { Close(); }

    Outcome LogIn(const ConnectionOptions& options, const Ask& ask, const std::atomic<bool>& abort);
    Outcome LogOut();
    Outcome List();
    Outcome ChangeDir(const QString& folder);
    Outcome MakeDir(const QString& folder);
    Outcome Send(const QString& localPath, const QString& remoteName, qint64 offset,
                 const Progress& progress, const std::atomic<bool>& abort);
    Outcome Rename(const QString& from, const QString& to);
    Outcome Remove(const QString& name);
    Outcome Stat(const QString& name);
    Outcome Fetch(const QString& name, qint64 limit);

private:
    Outcome Failed(FtpFailure failure, const QString& text);
    Outcome SftpFailed(const QString& what);
    Outcome Good() {
        Outcome outcome;
        outcome.Connected = sftp_ != nullptr;
        outcome.Folder = folder_;
        return outcome;
    }
    QByteArray Path(const QString& name) const;
    bool Authenticate(const ConnectionOptions& options, const Ask& ask, QString* why);
    int TryKeyFile(const QString& path);
    ssh_known_hosts_e KnownServer(const QString& knownHostsFile);
    void Close();

    static int AskPassphrase(const char* prompt, char* buffer, size_t length, int echo, int verify,
                             void* self);

    ssh_session ssh_ = nullptr;
    sftp_session sftp_ = nullptr;
    std::unique_ptr<SftpWriter> writer_; // the pipelined writes, on a channel of their own
    QString folder_;
    const Ask* ask_ = nullptr;
    QString keyFile_; // whose passphrase is asked for, when we read the key
    ssh_callbacks_struct callbacks_{};
};

void SftpSession::Close() {
    writer_.reset();
    if (sftp_)
        sftp_free(sftp_);
    sftp_ = nullptr;
    if (ssh_) {
        if (ssh_is_connected(ssh_))
            ssh_disconnect(ssh_);
        ssh_free(ssh_);
    }
    ssh_ = nullptr;
    folder_.clear();
}

SftpSession::Outcome SftpSession::Failed(FtpFailure failure, const QString& text) {
    Outcome outcome;
    outcome.Result = {false, failure, text};
    if (ssh_ &&
        (!ssh_is_connected(ssh_) || (ssh_get_status(ssh_) & (SSH_CLOSED | SSH_CLOSED_ERROR)) ||
         (sftp_ &&
          (ssh_channel_is_eof(sftp_->channel) || ssh_channel_is_closed(sftp_->channel))))) {
        // The session is gone: libssh may still call it connected for a while
        // after its socket or the SFTP channel has ended.
        Close();
        outcome.Result.Failure = FtpFailure::Network;
    }
    outcome.Connected = sftp_ != nullptr;
    outcome.Folder = folder_;
    return outcome;
}

SftpSession::Outcome SftpSession::SftpFailed(const QString& what) {
    const int status = sftp_ ? sftp_get_error(sftp_) : SSH_FX_NO_CONNECTION;
    QString text = what + QStringLiteral(": ") + StatusText(status);
    if (status == SSH_FX_OK || status == SSH_FX_CONNECTION_LOST || status == SSH_FX_NO_CONNECTION)
        text = what + QStringLiteral(": ") + Utf8(ssh_get_error(ssh_));
    return Failed(FtpFailure::ServerReply, text);
}

QByteArray SftpSession::Path(const QString& name) const {
    if (name.startsWith(QLatin1Char('/')))
        return name.toUtf8();
    if (folder_.endsWith(QLatin1Char('/')))
        return (folder_ + name).toUtf8();
    return (folder_ + QLatin1Char('/') + name).toUtf8();
}

int SftpSession::AskPassphrase(const char*, char* buffer, size_t length, int, int, void* self) {
    auto* session = static_cast<SftpSession*>(self);
    QString key = session->keyFile_;
    if (key.isEmpty()) {
        char* identity = nullptr;
        ssh_userauth_publickey_auto_get_current_identity(session->ssh_, &identity);
        key = identity ? Utf8(identity) : QStringLiteral("the key");
        ssh_string_free_char(identity);
    }
    const auto answer = session->ask_ && *session->ask_
                            ? (*session->ask_)(Connection::Secret::KeyPassphrase, key)
                            : std::nullopt;
    if (!answer)
        return -1;
    const QByteArray bytes = answer->toUtf8();
    if (static_cast<size_t>(bytes.size()) + 1 > length)
        return -1;
    std::memcpy(buffer, bytes.constData(), bytes.size() + 1);
    return 0;
}

// A key file read by its wide name (libssh opens files by narrow ones). Its
// public half beside it (KEY.pub), where there is one, is offered first, so
// that a passphrase is asked for only when the server takes the key.
int SftpSession::TryKeyFile(const QString& path) {
    constexpr qint64 kMaxKeyFile = 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxKeyFile)
        return SSH_AUTH_DENIED;
    const QByteArray text = file.readAll();
    QFile publicFile(path + QStringLiteral(".pub"));
    if (publicFile.size() <= kMaxKeyFile && publicFile.open(QIODevice::ReadOnly)) {
        const QByteArrayList fields = publicFile.readAll().simplified().split(' ');
        ssh_key publicKey = nullptr;
        if (fields.size() >= 2 &&
            ssh_pki_import_pubkey_base64(fields[1].constData(),
                                         ssh_key_type_from_name(fields[0].constData()),
                                         &publicKey) == SSH_OK) {
            const int offered = ssh_userauth_try_publickey(ssh_, nullptr, publicKey);
            ssh_key_free(publicKey);
            if (offered != SSH_AUTH_SUCCESS)
                return offered;
        }
    }
    ssh_key key = nullptr;
    keyFile_ = path;
    const int imported = ssh_pki_import_privkey_base64(text.constData(), nullptr,
                                                       &SftpSession::AskPassphrase, this, &key);
    keyFile_.clear();
    if (imported != SSH_OK)
        return SSH_AUTH_DENIED;
    const int result = ssh_userauth_publickey(ssh_, nullptr, key);
    ssh_key_free(key);
    return result;
}

bool SftpSession::Authenticate(const ConnectionOptions& options, const Ask& ask, QString* why) {
    if (ssh_userauth_none(ssh_, nullptr) == SSH_AUTH_SUCCESS)
        return true;
    const int methods = ssh_userauth_list(ssh_, nullptr);
    if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
        // The agent first, then the key named for this run, then the keys the
        // configuration names and the usual ones, asking for passphrases.
        if (!options.IdentityFile.isEmpty() &&
            (ssh_userauth_agent(ssh_, nullptr) == SSH_AUTH_SUCCESS ||
             TryKeyFile(options.IdentityFile) == SSH_AUTH_SUCCESS))
            return true;
        if (ssh_userauth_publickey_auto(ssh_, nullptr, nullptr) == SSH_AUTH_SUCCESS)
            return true;
        // The usual keys libssh could not open: the user's folder is not
        // named in the ANSI code page.
        const QString sshFolder = Home() + QStringLiteral("/.ssh");
        if (!NarrowFileName(sshFolder))
            for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
                const QString path = sshFolder + QLatin1Char('/') + QLatin1String(name);
                if (QFileInfo(path).isFile() && TryKeyFile(path) == SSH_AUTH_SUCCESS)
                    return true;
            }
    }
    if (methods & SSH_AUTH_METHOD_PASSWORD) {
        QString password = options.Password;
        if (password.isEmpty() && ask) {
            char* user = nullptr;
            ssh_options_get(ssh_, SSH_OPTIONS_USER, &user);
            char* host = nullptr;
            ssh_options_get(ssh_, SSH_OPTIONS_HOST, &host);
            const auto typed =
                ask(Connection::Secret::Password, Utf8(user) + QLatin1Char('@') + Utf8(host));
            ssh_string_free_char(user);
            ssh_string_free_char(host);
            password = typed.value_or(QString());
        }
        if (!password.isEmpty() &&
            ssh_userauth_password(ssh_, nullptr, password.toUtf8().constData()) == SSH_AUTH_SUCCESS)
            return true;
    }
    *why = QStringLiteral("The server refused the login (no key, agent or password was "
                          "accepted): %1")
               .arg(Utf8(ssh_get_error(ssh_)));
    return false;
}

// The user's known_hosts read by its wide name, then the system's, as libssh
// reads them.
ssh_known_hosts_e SftpSession::KnownServer(const QString& knownHostsFile) {
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(ssh_, &key) != SSH_OK)
        return SSH_KNOWN_HOSTS_ERROR;
    const QByteArray name = KnownHostsName(ssh_);
    ssh_known_hosts_e found = CheckKnownHostsFile(knownHostsFile, name, key);
    if (found != SSH_KNOWN_HOSTS_OK) {
        char* system = nullptr;
        if (ssh_options_get(ssh_, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, &system) == SSH_OK && system) {
            const ssh_known_hosts_e known =
                CheckKnownHostsFile(QFile::decodeName(system), name, key);
            if (known != SSH_KNOWN_HOSTS_UNKNOWN)
                found = known;
        }
        ssh_string_free_char(system);
    }
    ssh_key_free(key);
    return found;
}

SftpSession::Outcome SftpSession::LogIn(const ConnectionOptions& options, const Ask& ask,
                                        const std::atomic<bool>& abort) {
    Close();
    const auto endpoint = ParseFtpEndpoint(options.HostField, nullptr, 22);
    if (!endpoint)
        return Failed(FtpFailure::InvalidHost, QStringLiteral("Invalid host"));
    ssh_ = ssh_new();
    if (!ssh_)
        return Failed(FtpFailure::ConnectionFailed, QStringLiteral("Cannot start SSH"));
    const QByteArray sshDir = QFile::encodeName(Home() + QStringLiteral("/.ssh"));
    const QByteArray config =
        QFile::encodeName(options.SshConfigFile.isEmpty() ? Home() + QStringLiteral("/.ssh/config")
                                                          : options.SshConfigFile);
    const QString knownHostsFile = options.KnownHostsFile.isEmpty()
                                       ? Home() + QStringLiteral("/.ssh/known_hosts")
                                       : options.KnownHostsFile;
    const QByteArray knownHosts = QFile::encodeName(knownHostsFile);
    const QByteArray host = endpoint->Host.toUtf8();
    bool process = false;
    ssh_options_set(ssh_, SSH_OPTIONS_PROCESS_CONFIG, &process);
    ssh_options_set(ssh_, SSH_OPTIONS_SSH_DIR, sshDir.constData());
    ssh_options_set(ssh_, SSH_OPTIONS_HOST, host.constData());
    // AES-GCM first: with the processor's AES instructions it costs the least
    // per byte. The user's configuration, read next, may choose otherwise.
    for (const auto option : {SSH_OPTIONS_CIPHERS_C_S, SSH_OPTIONS_CIPHERS_S_C})
        ssh_options_set(ssh_, option,
                        "aes128-gcm@openssh.com,aes256-gcm@openssh.com,chacha20-poly1305@"
                        "openssh.com,aes128-ctr,aes192-ctr,aes256-ctr");
    if (QFileInfo(QFile::decodeName(config)).isFile())
        ssh_options_parse_config(ssh_, config.constData());
    // What was typed wins over the configuration.
    if (options.HostField.contains(QLatin1Char(':')) ||
        !QFileInfo::exists(QFile::decodeName(config))) {
        const unsigned int port = endpoint->Port;
        ssh_options_set(ssh_, SSH_OPTIONS_PORT, &port);
    }
    if (!options.User.isEmpty())
        ssh_options_set(ssh_, SSH_OPTIONS_USER, options.User.toUtf8().constData());
    ssh_options_set(ssh_, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    // known_hosts that libssh cannot open by its narrow name is read here, and
    // the host's known key types are preferred, as libssh prefers them.
    const bool ownKnownHosts = !NarrowFileName(knownHostsFile);
    if (ownKnownHosts) {
        const QByteArray algorithms = KnownHostKeyAlgorithms(knownHostsFile, KnownHostsName(ssh_));
        if (!algorithms.isEmpty())
            ssh_options_set(ssh_, SSH_OPTIONS_HOSTKEYS, algorithms.constData());
    }
    const long seconds = std::max(1, options.Timeouts.value_or(FtpTimeouts()).ConnectMs / 1000);
    ssh_options_set(ssh_, SSH_OPTIONS_TIMEOUT, &seconds);
    ask_ = &ask;
    callbacks_ = {};
    callbacks_.userdata = this;
    callbacks_.auth_function = &SftpSession::AskPassphrase;
    ssh_callbacks_init(&callbacks_);
    ssh_set_callbacks(ssh_, &callbacks_);

    const QString name = realHostName(ssh_);
    if (QHostAddress(name).isNull() && QHostInfo::fromName(name).addresses().isEmpty())
        return Failed(FtpFailure::InvalidHost, QStringLiteral("Invalid host: %1").arg(name));
    if (abort)
        return Failed(FtpFailure::ConnectionFailed, QStringLiteral("Stopped"));
    if (ssh_connect(ssh_) != SSH_OK) {
        const QString why = Utf8(ssh_get_error(ssh_));
        Close();
        return Failed(FtpFailure::ConnectionFailed,
                      QStringLiteral("Connection failed: %1").arg(why));
    }

    // The host key, against known_hosts.
    Outcome refused;
    refused.HasPeer = true;
    PeerIdentity& peer = refused.Peer;
    peer.Type = PeerIdentity::Kind::HostKey;
    peer.Host = options.HostField.trimmed();
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(ssh_, &key) == SSH_OK) {
        peer.Fingerprint = Fingerprint(key);
        peer.KeyType = Utf8(ssh_key_type_to_char(ssh_key_type(key)));
    }
    ssh_key_free(key);
    const ssh_known_hosts_e known =
        ownKnownHosts ? KnownServer(knownHostsFile) : ssh_session_is_known_server(ssh_);
    if (known == SSH_KNOWN_HOSTS_CHANGED || known == SSH_KNOWN_HOSTS_OTHER) {
        peer.Remembered = KnownFingerprint(knownHostsFile, *endpoint, realHostName(ssh_));
        if (peer.Remembered.isEmpty())
            peer.Remembered = QStringLiteral("another key");
        peer.Problems
            << QStringLiteral("the host key differs from the one in %1").arg(knownHostsFile);
        Close();
        refused.Result = {false, FtpFailure::Untrusted,
                          QStringLiteral("The host key of %1 has changed: it is %2, %3 knows %4")
                              .arg(peer.Host, peer.Fingerprint, knownHostsFile, peer.Remembered)};
        return refused;
    }
    if (known != SSH_KNOWN_HOSTS_OK) {
        QStringList trusted;
        for (const QString& fingerprint : options.TrustedFingerprints)
            trusted << NormalFingerprint(fingerprint);
        if (peer.Fingerprint.isEmpty() || !trusted.contains(peer.Fingerprint)) {
            peer.Problems << QStringLiteral("the host key is not in %1").arg(knownHostsFile);
            char* line = nullptr;
            if (ssh_session_export_known_hosts_entry(ssh_, &line) == SSH_OK)
                refused.KnownHostsLine = QByteArray(line);
            ssh_string_free_char(line);
            refused.KnownHostsFile = knownHostsFile;
            Close();
            refused.Result = {false, FtpFailure::Untrusted,
                              QStringLiteral("The host key of %1 is not known: %2 %3")
                                  .arg(peer.Host, peer.KeyType, peer.Fingerprint)};
            return refused;
        }
    }

    QString why;
    if (abort || !Authenticate(options, ask, &why)) {
        Close();
        Outcome failed =
            Failed(FtpFailure::ConnectionFailed, abort ? QStringLiteral("Stopped") : why);
        failed.HasPeer = true;
        failed.Peer = peer;
        return failed;
    }
    sftp_ = sftp_new(ssh_);
    if (!sftp_ || sftp_init(sftp_) != SSH_OK) {
        const QString text =
            QStringLiteral("The server offers no SFTP: %1").arg(Utf8(ssh_get_error(ssh_)));
        Close();
        return Failed(FtpFailure::ConnectionFailed, text);
    }
    char* home = sftp_canonicalize_path(sftp_, ".");
    folder_ = home ? Utf8(home) : QStringLiteral("/");
    ssh_string_free_char(home);
    Outcome good = Good();
    good.HasPeer = true;
    good.Peer = peer;
    good.Cipher = Utf8(ssh_get_cipher_out(ssh_));
    return good;
}

SftpSession::Outcome SftpSession::LogOut() {
    Close();
    return Good();
}

SftpSession::Outcome SftpSession::List() {
    sftp_dir dir = sftp_opendir(sftp_, folder_.toUtf8().constData());
    if (!dir)
        return SftpFailed(QStringLiteral("Cannot list %1").arg(folder_));
    Outcome outcome = Good();
    while (sftp_attributes attributes = sftp_readdir(sftp_, dir)) {
        const QString name = Utf8(attributes->name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) {
            sftp_attributes_free(attributes);
            continue;
        }
        // As an FTP listing: a server can never fill the memory with one, and the
        // entries so far stay.
        if (outcome.Items.size() == kMaxListingEntries) {
            sftp_attributes_free(attributes);
            sftp_closedir(dir);
            outcome.Result = {false, FtpFailure::ListingTooLong, ListingTooLongText()};
            return outcome;
        }
        RemoteItem item;
        item.Name = name;
        item.IsFolder = attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
        item.IsLink = attributes->type == SSH_FILEXFER_TYPE_SYMLINK;
        if (attributes->flags & SSH_FILEXFER_ATTR_SIZE)
            item.Size = static_cast<qint64>(attributes->size);
        if (attributes->flags & SSH_FILEXFER_ATTR_ACMODTIME)
            item.Modified = QDateTime::fromSecsSinceEpoch(attributes->mtime, QTimeZone::utc());
        item.ExactTime = item.Modified.isValid();
        outcome.Items << item;
        sftp_attributes_free(attributes);
    }
    const bool complete = sftp_dir_eof(dir);
    sftp_closedir(dir);
    if (!complete)
        return SftpFailed(QStringLiteral("Cannot list %1").arg(folder_));
    return outcome;
}

SftpSession::Outcome SftpSession::ChangeDir(const QString& folder) {
    char* resolved = sftp_canonicalize_path(sftp_, Path(folder).constData());
    if (!resolved)
        return SftpFailed(QStringLiteral("Cannot change to %1").arg(folder));
    const QString path = Utf8(resolved);
    ssh_string_free_char(resolved);
    sftp_attributes attributes = sftp_stat(sftp_, path.toUtf8().constData());
    if (!attributes)
        return SftpFailed(QStringLiteral("Cannot change to %1").arg(folder));
    const bool isFolder = attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
    sftp_attributes_free(attributes);
    if (!isFolder)
        return Failed(FtpFailure::ServerReply,
                      QStringLiteral("Cannot change to %1: it is not a folder").arg(folder));
    folder_ = path;
    return Good();
}

SftpSession::Outcome SftpSession::MakeDir(const QString& folder) {
    if (sftp_mkdir(sftp_, Path(folder).constData(), 0755) != 0)
        return SftpFailed(QStringLiteral("Cannot make the folder %1").arg(folder));
    return Good();
}

SftpSession::Outcome SftpSession::Rename(const QString& from, const QString& to) {
    if (sftp_rename(sftp_, Path(from).constData(), Path(to).constData()) != 0)
        return SftpFailed(QStringLiteral("Cannot rename %1 to %2").arg(from, to));
    return Good();
}

SftpSession::Outcome SftpSession::Remove(const QString& name) {
    if (sftp_unlink(sftp_, Path(name).constData()) != 0)
        return SftpFailed(QStringLiteral("Cannot remove %1").arg(name));
    return Good();
}

SftpSession::Outcome SftpSession::Stat(const QString& name) {
    sftp_attributes attributes = sftp_stat(sftp_, Path(name).constData());
    if (!attributes)
        return SftpFailed(QStringLiteral("Cannot find %1").arg(name));
    Outcome outcome = Good();
    RemoteItem item;
    item.Name = name;
    item.IsFolder = attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
    if (attributes->flags & SSH_FILEXFER_ATTR_SIZE)
        item.Size = static_cast<qint64>(attributes->size);
    if (attributes->flags & SSH_FILEXFER_ATTR_ACMODTIME)
        item.Modified = QDateTime::fromSecsSinceEpoch(attributes->mtime, QTimeZone::utc());
    item.ExactTime = item.Modified.isValid();
    sftp_attributes_free(attributes);
    outcome.Items << item;
    return outcome;
}

SftpSession::Outcome SftpSession::Fetch(const QString& name, qint64 limit) {
    sftp_file file = sftp_open(sftp_, Path(name).constData(), O_RDONLY, 0);
    if (!file)
        return SftpFailed(QStringLiteral("Cannot read %1").arg(name));
    QByteArray bytes;
    char piece[32 * 1024];
    for (;;) {
        const ssize_t read = sftp_read(file, piece, sizeof piece);
        if (read < 0) {
            sftp_close(file);
            return SftpFailed(QStringLiteral("Cannot read %1").arg(name));
        }
        if (read == 0)
            break;
        bytes.append(piece, read);
        if (bytes.size() > limit) {
            sftp_close(file);
            return Failed(FtpFailure::TooLarge,
                          QStringLiteral("%1 is larger than %2 bytes").arg(name).arg(limit));
        }
    }
    sftp_close(file);
    Outcome outcome = Good();
    outcome.Bytes = bytes;
    return outcome;
}

SftpSession::Outcome SftpSession::Send(const QString& localPath, const QString& remoteName,
                                       qint64 offset, const Progress& progress,
                                       const std::atomic<bool>& abort) {
    QFile file(localPath);
    if (QFileInfo(localPath).isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString why =
            QFileInfo(localPath).isDir() ? QStringLiteral("it is a folder") : file.errorString();
        return Failed(FtpFailure::LocalFile,
                      QStringLiteral("Cannot read %1: %2").arg(localPath, why));
    }
    const qint64 total = file.size();
    offset = std::clamp<qint64>(offset, 0, total);
    if (offset > 0 && !file.seek(offset))
        return Failed(FtpFailure::LocalFile,
                      QStringLiteral("Cannot read %1: %2").arg(localPath, file.errorString()));
    if (!writer_)
        writer_ = std::make_unique<SftpWriter>(ssh_);
    progress(offset, total);
    const QString why = writer_->Store(file, Path(remoteName), offset, total, progress, abort);
    const bool ended = writer_->Ended();
    if (writer_->Broken())
        writer_.reset();
    if (!why.isEmpty()) {
        // libssh may not have seen the connection go yet when the channel
        // already has: without the session the step is sent again on a new one.
        if (ended)
            Close();
        return Failed(why == QLatin1String("Stopped") || ended ? FtpFailure::Network
                                                               : FtpFailure::ServerReply,
                      QStringLiteral("Cannot write %1: %2").arg(remoteName, why));
    }
    if (!file.atEnd() && file.read(1).size() > 0)
        return Failed(FtpFailure::LocalFile,
                      QStringLiteral("The file %1 changed while it was sent").arg(localPath));
    return Good();
}

// --- the connection -------------------------------------------------------------

SftpConnection::SftpConnection(QObject* parent)
    : Connection(parent), session_(std::make_unique<SftpSession>()),
      abort_(std::make_shared<std::atomic<bool>>(false)) {
    qRegisterMetaType<ardok::FtpResult>();
    ssh_init();
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("sftp"));
    thread_.start();
}

SftpConnection::~SftpConnection() {
    *abort_ = true;
    // The session closes on its own thread, after the job that runs there.
    SftpSession* session = session_.release();
    QMetaObject::invokeMethod(
        worker_, [session] { delete session; }, Qt::QueuedConnection);
    thread_.quit();
    thread_.wait();
}

QString SftpConnection::Encryption() const {
    if (!connected_)
        return QString();
    return cipher_.isEmpty() ? QStringLiteral("SSH") : QStringLiteral("SSH, %1").arg(cipher_);
}

bool SftpConnection::Run(std::function<Outcome(SftpSession&)> job) {
    if (busy_)
        return false;
    busy_ = true;
    *abort_ = false;
    SftpSession* session = session_.get();
    QMetaObject::invokeMethod(
        worker_,
        [this, session, job = std::move(job)] {
            const Outcome outcome = job(*session);
            QMetaObject::invokeMethod(
                this, [this, outcome] { Done(outcome); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

void SftpConnection::Done(const Outcome& outcome) {
    busy_ = false;
    const bool wasConnected = connected_;
    connected_ = outcome.Connected;
    folder_ = outcome.Folder;
    if (outcome.HasPeer) {
        peer_ = outcome.Peer;
        knownHostsLine_ = outcome.KnownHostsLine;
        knownHostsFile_ = outcome.KnownHostsFile;
    }
    if (!outcome.Cipher.isEmpty())
        cipher_ = outcome.Cipher;
    for (const RemoteItem& item : outcome.Items)
        emit Item(item);
    if (outcome.Bytes)
        emit Fetched(*outcome.Bytes);
    if (wasConnected && !connected_)
        emit Closed();
    emit Finished(outcome.Result);
}

// Ends an operation that cannot start in the way one that ran ends: later.
bool SftpConnection::Refuse(FtpFailure failure, const QString& text) {
    Outcome outcome;
    outcome.Connected = connected_;
    outcome.Folder = folder_;
    outcome.Result = {failure == FtpFailure::None, failure, text};
    return Run([outcome](SftpSession&) { return outcome; });
}

// Nothing when the operation may start on a name; else why not.
std::optional<std::pair<FtpFailure, QString>> SftpConnection::Refusal(const QString& name) const {
    if (!connected_)
        return std::make_pair(FtpFailure::NotConnected, QStringLiteral("Not Connected"));
    if (IsUnsafeFtpName(name))
        return std::make_pair(FtpFailure::UnsafeName,
                              QStringLiteral("The name holds a line break or a NUL character"));
    return std::nullopt;
}

bool SftpConnection::LogIn() {
    if (busy_)
        return false;
    if (connected_)
        return Refuse(FtpFailure::None, QString());
    const ConnectionOptions options = options_;
    // Questions go to the owner's thread and wait there for their answer.
    const auto ask = [this](Secret secret, const QString& about) {
        std::optional<QString> answer;
        if (askSecret_)
            QMetaObject::invokeMethod(
                this, [&] { answer = askSecret_(secret, about); }, Qt::BlockingQueuedConnection);
        return answer;
    };
    const auto abort = abort_;
    return Run([options, ask, abort](SftpSession& session) {
        return session.LogIn(options, ask, *abort);
    });
}

bool SftpConnection::LogOut() {
    if (busy_)
        return false;
    if (!connected_)
        return Refuse(FtpFailure::None, QString());
    return Run([](SftpSession& session) { return session.LogOut(); });
}

bool SftpConnection::List() {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(QString()))
        return Refuse(refusal->first, refusal->second);
    return Run([](SftpSession& session) { return session.List(); });
}

bool SftpConnection::Stat(const QString& name) {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(name))
        return Refuse(refusal->first, refusal->second);
    return Run([name](SftpSession& session) { return session.Stat(name); });
}

bool SftpConnection::Fetch(const QString& name, qint64 limit) {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(name))
        return Refuse(refusal->first, refusal->second);
    return Run([name, limit](SftpSession& session) { return session.Fetch(name, limit); });
}

// The session always knows its folder.
bool SftpConnection::PrintFolder() {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(QString()))
        return Refuse(refusal->first, refusal->second);
    return Refuse(FtpFailure::None, QString());
}

bool SftpConnection::ChangeDir(const QString& folder) {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(folder))
        return Refuse(refusal->first, refusal->second);
    return Run([folder](SftpSession& session) { return session.ChangeDir(folder); });
}

bool SftpConnection::MakeDir(const QString& folder) {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(folder))
        return Refuse(refusal->first, refusal->second);
    return Run([folder](SftpSession& session) { return session.MakeDir(folder); });
}

bool SftpConnection::Rename(const QString& from, const QString& to) {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(from + to))
        return Refuse(refusal->first, refusal->second);
    return Run([from, to](SftpSession& session) { return session.Rename(from, to); });
}

bool SftpConnection::Remove(const QString& name) {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(name))
        return Refuse(refusal->first, refusal->second);
    return Run([name](SftpSession& session) { return session.Remove(name); });
}

bool SftpConnection::Send(const QString& localPath, const QString& remoteName, qint64 offset) {
    if (busy_)
        return false;
    if (const auto refusal = Refusal(remoteName))
        return Refuse(refusal->first, refusal->second);
    // Progress is handed to the owner's thread as it comes.
    const auto progress = [this](qint64 sent, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, sent, total] { emit Progress(sent, total); }, Qt::QueuedConnection);
    };
    const auto abort = abort_;
    return Run([=](SftpSession& session) {
        return session.Send(localPath, remoteName, offset, progress, *abort);
    });
}

void SftpConnection::Abort() {
    if (busy_)
        *abort_ = true;
}

bool SftpConnection::TrustPeer(QString* error) {
    if (peer_.Type != PeerIdentity::Kind::HostKey || peer_.Changed() || knownHostsLine_.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no host key to remember");
        return false;
    }
    // known_hosts grows by the one line, as OpenSSH adds one.
    const QFileInfo info(knownHostsFile_);
    if (!QDir().exists(info.absolutePath())) {
        if (!QDir().mkpath(info.absolutePath())) {
            if (error)
                *error = QStringLiteral("Cannot make the folder of %1").arg(knownHostsFile_);
            return false;
        }
        QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
    }
    QFile file(knownHostsFile_);
    QByteArray line = knownHostsLine_;
    if (!line.endsWith('\n'))
        line += '\n';
    if (!file.open(QIODevice::Append) || file.write(line) != line.size() || !file.flush()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(knownHostsFile_, file.errorString());
        return false;
    }
    knownHostsLine_.clear();
    return true;
}

} // namespace ardok
