#include "FolderTreeRefresh.h"

#include <QFile>
#include <QFileSystemModel>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QTreeView>

#include <filesystem>
#include <string>
#include <system_error>

namespace ardok {

QStringList LoadedFolders(const QFileSystemModel& model) {
    QStringList loaded;
    QList<QModelIndex> pending{model.index(model.rootPath())};
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (!index.isValid() || model.canFetchMore(index))
            continue;
        loaded << model.filePath(index);
        for (int row = 0; row < model.rowCount(index); ++row)
            pending << model.index(row, 0, index);
    }
    return loaded;
}

bool RereadFolders(QFileSystemModel& model, const QTreeView& tree, const QStringList& folders,
                   const QString& current) {
    // Watching again only covers folders the model reads from now on. The model
    // reads a folder again when it is asked for its rows after having been the
    // root path, so each folder takes that role once, then is asked; the root
    // path itself is read again when it takes its role back.
    const QString root = model.rootPath();
    bool rootLeft = false;
    bool currentRead = false;
    for (const QString& folder : folders) {
        if (folder != root) {
            model.setRootPath(folder);
            rootLeft = true;
        }
    }
    if (!rootLeft && folders.contains(root) && current != root) {
        // Only the root to read: the current folder lends a hand, and is read
        // again as well.
        model.setRootPath(current);
        currentRead = true;
    }
    model.setRootPath(root);
    // A folder the list shows closed is read when it is next opened.
    for (const QString& folder : folders) {
        const QModelIndex index = model.index(folder);
        if (model.canFetchMore(index) && (folder == root || tree.isExpanded(index)))
            model.fetchMore(index);
    }
    return currentRead;
}

namespace {

// Windows names files in UTF-16 (a narrow name would be in the ANSI code page,
// which lacks most letters); elsewhere they are the system's bytes.
std::filesystem::path NativePath(const QString& folder) {
#ifdef _WIN32
    return std::filesystem::path(folder.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
#endif
}

QString NameOf(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.filename().wstring());
#else
    return QFile::decodeName(path.filename().string().c_str());
#endif
}

} // namespace

bool SubfoldersChanged(const QFileSystemModel& model, const QString& folder) {
    const QModelIndex index = model.index(folder);
    QSet<QString> shown;
    for (int row = 0; row < model.rowCount(index); ++row)
        shown.insert(model.fileName(model.index(row, 0, index)));
    // The kind of each entry comes with its name, so the thousands of files of
    // a gallery folder cost no look at each.
    QSet<QString> onDisk;
    std::error_code error;
    for (std::filesystem::directory_iterator it(NativePath(folder), error), end;
         !error && it != end; it.increment(error)) {
        const QString name = NameOf(it->path());
        std::error_code kindError;
        if (!name.isEmpty() && name.front() != QLatin1Char('.') && it->is_directory(kindError))
            onDisk.insert(name);
    }
    return error || onDisk != shown;
}

} // namespace ardok
