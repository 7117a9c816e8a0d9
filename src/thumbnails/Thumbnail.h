#pragma once

#include "PictureDecoder.h"

#include <string>
#include <vector>

namespace ardok {

// What became of one smaller copy of a picture (its thumbnail, its web copy).
struct ThumbnailResult {
    bool Ready = false; // a copy of the right size is in place
    bool Kept = false;  // it was already there, made from the picture as it is
    int Width = 0;
    int Height = 0;
    std::string Error; // why there is none, when not Ready
};

// Quality of the thumbnails' JPEG files.
inline constexpr int kThumbnailQuality = 85;

// One smaller copy to make of a picture.
struct CopyTarget {
    std::string Path;
    int Size = 0; // the longer edge in pixels: never enlarged beyond the picture
    int Quality = kThumbnailQuality;
    bool CarriesProfile = false;    // the picture's colour profile rides along
    const char* Noun = "thumbnail"; // what the copy is called in a failure's reason
    // Its memory (its pixels, turned, and its bytes) is reserved with the
    // decoded picture's; a thumbnail's few kilobytes are left to the margin.
    bool CountedInBudget = false;
};

// Makes the copies of the picture at picturePath, upright as its EXIF
// orientation says, each a JPEG that records only the picture's size and
// modification time (see SourceStamp) and, where asked, its colour profile. A
// copy already there that was made from the picture as it is now and is of
// the right size is kept: only headers are read. The picture is decoded once,
// reduced on load as far as the largest copy due allows; each smaller copy is
// made from the one before it. A picture that cannot be read leaves no copy.
// The copies' folders must exist. Results in the order of targets.
std::vector<ThumbnailResult> MakeCopiesOfPicture(const std::string& picturePath,
                                                 const std::vector<CopyTarget>& targets,
                                                 const PictureDecoder& decoder);

// The thumbnail alone, into thumbnailPath.
ThumbnailResult MakeThumbnail(const std::string& picturePath, const std::string& thumbnailPath,
                              int size, const PictureDecoder& decoder);

} // namespace ardok
