#pragma once

#include "RgbImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ardok {

// The image as the bytes of a baseline JPEG file (libjpeg), with optimised
// Huffman tables, which cost little on small pictures, the comment, when not
// empty, in a comment segment, and then the colour profile, when not empty, in
// APP2 "ICC_PROFILE" segments of at most 64 KiB each. Nothing else of the
// picture it came from rides along. Empty when it fails.
std::string EncodeJpeg(const RgbImage& image, int quality, const std::string& comment = {},
                       const std::vector<std::uint8_t>& iccProfile = {});

} // namespace ardok
