#include "GalleryScope.h"

#include <QStringList>

namespace ardok {

namespace {

bool IsWeb(const QUrl& address) {
    return address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
}

int DefaultPort(const QUrl& address) {
    return address.scheme() == QLatin1String("https") ? 443 : 80;
}

} // namespace

GalleryScope::GalleryScope(const QUrl& indexPage) {
    QUrl folder = indexPage.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment |
                                     QUrl::RemoveFilename | QUrl::NormalizePathSegments);
    if (folder.path().isEmpty())
        folder.setPath(QStringLiteral("/"));
    folder_ = folder;
}

bool GalleryScope::Contains(const QUrl& given) const {
    const QUrl address = given.adjusted(QUrl::NormalizePathSegments);
    if (!IsWeb(address) || !IsWeb(folder_) || address.host() != folder_.host())
        return false;
    const int port = address.port(DefaultPort(address));
    const int folderPort = folder_.port(DefaultPort(folder_));
    const bool samePlace = address.scheme() == folder_.scheme() && port == folderPort;
    const bool upgraded = folder_.scheme() == QLatin1String("http") &&
                          address.scheme() == QLatin1String("https") && folderPort == 80 &&
                          port == 443;
    if (!samePlace && !upgraded)
        return false;
    return address.path(QUrl::FullyEncoded).startsWith(folder_.path(QUrl::FullyEncoded));
}

QString GalleryScope::RelativePath(const QUrl& address) const {
    if (!Contains(address))
        return {};
    const QString encoded = address.adjusted(QUrl::NormalizePathSegments)
                                .path(QUrl::FullyEncoded)
                                .mid(folder_.path(QUrl::FullyEncoded).size());
    const QString relative = QUrl::fromPercentEncoding(encoded.toLatin1());
    if (relative.contains(QChar(0)))
        return {};
#ifdef Q_OS_WIN
    // There a backslash and a drive letter would also lead elsewhere.
    if (relative.contains(QLatin1Char('\\')) || relative.contains(QLatin1Char(':')))
        return {};
#endif
    const QStringList steps = relative.split(QLatin1Char('/'));
    for (const QString& step : steps)
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return {};
    return relative;
}

} // namespace ardok
