#include "VolumeQuery.h"

#include "FolderEntries.h"

#include <QComboBox>
#include <QDir>

namespace ardok {

std::optional<QList<MountedVolume>>
VolumeQuery::Volumes(const std::shared_ptr<FolderEntries>& entries) {
    if (!last_ || last_->Finished())
        last_ = WorkerAnswer<QList<MountedVolume>>::Ask(
            [entries] { return entries->PictureVolumes(); });
    return last_->Wait(kAnswerWait);
}

void VolumeQuery::Refresh(QComboBox& box, const std::shared_ptr<FolderEntries>& entries) {
    std::optional<QList<MountedVolume>> volumes = Volumes(entries);
    if (!volumes) {
        if (box.count() > 0)
            return;
        volumes = QList<MountedVolume>{{QDir::rootPath(), QDir::rootPath()}};
    }
    const QString current = box.currentData().toString();
    box.clear();
    for (const MountedVolume& volume : std::as_const(*volumes))
        box.addItem(volume.Caption, volume.Root);
    const int index = box.findData(current);
    box.setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace ardok
