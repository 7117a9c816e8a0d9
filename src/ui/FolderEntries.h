#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace ardok {

// How the file list learns what a folder holds. It reads the folder's entries
// only, never a file's contents, so pipes, devices and files of /proc or /sys
// are never opened. Called on a worker thread.
class FolderEntries {
public:
    virtual ~FolderEntries() = default;
    // Names of the ordinary, non-hidden files of folder (no folders, devices,
    // pipes, sockets or broken links); empty when it cannot be read.
    virtual QStringList OrdinaryFiles(const QString& folder) = 0;
};

// The host's file system.
std::shared_ptr<FolderEntries> SystemFolderEntries();

} // namespace ardok
