#pragma once

#include "Connection.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ardok {

class SftpSession;

// SFTP over libssh behind the Connection interface. libssh blocks, so every
// operation runs on a thread of the connection's own and reports back on the
// thread that owns the connection: a window never waits for the network.
// Host keys are checked against OpenSSH's known_hosts; the login tries the SSH
// agent, the user's keys (as ~/.ssh/config names them) and then the password.
class SftpConnection : public Connection {
    Q_OBJECT
public:
    explicit SftpConnection(QObject* parent = nullptr);
    ~SftpConnection() override;

    bool LogIn() override;
    bool LogOut() override;
    bool List() override;
    bool ListExact() override { return List(); }
    bool Stat(const QString& name) override;
    bool Fetch(const QString& name, qint64 limit) override;
    bool PrintFolder() override;
    bool ChangeDir(const QString& folder) override;
    bool MakeDir(const QString& folder) override;
    bool Send(const QString& localPath, const QString& remoteName, qint64 offset = 0) override;
    bool Rename(const QString& from, const QString& to) override;
    bool Remove(const QString& name) override;
    void Abort() override;

    bool IsConnected() const override { return connected_; }
    bool IsBusy() const override { return busy_; }
    QString Encryption() const override;
    const PeerIdentity& Peer() const override { return peer_; }
    bool TrustPeer(QString* error) override;

    // The remote folder the session is in.
    QString CurrentFolder() const override { return folder_; }

    struct Outcome; // what one operation on the session's thread gives back

private:
    bool Run(std::function<Outcome(SftpSession&)> job);
    bool Refuse(FtpFailure failure, const QString& text);
    std::optional<std::pair<FtpFailure, QString>> Refusal(const QString& name) const;
    void Done(const Outcome& outcome);

    QThread thread_;
    std::unique_ptr<SftpSession> session_; // used on thread_ only
    QObject* worker_ = nullptr;            // lives on thread_
    bool busy_ = false;
    bool connected_ = false;
    QString folder_;
    QString cipher_;
    PeerIdentity peer_;
    QByteArray knownHostsLine_; // of an unknown host key, for TrustPeer
    QString knownHostsFile_;
    std::shared_ptr<std::atomic<bool>> abort_;
};

} // namespace ardok
