#include "Thumbnail.h"

#include "Downscale.h"
#include "JpegEncoder.h"
#include "Orientation.h"
#include "ReplaceFile.h"
#include "ThumbnailNaming.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace ardok {

namespace {

namespace fs = std::filesystem;

std::pair<int, int> SeenDimensions(const PictureInfo& info) {
    if (SwapsEdges(info.Orientation))
        return {info.Height, info.Width};
    return {info.Width, info.Height};
}

bool IsCurrent(const std::string& picturePath, const std::string& thumbnailPath,
               std::pair<int, int> wanted, const PictureDecoder& decoder) {
    std::error_code error;
    const auto thumbnailTime = fs::last_write_time(thumbnailPath, error);
    if (error || !fs::is_regular_file(thumbnailPath, error))
        return false;
    const auto pictureTime = fs::last_write_time(picturePath, error);
    if (error || !(thumbnailTime > pictureTime))
        return false;
    PictureInfo thumbnail;
    std::string ignored;
    return decoder.ReadInfo(thumbnailPath, thumbnail, ignored) &&
           std::make_pair(thumbnail.Width, thumbnail.Height) == wanted;
}

ThumbnailResult Failed(const std::string& thumbnailPath, std::string why) {
    // An older thumbnail would show a picture that is no longer there.
    std::error_code ignored;
    fs::remove(thumbnailPath, ignored);
    ThumbnailResult result;
    result.Error = std::move(why);
    return result;
}

} // namespace

ThumbnailResult MakeThumbnail(const std::string& picturePath, const std::string& thumbnailPath,
                              int size, const PictureDecoder& decoder) {
    PictureInfo info;
    std::string error;
    if (!decoder.ReadInfo(picturePath, info, error))
        return Failed(thumbnailPath, error);
    const auto seen = SeenDimensions(info);
    const auto wanted = ThumbnailDimensions(seen.first, seen.second, size);
    ThumbnailResult result;
    result.Width = wanted.first;
    result.Height = wanted.second;
    if (IsCurrent(picturePath, thumbnailPath, wanted, decoder)) {
        result.Ready = true;
        result.Kept = true;
        return result;
    }

    ReducedPicture picture;
    const int longEdge = std::max(wanted.first, wanted.second);
    if (!decoder.Decode(picturePath, longEdge, picture, error))
        return Failed(thumbnailPath, error);
    // Reduced in the stored orientation, then turned: the small image is cheap to turn.
    const bool swap = SwapsEdges(picture.Orientation);
    const RgbImage reduced = Downscale(picture.Image, swap ? wanted.second : wanted.first,
                                       swap ? wanted.first : wanted.second);
    const RgbImage seenImage = ApplyOrientation(reduced, picture.Orientation);
    if (seenImage.Width != wanted.first || seenImage.Height != wanted.second)
        return Failed(thumbnailPath, "the picture's size changed while it was read");
    const std::string bytes = EncodeJpeg(seenImage, kThumbnailQuality);
    if (bytes.empty())
        return Failed(thumbnailPath, "cannot encode the thumbnail");
    // Replaced whole, so a browser never shows half a thumbnail.
    if (const std::error_code error = fileio::ReplaceFile(thumbnailPath, bytes))
        return Failed(thumbnailPath, "cannot write the thumbnail: " + error.message());
    result.Ready = true;
    return result;
}

} // namespace ardok
