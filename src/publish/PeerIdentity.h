#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ardok {

// Who answered at the other end: an FTPS server's certificate or an SSH
// server's host key, as the user is shown it before trusting it.
struct PeerIdentity {
    enum class Kind { None, Certificate, HostKey };
    Kind Type = Kind::None;
    QString Host;        // host[:port] as typed
    QString Fingerprint; // SHA-256: "AB:CD:..." for a certificate, "SHA256:..." for a host key
    QString Subject;     // certificates only
    QString Issuer;
    QDateTime ValidFrom;
    QDateTime ValidUntil;
    QString KeyType;      // host keys only
    QStringList Problems; // why it did not verify
    QString Remembered;   // the fingerprint trusted for this host before, when it differs
    bool Changed() const { return !Remembered.isEmpty(); }
};

// "sha256 fingerprint" as a user may type it: hex with or without colons, any
// case; or OpenSSH's "SHA256:base64". Both compare after this normalisation.
QString NormalFingerprint(const QString& typed);

} // namespace ardok
