#pragma once

#include "Connection.h"
#include "FtpClient.h"

namespace ardok {

// FTP, plain or explicit over TLS, behind the Connection interface. The client
// stays reachable for the events and statuses that the upload window shows
// for FTP.
class FtpConnection : public Connection {
    Q_OBJECT
public:
    explicit FtpConnection(QObject* parent = nullptr);

    FtpClient& Client() { return client_; }
    // Passive mode from the next data connection on, also within a session.
    void SetPassive(bool passive);

    bool LogIn() override;
    bool LogOut() override;
    bool List() override;
    bool ListExact() override;
    bool Stat(const QString& name) override;
    bool Fetch(const QString& name, qint64 limit) override;
    bool PrintFolder() override;
    QString CurrentFolder() const override { return folder_; }
    bool ChangeDir(const QString& folder) override;
    bool MakeDir(const QString& folder) override;
    bool Send(const QString& localPath, const QString& remoteName, qint64 offset = 0) override;
    bool Rename(const QString& from, const QString& to) override;
    bool Remove(const QString& name) override;
    void Abort() override;

    bool IsConnected() const override { return client_.IsConnected(); }
    bool IsBusy() const override { return client_.IsBusy(); }
    QString Encryption() const override { return client_.TlsProtocol(); }
    const PeerIdentity& Peer() const override { return peer_; }
    bool TrustPeer(QString* error) override;

private:
    void OnFinished(const FtpResult& result);
    QString HostKey() const;

    FtpClient client_;
    PeerIdentity peer_;
    bool loggingIn_ = false;
    FtpListing listing_ = FtpListing::Plain; // of the listing that runs
    bool listingExact_ = false;              // ListExact runs: "LIST -a" may fall back
    QString statName_;
    QString folder_;
};

// One line of a Unix long listing as an entry, with the size and time it gives
// (a time to the minute at best, read as UTC).
std::optional<RemoteItem> RemoteItemOfListingLine(const QString& line);
// One line of an MLSD listing ("type=file;size=5;modify=20240105120000; a.jpg");
// nothing for the folder itself, its parent and what is no entry.
std::optional<RemoteItem> RemoteItemOfMachineLine(const QString& line);

} // namespace ardok
