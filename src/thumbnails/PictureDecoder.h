#pragma once

#include "MemoryBudget.h"
#include "RgbImage.h"

#include <cstdint>
#include <string>
#include <vector>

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
    // The colour profile the picture embeds; empty when it has none.
    std::vector<std::uint8_t> IccProfile;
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
    // extraBytes: memory the caller takes beside the pixels while it works on
    // them (the copies it makes), held from the budget with them.
    virtual bool Decode(const std::string& path, int minLongEdge, std::uint64_t extraBytes,
                        ReducedPicture& picture, std::string& error) const = 0;
    bool Decode(const std::string& path, int minLongEdge, ReducedPicture& picture,
                std::string& error) const {
        return Decode(path, minLongEdge, 0, picture, error);
    }
};

} // namespace ardok
