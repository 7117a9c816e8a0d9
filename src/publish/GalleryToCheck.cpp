#include "GalleryToCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace ardok {

namespace {

bool IsPageName(const QString& name) {
    return name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

QUrl TypedAddress(const QString& typed) {
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl address(text, QUrl::TolerantMode);
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return {};
    return address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QUrl InFolder(const QUrl& folder, const QString& name) {
    return folder.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(name))));
}

} // namespace

GalleryToCheck FindGalleryToCheck(const QString& webAddress, const QString& lastGallery,
                                  const QString& localFolder) {
    GalleryToCheck gallery;
    QUrl address = TypedAddress(webAddress);
    if (address.isEmpty())
        return gallery;
    const QFileInfo last(lastGallery);
    gallery.LocalFolder = lastGallery.isEmpty() ? localFolder : last.absolutePath();
    if (IsPageName(address.fileName())) {
        // Compared with the folder that holds a page of that name, if any.
        gallery.IndexPage = address;
        const QString name = address.fileName();
        gallery.LocalFolder.clear();
        for (const QString& folder :
             {lastGallery.isEmpty() ? QString() : last.absolutePath(), localFolder})
            if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(name)).isFile()) {
                gallery.LocalFolder = folder;
                break;
            }
        return gallery;
    }
    if (!address.path().endsWith(QLatin1Char('/')))
        address.setPath(address.path() + QLatin1Char('/'));
    QString index = lastGallery.isEmpty() ? QString() : last.fileName();
    if (index.isEmpty()) {
        index = NewestGalleryIndex(localFolder);
        if (!index.isEmpty())
            gallery.LocalFolder = localFolder;
    }
    gallery.IndexPage = index.isEmpty() ? address : InFolder(address, index);
    return gallery;
}

bool IsCheckableAddress(const QString& webAddress) {
    return !TypedAddress(webAddress).isEmpty();
}

QString NewestGalleryIndex(const QString& folder) {
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    QString newest;
    QDateTime newestTime;
    for (const QFileInfo& page : dir.entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString base = page.completeBaseName();
        const bool hasPictures =
            QFileInfo(dir.filePath(base + QStringLiteral("1.html"))).isFile() ||
            QFileInfo(dir.filePath(base + QStringLiteral("01.html"))).isFile();
        if (!hasPictures)
            continue;
        if (newest.isEmpty() || page.lastModified() > newestTime) {
            newest = page.fileName();
            newestTime = page.lastModified();
        }
    }
    return newest;
}

} // namespace ardok
