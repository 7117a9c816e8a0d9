#include "IndexThumbnails.h"

#include "ThumbnailNaming.h"
#include "ThumbnailRun.h"

#include <algorithm>

namespace ardok {

namespace {

class ReporterProgress : public ThumbnailProgress {
public:
    explicit ReporterProgress(CreateReporter& reporter) : reporter_(reporter) {}
    void ThumbnailDone(std::size_t, const std::string&, const ThumbnailResult&) override {
        reporter_.ProgressAdvance();
        // The run ends here: no new picture is started.
        if (reporter_.StopRequested())
            throw RunStopRequested();
    }

private:
    CreateReporter& reporter_;
};

} // namespace

std::vector<IndexThumbnail>
MakeIndexThumbnails(const std::vector<std::string>& pictures, const GallerySettings& settings,
                    const PictureDecoder& decoder, CreateReporter& reporter,
                    std::vector<ThumbnailFailure>& failures, int threads) {
    ThumbnailRequest request;
    request.Folder = settings.Folder;
    request.Pictures = pictures;
    request.Threads = threads;
    request.Size = std::clamp(settings.ThumbnailSize, kMinThumbnailSize, kMaxThumbnailSize);
    ReporterProgress progress(reporter);
    const std::vector<ThumbnailResult> results = MakeThumbnails(request, decoder, &progress);

    std::vector<IndexThumbnail> thumbnails(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        thumbnails[i].PictureName = pictures[i];
        thumbnails[i].Ready = results[i].Ready;
        thumbnails[i].Width = results[i].Width;
        thumbnails[i].Height = results[i].Height;
        if (!results[i].Ready)
            failures.push_back({pictures[i], results[i].Error});
    }
    return thumbnails;
}

std::string ThumbnailFailureMessage(const std::string& heading,
                                    const std::vector<ThumbnailFailure>& failures) {
    std::string message = heading;
    for (const ThumbnailFailure& failure : failures)
        message +=
            "\n" + failure.Picture + (failure.Reason.empty() ? "" : " (" + failure.Reason + ")");
    return message;
}

} // namespace ardok
