#include "PeerIdentity.h"

#include <QRegularExpression>

namespace ardok {

QString NormalFingerprint(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.startsWith(QLatin1String("SHA256:"), Qt::CaseInsensitive)) {
        QString key = text.mid(7);
        while (key.endsWith(QLatin1Char('=')))
            key.chop(1); // OpenSSH prints it without padding
        return QStringLiteral("SHA256:") + key;
    }
    QString hex = text;
    hex.remove(QLatin1Char(':')).remove(QLatin1Char(' '));
    const QLatin1String openssl("sha256Fingerprint="); // as "openssl x509 -fingerprint" prints it
    if (hex.startsWith(openssl, Qt::CaseInsensitive))
        hex = hex.mid(openssl.size());
    static const QRegularExpression sha256(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!sha256.match(hex).hasMatch())
        return text;
    hex = hex.toUpper();
    QString colons;
    for (int i = 0; i < hex.size(); i += 2) {
        if (i)
            colons += QLatin1Char(':');
        colons += hex.mid(i, 2);
    }
    return colons;
}

} // namespace ardok
