#pragma once

#include "FtpEndpoint.h"

#include <QByteArray>
#include <QString>

namespace ardok {

// The certificates a user accepted for FTPS hosts although they do not verify:
// one per host, "host:port FINGERPRINT" lines in the file ftps-certificates
// beside the settings file. SSH host keys live in OpenSSH's known_hosts
// instead (see SftpConnection).
class TrustStore {
public:
    explicit TrustStore(QString file) : file_(std::move(file)) {}
    const QString& File() const { return file_; }

    // Beside the settings file: $XDG_CONFIG_HOME/Brenvale/Ardok Folimar/, on
    // Windows the same folders under the user's application data. Empty when
    // no such folder is known.
    static QString DefaultFile();
    // The host as the file names it: its name in lower case and its port.
    static QString HostKey(const FtpEndpoint& endpoint);

    // The fingerprint remembered for the host; empty when none is.
    QString Remembered(const QString& hostKey) const;
    // Remembers fingerprint for the host in place of any earlier one; the file
    // is replaced whole, so a failed write loses nothing.
    bool Remember(const QString& hostKey, const QString& fingerprint, QString* error);

private:
    QString file_;
};

} // namespace ardok
