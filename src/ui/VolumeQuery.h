#pragma once

#include "MountedVolumes.h"
#include "WorkerAnswer.h"

#include <QComboBox>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace ardok {

class FolderEntries;

// A volume box's question for the mounted volumes, off the window's thread and
// waited for only briefly. Only one question at a time: while a volume does not
// answer, it holds one thread, not one for each time the box opens.
class VolumeQuery {
public:
    // The volumes when they come within the wait; nothing when they do not
    // (the box keeps what it shows).
    std::optional<QList<MountedVolume>> Volumes(const std::shared_ptr<FolderEntries>& entries);
    // A volume box filled anew (captions, roots as item data) when the volumes
    // come within the wait, its current volume kept; else left as it is, but
    // for an empty box that gets the root.
    void Refresh(QComboBox& box, const std::shared_ptr<FolderEntries>& entries);

private:
    std::shared_ptr<WorkerAnswer<QList<MountedVolume>>> last_;
};

// The volume box asks for the mounted volumes again each time it opens, so a
// stick plugged in meanwhile shows up.
class VolumeComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> BeforePopup;

    void showPopup() override {
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};

} // namespace ardok
