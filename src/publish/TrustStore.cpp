#include "TrustStore.h"

#include "PeerIdentity.h"
#include "RegistrySettings.h"
#include "SettingsKeyPath.h"
#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace ardok {

namespace {

constexpr char kFileName[] = "ftps-certificates";
constexpr char kHeader[] = "# Certificates accepted for FTPS hosts although they did not verify:\n"
                           "# host:port SHA-256 fingerprint, one host a line.\n";

QStringList Lines(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
}

} // namespace

QString TrustStore::DefaultFile() {
#ifdef _WIN32
    const QString base = qEnvironmentVariable("APPDATA");
#else
    const auto config = XdgConfigHome();
    const QString base = config ? QString::fromStdString(*config) : QString();
#endif
    const auto folders = settings_internal::SettingsKeyFolders(kSettingsKey);
    if (base.isEmpty() || !folders)
        return QString();
    QString path = QDir::fromNativeSeparators(base);
    for (const std::string& folder : *folders)
        path += QLatin1Char('/') + QString::fromStdString(folder);
    return path + QLatin1Char('/') + QLatin1String(kFileName);
}

QString TrustStore::HostKey(const FtpEndpoint& endpoint) {
    const QString host = endpoint.Host.toLower();
    const QString shown = host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1:%2").arg(shown).arg(endpoint.Port);
}

QString TrustStore::Remembered(const QString& hostKey) const {
    for (const QString& line : Lines(file_)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() == 2 && fields[0] == hostKey)
            return NormalFingerprint(fields[1]);
    }
    return QString();
}

bool TrustStore::Remember(const QString& hostKey, const QString& fingerprint, QString* error) {
    QStringList kept;
    for (const QString& line : Lines(file_)) {
        const QString simple = line.simplified();
        if (simple.isEmpty() || simple.startsWith(QLatin1Char('#')) ||
            simple.section(QLatin1Char(' '), 0, 0) == hostKey)
            continue;
        kept << simple;
    }
    kept << hostKey + QLatin1Char(' ') + NormalFingerprint(fingerprint);
    if (!QDir().mkpath(QFileInfo(file_).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot make the folder of %1").arg(file_);
        return false;
    }
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(file_, out.errorString());
        return false;
    }
    out.write(kHeader);
    out.write(kept.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!out.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(file_, out.errorString());
        return false;
    }
    return true;
}

} // namespace ardok
