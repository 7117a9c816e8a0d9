#pragma once

#include <QString>
#include <QStringList>

class QFileSystemModel;
class QTreeView;

namespace ardok {

// Reading a folder tree's model again after a time in which it did not watch
// the disk (while Create wrote its pages).

// The folders the model has read: its root path and every folder below it
// whose rows it has fetched.
QStringList LoadedFolders(const QFileSystemModel& model);

// Has the model read folders again, which makes it watch them again; tree is
// the view that shows the model (a folder it shows closed is read when it is
// next opened). current is the folder shown; true when it was read again as
// well, lending a hand when only the root was to be read.
bool RereadFolders(QFileSystemModel& model, const QTreeView& tree, const QStringList& folders,
                   const QString& current);

// Whether folder's subfolders on the disk are other than those the model shows.
bool SubfoldersChanged(const QFileSystemModel& model, const QString& folder);

} // namespace ardok
