#pragma once

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

namespace ardok {

// What of the local side an upload may send. Only regular files are sent: a
// named pipe or a device would block the upload or never end, and a socket has
// nothing to read.

// Empty when path (links followed) is a regular file; else why it cannot be
// sent, such as "not a regular file (a FIFO)" or "no such file or folder".
QString WhyNotARegularFile(const QString& path);

// Opens path for reading only when it is a regular file, never waiting on a
// pipe or a device on the way; false with the reason otherwise.
bool OpenRegularFile(QFile& file, const QString& path, QString& why);

struct SkippedEntry {
    QString Path;
    QString Reason;
};

// One level of a folder being uploaded: its regular files and its subfolders
// by name, and what is left out with the reason. A link is followed only when
// it leads to a regular file inside the uploaded folder (root): a link that
// leads outside it, to nothing, or to something that is no regular file is
// left out; a link to a folder is never followed (a folder inside root goes
// anyway, one outside is left out).
struct FolderToSend {
    QList<QFileInfo> Files;
    QList<QFileInfo> Folders;
    QList<SkippedEntry> Skipped;
};
FolderToSend ReadFolderToSend(const QString& folder, const QString& root);

} // namespace ardok
