#include "Thumbnail.h"

#include "Downscale.h"
#include "FailureText.h"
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
    // An older copy would show a picture that is no longer there.
    std::error_code ignored;
    fs::remove(fs::u8path(thumbnailPath), ignored);
    ThumbnailResult result;
    result.Error = std::move(why);
    return result;
}

// What a copy takes beside the decoded pixels: its pixels reduced, turned,
// and its encoded bytes.
std::uint64_t CopyBytes(std::pair<int, int> size) {
    return std::uint64_t(size.first) * std::uint64_t(size.second) * 3 * 3;
}

} // namespace

std::vector<ThumbnailResult> MakeCopiesOfPicture(const std::string& picturePath,
                                                 const std::vector<CopyTarget>& targets,
                                                 const PictureDecoder& decoder) {
    std::vector<ThumbnailResult> results(targets.size());
    const auto failAll = [&](const std::string& why, const std::vector<std::size_t>& which) {
        for (const std::size_t i : which)
            results[i] = Failed(targets[i].Path, why);
        return results;
    };
    std::vector<std::size_t> all(targets.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;

    // Taken before the picture is read: one replaced while it is read leaves a
    // stamp that no longer fits, and the next run makes its copies again.
    const std::optional<SourceStamp> stamp = StampOfFile(picturePath);
    PictureInfo info;
    std::string error;
    if (!decoder.ReadInfo(picturePath, info, error))
        return failAll(error, all);
    if (!stamp)
        return failAll("cannot read the picture's size and time", all);
    const auto seen = SeenDimensions(info);
    std::vector<std::pair<int, int>> wanted(targets.size());
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        wanted[i] = ThumbnailDimensions(seen.first, seen.second, targets[i].Size);
        results[i].Width = wanted[i].first;
        results[i].Height = wanted[i].second;
        if (IsCurrent(*stamp, targets[i].Path, wanted[i], decoder)) {
            results[i].Ready = true;
            results[i].Kept = true;
        } else {
            due.push_back(i);
        }
    }
    if (due.empty())
        return results;
    const auto longEdge = [&](std::size_t i) {
        return std::max(wanted[i].first, wanted[i].second);
    };
    std::stable_sort(due.begin(), due.end(),
                     [&](std::size_t a, std::size_t b) { return longEdge(a) > longEdge(b); });
    std::uint64_t copiesBytes = 0;
    for (const std::size_t i : due)
        if (targets[i].CountedInBudget)
            copiesBytes += CopyBytes(wanted[i]);

    ReducedPicture picture;
    if (!decoder.Decode(picturePath, longEdge(due.front()), copiesBytes, picture, error))
        return failAll(error, due);
    RgbImage larger; // the copy made last, upright: the next smaller one is made from it
    for (std::size_t k = 0; k < due.size(); ++k) {
        const std::size_t i = due[k];
        const CopyTarget& target = targets[i];
        RgbImage seenImage;
        if (k == 0) {
            // Reduced in the stored orientation, then turned: the small image is
            // cheap to turn.
            const bool swap = SwapsEdges(picture.Orientation);
            const RgbImage reduced =
                Downscale(picture.Image, swap ? wanted[i].second : wanted[i].first,
                          swap ? wanted[i].first : wanted[i].second);
            seenImage = ApplyOrientation(reduced, picture.Orientation);
        } else {
            seenImage = Downscale(larger, wanted[i].first, wanted[i].second);
        }
        if (seenImage.Width != wanted[i].first || seenImage.Height != wanted[i].second) {
            for (std::size_t rest = k; rest < due.size(); ++rest)
                results[due[rest]] =
                    Failed(targets[due[rest]].Path, "the picture's size changed while it was read");
            break;
        }
        const std::string bytes =
            EncodeJpeg(seenImage, target.Quality, StampComment(*stamp),
                       target.CarriesProfile ? picture.IccProfile : std::vector<std::uint8_t>());
        if (bytes.empty()) {
            results[i] = Failed(target.Path, std::string("cannot encode the ") + target.Noun);
        } else if (const std::error_code error = fileio::ReplaceFile(target.Path, bytes)) {
            // Replaced whole, so a browser never shows half a copy.
            results[i] = Failed(target.Path, std::string("cannot write the ") + target.Noun + ": " +
                                                 fileio::ErrorText(error));
        } else {
            results[i].Ready = true;
        }
        larger = std::move(seenImage);
    }
    return results;
}

ThumbnailResult MakeThumbnail(const std::string& picturePath, const std::string& thumbnailPath,
                              int size, const PictureDecoder& decoder) {
    CopyTarget target;
    target.Path = thumbnailPath;
    target.Size = size;
    return MakeCopiesOfPicture(picturePath, {target}, decoder).front();
}

} // namespace ardok
