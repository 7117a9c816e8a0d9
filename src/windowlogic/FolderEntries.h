#pragma once

#include "MountedVolumes.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ardok {

// How the file list learns what a folder holds, and the volume box which volumes
// there are. It reads the folder's entries only, never a file's contents, so
// pipes, devices and files of /proc or /sys are never opened. Called on worker
// threads: a network volume may not answer at all.
class FolderEntries {
public:
    virtual ~FolderEntries() = default;
    // Names of the ordinary, non-hidden files of folder (no folders, devices,
    // pipes, sockets or broken links); empty when it cannot be read.
    virtual QStringList OrdinaryFiles(const QString& folder) = 0;
    // Mounted volumes that can hold pictures: the root first, then the others by
    // path; kernel and runtime file systems are left out.
    virtual QList<MountedVolume> PictureVolumes() = 0;
};

// The host's file system.
std::shared_ptr<FolderEntries> SystemFolderEntries();

} // namespace ardok
