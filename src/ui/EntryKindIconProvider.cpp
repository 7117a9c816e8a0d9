#include "EntryKindIconProvider.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace ardok {

EntryKindIconProvider::EntryKindIconProvider() {
    QStyle* style = QApplication::style();
    computer_ = style->standardIcon(QStyle::SP_ComputerIcon);
    drive_ = style->standardIcon(QStyle::SP_DriveHDIcon);
    folder_ = style->standardIcon(QStyle::SP_DirIcon);
    file_ = style->standardIcon(QStyle::SP_FileIcon);
}

QIcon EntryKindIconProvider::icon(IconType type) const {
    switch (type) {
    case Computer:
        return computer_;
    case Drive:
        return drive_;
    case Folder:
        return folder_;
    default:
        return file_;
    }
}

QIcon EntryKindIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return drive_;
    return info.isDir() ? folder_ : file_;
}

QString EntryKindIconProvider::type(const QFileInfo& info) const {
    if (info.isRoot())
        return QStringLiteral("Drive");
    return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
}

} // namespace ardok
