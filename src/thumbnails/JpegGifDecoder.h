#pragma once

#include "PictureDecoder.h"

namespace ardok {

// Reads JPEG pictures through libjpeg, reduced on load by its DCT scaling, and
// the first frame of GIF pictures through giflib. The kind is told by the
// file's first bytes, not by its name.
class JpegGifDecoder : public PictureDecoder {
public:
    bool ReadInfo(const std::string& path, PictureInfo& info, std::string& error) const override;
    bool Decode(const std::string& path, int minLongEdge, DecodedPicture& picture,
                std::string& error) const override;

    // The eighths (1-8) libjpeg scales a picture of that longer edge by: the
    // fewest that still give at least minLongEdge.
    static int ScaleEighths(int longEdge, int minLongEdge);
};

} // namespace ardok
