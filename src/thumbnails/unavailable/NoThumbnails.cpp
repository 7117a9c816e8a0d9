// The stand-in for a build without the picture decoders: no picture gives a
// thumbnail or a web copy, and each is told so in order.
#include "GalleryPictureDecoder.h"
#include "ThumbnailRun.h"

namespace ardok {

namespace {
constexpr const char* kUnavailable = "this build of the program makes no thumbnails";
constexpr const char* kNoWebCopies = "this build of the program makes no web copies";
} // namespace

bool GalleryPictureDecoder::ReadInfo(const std::string&, PictureInfo&, std::string& error) const {
    error = kUnavailable;
    return false;
}

bool GalleryPictureDecoder::Decode(const std::string&, int, std::uint64_t, ReducedPicture&,
                                   std::string& error) const {
    error = kUnavailable;
    return false;
}

std::vector<PictureCopies> MakePictureCopies(const ThumbnailRequest& request, const PictureDecoder&,
                                             ThumbnailProgress* progress) {
    std::vector<PictureCopies> results(request.Pictures.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (request.Size > 0)
            results[i].Thumbnail.Error = kUnavailable;
        if (request.WebCopySize > 0)
            results[i].WebCopy.Error = kNoWebCopies;
        if (progress != nullptr)
            progress->CopiesDone(i, request.Pictures[i], results[i]);
    }
    return results;
}

std::vector<ThumbnailResult> MakeThumbnails(const ThumbnailRequest& request,
                                            const PictureDecoder& decoder,
                                            ThumbnailProgress* progress) {
    ThumbnailRequest thumbnailsOnly = request;
    thumbnailsOnly.WebCopySize = 0;
    std::vector<ThumbnailResult> results;
    for (const PictureCopies& copies : MakePictureCopies(thumbnailsOnly, decoder, progress))
        results.push_back(copies.Thumbnail);
    return results;
}

} // namespace ardok
