#pragma once

#include <QList>
#include <QString>

namespace ardok {

// A mounted volume a volume box offers: its root folder and its caption.
struct MountedVolume {
    QString Root;
    QString Caption;
};

// Mounted volumes a user keeps files on: the root first, then the others by
// path; kernel and runtime file systems are left out.
QList<MountedVolume> UserVolumes();

// The index in volumes of the one that holds folder (the longest root that
// contains it); 0 when none does.
int VolumeHolding(const QList<MountedVolume>& volumes, const QString& folder);

} // namespace ardok
