#include "MountedVolumes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace ardok {

namespace {

bool IsInside(const QString& folder, const QString& root) {
    if (root.endsWith(u'/'))
        return folder.startsWith(root);
    return folder == root || folder.startsWith(root + u'/');
}

} // namespace

QList<MountedVolume> UserVolumes() {
    static const QSet<QByteArray> kPseudo = {
        "proc",        "sysfs",           "devtmpfs",   "devpts",    "tmpfs",    "ramfs",
        "cgroup",      "cgroup2",         "securityfs", "pstore",    "debugfs",  "tracefs",
        "configfs",    "fusectl",         "mqueue",     "hugetlbfs", "bpf",      "autofs",
        "binfmt_misc", "efivarfs",        "rpc_pipefs", "nsfs",      "squashfs", "overlay",
        "fuse.portal", "fuse.gvfsd-fuse", "selinuxfs",  "nfsd",
    };
    const QString root = QDir::rootPath();
    QList<MountedVolume> others;
    QSet<QString> seen{root};
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString path = storage.rootPath();
        if (seen.contains(path) || !storage.isValid() || !storage.isReady())
            continue;
        if (kPseudo.contains(storage.fileSystemType()) || !QFileInfo(path).isDir())
            continue;
        if (path.startsWith(QLatin1String("/proc/")) || path.startsWith(QLatin1String("/sys/")) ||
            path.startsWith(QLatin1String("/dev/")) || path.startsWith(QLatin1String("/snap/")) ||
            (path.startsWith(QLatin1String("/run/")) &&
             !path.startsWith(QLatin1String("/run/media/"))))
            continue;
        seen.insert(path);
        // Shown as the system writes it: "C:\" on Windows.
        const QString shown = QDir::toNativeSeparators(path);
        const QString name = storage.name();
        others << MountedVolume{path, name.isEmpty() ? shown
                                                     : shown + QStringLiteral(" [") + name + u']'};
    }
    std::sort(others.begin(), others.end(),
              [](const MountedVolume& a, const MountedVolume& b) { return a.Root < b.Root; });
    others.prepend(MountedVolume{root, QDir::toNativeSeparators(root)});
    return others;
}

int VolumeHolding(const QList<MountedVolume>& volumes, const QString& folder) {
    int found = 0;
    qsizetype longest = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        if (IsInside(folder, volumes[i].Root) && volumes[i].Root.size() > longest) {
            found = i;
            longest = volumes[i].Root.size();
        }
    }
    return found;
}

} // namespace ardok
