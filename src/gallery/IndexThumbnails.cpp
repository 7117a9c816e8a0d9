#include "IndexThumbnails.h"

#include "ThumbnailNaming.h"
#include "ThumbnailRun.h"
#include "WebCopyNaming.h"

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

IndexThumbnail Shown(const std::string& picture, const ThumbnailResult& result) {
    IndexThumbnail copy;
    copy.PictureName = picture;
    copy.Ready = result.Ready;
    copy.Width = result.Width;
    copy.Height = result.Height;
    return copy;
}

} // namespace

GalleryCopies MakeGalleryCopies(const std::vector<std::string>& pictures,
                                const GallerySettings& settings, const PictureDecoder& decoder,
                                CreateReporter& reporter, int threads) {
    ThumbnailRequest request;
    request.Folder = settings.Folder;
    request.Pictures = pictures;
    request.Threads = threads;
    request.Size = settings.Thumbnails
                       ? std::clamp(settings.ThumbnailSize, kMinThumbnailSize, kMaxThumbnailSize)
                       : 0;
    request.WebCopySize =
        settings.WebCopies ? std::clamp(settings.WebCopySize, kMinWebCopySize, kMaxWebCopySize)
                           : 0;
    ReporterProgress progress(reporter);
    const std::vector<PictureCopies> results = MakePictureCopies(request, decoder, &progress);

    GalleryCopies copies;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (settings.Thumbnails) {
            copies.Thumbnails.push_back(Shown(pictures[i], results[i].Thumbnail));
            if (!results[i].Thumbnail.Ready)
                copies.ThumbnailFailures.push_back({pictures[i], results[i].Thumbnail.Error});
        }
        if (settings.WebCopies) {
            copies.WebCopies.push_back(Shown(pictures[i], results[i].WebCopy));
            if (!results[i].WebCopy.Ready)
                copies.WebCopyFailures.push_back({pictures[i], results[i].WebCopy.Error});
        }
    }
    return copies;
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
