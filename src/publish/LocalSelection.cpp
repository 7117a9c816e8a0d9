#include "LocalSelection.h"

#include <QDir>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ardok {

namespace {

// True when path lies below root (both canonical).
bool IsInside(const QString& path, const QString& root) {
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size();
}

#ifndef _WIN32
QString KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("not a regular file (a folder)");
    if (S_ISFIFO(mode))
        return QStringLiteral("not a regular file (a FIFO)");
    if (S_ISCHR(mode))
        return QStringLiteral("not a regular file (a character device)");
    if (S_ISBLK(mode))
        return QStringLiteral("not a regular file (a block device)");
    if (S_ISSOCK(mode))
        return QStringLiteral("not a regular file (a socket)");
    return QStringLiteral("not a regular file");
}

QString ErrorText(int error) {
    if (error == ENOENT)
        return QStringLiteral("no such file or folder");
    return QString::fromLocal8Bit(std::strerror(error));
}
#endif

} // namespace

// The Windows forms of these two are in LocalSelectionWindows.cpp.
#ifndef _WIN32

QString WhyNotARegularFile(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return ErrorText(errno);
    return S_ISREG(status.st_mode) ? QString() : KindOf(status.st_mode);
}

bool OpenRegularFile(QFile& file, const QString& path, QString& why) {
    // Asked first, so a device is not even opened; asked again of what was
    // opened, in case the name changed meanwhile. Opening without blocking never
    // waits for a pipe's writer.
    why = WhyNotARegularFile(path);
    if (!why.isEmpty())
        return false;
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        why = ErrorText(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = KindOf(status.st_mode);
        ::close(descriptor);
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        why = file.errorString();
        ::close(descriptor);
        return false;
    }
    return true;
}
#endif

FolderToSend ReadFolderToSend(const QString& folder, const QString& root) {
    FolderToSend contents;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const auto entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymbolicLink()) {
            const QString target = entry.canonicalFilePath();
            if (target.isEmpty()) {
                contents.Skipped.append({entry.filePath(), QStringLiteral("a link to nothing")});
            } else if (canonicalRoot.isEmpty() || !IsInside(target, canonicalRoot)) {
                contents.Skipped.append(
                    {entry.filePath(), QStringLiteral("a link that leads outside the folder")});
            } else if (QFileInfo(target).isDir()) {
                continue; // the folder it points to goes anyway
            } else if (const QString why = WhyNotARegularFile(target); !why.isEmpty()) {
                contents.Skipped.append({entry.filePath(), why});
            } else {
                contents.Files.append(entry);
            }
        } else if (entry.isDir()) {
            contents.Folders.append(entry);
        } else if (const QString why = WhyNotARegularFile(entry.filePath()); !why.isEmpty()) {
            contents.Skipped.append({entry.filePath(), why});
        } else {
            contents.Files.append(entry);
        }
    }
    return contents;
}

} // namespace ardok
