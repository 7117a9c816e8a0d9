#pragma once

#include "MemoryBudget.h"
#include "RgbImage.h"

#include <string>

namespace ardok {

// What a picture's headers tell without decoding its pixels. Width and Height
// are as stored; Orientation is the EXIF value 1-8 (1 when there is none).
struct PictureInfo {
    int Width = 0;
    int Height = 0;
    int Orientation = 1;
};

struct ReducedPicture {
    RgbImage Image; // as stored, before the orientation is applied
    int Orientation = 1;
    // The decoding budget's share the pixels hold while the thumbnail is made.
    HeldMemory Memory;
};

// Reads pictures for the thumbnails. Both methods are called from several
// threads at once and must keep no state between calls.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // The picture's size and orientation from its headers only.
    virtual bool ReadInfo(const std::string& path, PictureInfo& info, std::string& error) const = 0;

    // The pixels, reduced while decoding as far as the longer edge still covers
    // minLongEdge (never below it unless the picture itself is smaller).
    virtual bool Decode(const std::string& path, int minLongEdge, ReducedPicture& picture,
                        std::string& error) const = 0;
};

} // namespace ardok
