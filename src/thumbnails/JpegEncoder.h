#pragma once

#include "RgbImage.h"

#include <string>

namespace ardok {

// The image as the bytes of a baseline JPEG file (libjpeg), with optimised
// Huffman tables, which cost little on small pictures. Empty when it fails.
std::string EncodeJpeg(const RgbImage& image, int quality);

} // namespace ardok
