#include "FolderEntries.h"

#include "MountedVolumes.h"

#include <QDir>

namespace ardok {

namespace {

class SystemEntries : public FolderEntries {
public:
    QStringList OrdinaryFiles(const QString& folder) override {
        // Without QDir::Hidden and QDir::System: no dot files, devices, pipes,
        // sockets or broken links.
        return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    }
    QList<MountedVolume> PictureVolumes() override { return UserVolumes(); }
};

} // namespace

std::shared_ptr<FolderEntries> SystemFolderEntries() {
    static const std::shared_ptr<FolderEntries> entries = std::make_shared<SystemEntries>();
    return entries;
}

} // namespace ardok
