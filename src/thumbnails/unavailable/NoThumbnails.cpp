// The stand-in for a build without the picture decoders: no picture gives a
// thumbnail, and each is told so in order.
#include "GalleryPictureDecoder.h"
#include "ThumbnailRun.h"

namespace ardok {

namespace {
constexpr const char* kUnavailable = "this build of the program makes no thumbnails";
}

bool GalleryPictureDecoder::ReadInfo(const std::string&, PictureInfo&, std::string& error) const {
    error = kUnavailable;
    return false;
}

bool GalleryPictureDecoder::Decode(const std::string&, int, ReducedPicture&,
                                   std::string& error) const {
    error = kUnavailable;
    return false;
}

std::vector<ThumbnailResult> MakeThumbnails(const ThumbnailRequest& request, const PictureDecoder&,
                                            ThumbnailProgress* progress) {
    std::vector<ThumbnailResult> results(request.Pictures.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i].Error = kUnavailable;
        if (progress != nullptr)
            progress->ThumbnailDone(i, request.Pictures[i], results[i]);
    }
    return results;
}

} // namespace ardok
