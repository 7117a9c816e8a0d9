#include "PictureListing.h"

#include "FileList.h"
#include "FolderEntries.h"

#include <algorithm>

namespace ardok {

std::optional<QStringList> PictureListing::Read(std::shared_ptr<FolderEntries> entries,
                                                const QString& folder, const QString& mask,
                                                QObject* receiver,
                                                std::function<void(QStringList)> arrived) {
    Abandon();
    auto answer = WorkerAnswer<QStringList>::Ask([entries = std::move(entries), folder, mask] {
        return MatchPictures(entries->OrdinaryFiles(folder), mask);
    });
    asked_.erase(std::remove_if(asked_.begin(), asked_.end(),
                                [](const auto& asked) { return asked.expired(); }),
                 asked_.end());
    asked_.push_back(answer);
    std::optional<QStringList> names = answer->WaitOrLater(
        kAnswerWait, receiver,
        [this, asked = answer.get(), arrived = std::move(arrived)](QStringList late) {
            if (pending_.get() == asked)
                pending_.reset();
            arrived(std::move(late));
        });
    if (!names)
        pending_ = std::move(answer);
    return names;
}

bool PictureListing::AtRest() const {
    return !pending_ && std::all_of(asked_.begin(), asked_.end(),
                                    [](const auto& asked) { return asked.expired(); });
}

void PictureListing::Abandon() {
    if (!pending_)
        return;
    pending_->Abandon();
    pending_.reset();
}

} // namespace ardok
