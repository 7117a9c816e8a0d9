#include "FolderPaths.h"

#include <QDir>
#include <QFileInfo>

namespace ardok {

bool IsInside(const QString& folder, const QString& root) {
    if (root.endsWith(u'/'))
        return folder.startsWith(root);
    return folder == root || folder.startsWith(root + u'/');
}

QString CleanFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QStringList FolderAndAbove(const QString& folder) {
    QStringList chain;
    for (QString up = folder; !up.isEmpty() && !QDir(up).isRoot(); up = QFileInfo(up).path())
        chain << up;
    chain << QDir::rootPath();
    return chain;
}

QString TypedFolder(const QString& typed, const QString& current, const QString& home) {
    QString path = typed.trimmed();
    if (path.isEmpty())
        return QString();
    if (path == u'~' || path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    return QDir::cleanPath(QDir(current).absoluteFilePath(QDir::fromNativeSeparators(path)));
}

int VolumeOfFolder(const QString& folder, const QStringList& roots) {
    if (roots.isEmpty())
        return -1;
    int volume = 0;
    qsizetype longest = -1;
    for (int i = 0; i < roots.size(); ++i) {
        if (IsInside(folder, roots[i]) && roots[i].size() > longest) {
            volume = i;
            longest = roots[i].size();
        }
    }
    return volume;
}

QString LastFolderOfVolume::Back(const QString& root, const QString& current) const {
    const QString last = last_.value(root);
    return last == current ? QString() : last;
}

} // namespace ardok
