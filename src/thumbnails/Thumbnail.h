#pragma once

#include "PictureDecoder.h"

#include <string>

namespace ardok {

// What became of one picture's thumbnail.
struct ThumbnailResult {
    bool Ready = false; // a thumbnail of the right size is in place
    bool Kept = false;  // it was already there, made from the picture as it is
    int Width = 0;
    int Height = 0;
    std::string Error; // why there is none, when not Ready
};

// Quality of the thumbnails' JPEG files.
inline constexpr int kThumbnailQuality = 85;

// Makes the thumbnail of the picture at picturePath into thumbnailPath, unless a
// thumbnail there was made from the picture as it is now (its comment segment
// records the picture's size and modification time, see SourceStamp) and is
// already of the right size: then only headers are read. A picture that cannot
// be read leaves no thumbnail. The thumbnail's folder must exist.
ThumbnailResult MakeThumbnail(const std::string& picturePath, const std::string& thumbnailPath,
                              int size, const PictureDecoder& decoder);

} // namespace ardok
