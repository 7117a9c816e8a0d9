#pragma once

#include "RgbImage.h"

#include <string>

namespace ardok {

// The image as the bytes of a baseline JPEG file (libjpeg), with optimised
// Huffman tables, which cost little on small pictures, and the comment, when
// not empty, in a comment segment. Empty when it fails.
std::string EncodeJpeg(const RgbImage& image, int quality, const std::string& comment = {});

} // namespace ardok
