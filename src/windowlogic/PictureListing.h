#pragma once

#include "WorkerAnswer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace ardok {

class FolderEntries;

// A file list's reading of the pictures of a folder: the names of its ordinary
// files that match a mask (the one rule of MatchPictures), read off the
// window's thread and waited for only briefly. At most one reading counts: a
// new one, Abandon or the end of this object drops the one before.
class PictureListing {
public:
    ~PictureListing() { Abandon(); }

    // The names when they come within the wait. Otherwise nothing now, and
    // arrived(names) on receiver's thread once they come; receiver must outlive
    // this object or its Abandon.
    std::optional<QStringList> Read(std::shared_ptr<FolderEntries> entries, const QString& folder,
                                    const QString& mask, QObject* receiver,
                                    std::function<void(QStringList)> arrived);
    // The names still being read never arrive.
    void Abandon();
    // A reading is still waited for.
    bool Pending() const { return pending_ != nullptr; }
    // Nothing is waited for, and every reading asked for has ended, its answer
    // delivered or dropped: what a test waits for before it checks that no
    // dropped answer reached the list.
    bool AtRest() const;

private:
    std::shared_ptr<WorkerAnswer<QStringList>> pending_;
    // Every reading asked for; one expires once its thread has ended and its
    // answer has been delivered or dropped.
    std::vector<std::weak_ptr<WorkerAnswer<QStringList>>> asked_;
};

} // namespace ardok
