#include "Thumbnail.h"

#include "Downscale.h"
#include "JpegEncoder.h"
#include "OpenFile.h"
#include "Orientation.h"
#include "ReplaceFile.h"
#include "SourceStamp.h"
#include "ThumbnailNaming.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// The segments before a thumbnail's picture data: its stamp lies among them.
std::string ThumbnailStart(const std::string& thumbnailPath) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fileio::OpenFile(thumbnailPath, "rb"),
                                                         &std::fclose);
    std::string start(4096, '\0');
    if (!file)
        return {};
    start.resize(std::fread(start.data(), 1, start.size(), file.get()));
    return start;
}

// A thumbnail made from the picture as it is now, and of the right size.
bool IsCurrent(const SourceStamp& picture, const std::string& thumbnailPath,
               std::pair<int, int> wanted, const PictureDecoder& decoder) {
    std::error_code error;
    if (!fs::is_regular_file(fs::u8path(thumbnailPath), error) ||
        ReadStampComment(ThumbnailStart(thumbnailPath)) != picture)
        return false;
    PictureInfo thumbnail;
    std::string ignored;
    return decoder.ReadInfo(thumbnailPath, thumbnail, ignored) &&
           std::make_pair(thumbnail.Width, thumbnail.Height) == wanted;
}

ThumbnailResult Failed(const std::string& thumbnailPath, std::string why) {
    // An older thumbnail would show a picture that is no longer there.
    std::error_code ignored;
    fs::remove(fs::u8path(thumbnailPath), ignored);
    ThumbnailResult result;
    result.Error = std::move(why);
    return result;
}

} // namespace

ThumbnailResult MakeThumbnail(const std::string& picturePath, const std::string& thumbnailPath,
                              int size, const PictureDecoder& decoder) {
    // Taken before the picture is read: one replaced while it is read leaves a
    // stamp that no longer fits, and the next run makes its thumbnail again.
    const std::optional<SourceStamp> stamp = StampOfFile(picturePath);
    PictureInfo info;
    std::string error;
    if (!decoder.ReadInfo(picturePath, info, error))
        return Failed(thumbnailPath, error);
    if (!stamp)
        return Failed(thumbnailPath, "cannot read the picture's size and time");
    const auto seen = SeenDimensions(info);
    const auto wanted = ThumbnailDimensions(seen.first, seen.second, size);
    ThumbnailResult result;
    result.Width = wanted.first;
    result.Height = wanted.second;
    if (IsCurrent(*stamp, thumbnailPath, wanted, decoder)) {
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
    const std::string bytes = EncodeJpeg(seenImage, kThumbnailQuality, StampComment(*stamp));
    if (bytes.empty())
        return Failed(thumbnailPath, "cannot encode the thumbnail");
    // Replaced whole, so a browser never shows half a thumbnail.
    if (const std::error_code error = fileio::ReplaceFile(thumbnailPath, bytes))
        return Failed(thumbnailPath, "cannot write the thumbnail: " + error.message());
    result.Ready = true;
    return result;
}

} // namespace ardok
