#pragma once

#include "FolderEntries.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace ardok::test {

// Lists one folder only once the test lets it go, as a network mount that has
// stopped answering would; every other folder answers at once.
class GatedFolderEntries : public FolderEntries {
public:
    explicit GatedFolderEntries(QString slowFolder) : slow_(QDir::cleanPath(slowFolder)) {}

    QStringList OrdinaryFiles(const QString& folder) override {
        if (QDir::cleanPath(folder) != slow_)
            return SystemFolderEntries()->OrdinaryFiles(folder);
        std::unique_lock<std::mutex> lock(mutex_);
        gate_.wait(lock, [this] { return open_; });
        ++answered_;
        return SystemFolderEntries()->OrdinaryFiles(folder);
    }
    // How many listings of the slow folder have been let go.
    int Answered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return answered_;
    }
    // The volumes answer only once the gate is open, as with a dead network mount.
    QList<MountedVolume> PictureVolumes() override {
        std::unique_lock<std::mutex> lock(mutex_);
        ++volumeQueries_;
        gate_.wait(lock, [this] { return open_; });
        ++volumesAnswered_;
        return {{"/", "/"}, {"/mnt/slow", "/mnt/slow [nfs]"}};
    }
    int VolumeQueries() {
        std::lock_guard<std::mutex> lock(mutex_);
        return volumeQueries_;
    }
    int VolumesAnswered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return volumesAnswered_;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        gate_.notify_all();
    }

private:
    const QString slow_;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = false;
    int answered_ = 0;
    int volumeQueries_ = 0;
    int volumesAnswered_ = 0;
};

} // namespace ardok::test
