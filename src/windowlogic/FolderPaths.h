#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ardok {

// The rules by which the picture selection finds its way among folders, apart
// from any widget. Folders are clean absolute paths with '/' separators.

// Whether folder is root or lies below it; a root that ends in a separator
// ("/", "C:/") holds every path that starts with it.
bool IsInside(const QString& folder, const QString& root);

// folder made absolute against the process's current folder, and clean.
QString CleanFolder(const QString& folder);

// folder and every folder above it, up to and with the root.
QStringList FolderAndAbove(const QString& folder);

// The folder a user typed or pasted means while current is shown: "~" and
// "~/…" lie in home, a relative path in current, native separators are taken;
// empty when typed is blank.
QString TypedFolder(const QString& typed, const QString& current, const QString& home);

// The index among roots of the volume that holds folder: the longest root it
// lies in, the first when none holds it, -1 when there are no roots.
int VolumeOfFolder(const QString& folder, const QStringList& roots);

// Where the user was last on each volume, like a drive's own current folder.
class LastFolderOfVolume {
public:
    void Remember(const QString& root, const QString& folder) { last_.insert(root, folder); }
    // The folder to go back to when the volume of root is chosen while current
    // is shown: the last one on it, or empty when there is none or it is current.
    QString Back(const QString& root, const QString& current) const;

private:
    QHash<QString, QString> last_;
};

} // namespace ardok
