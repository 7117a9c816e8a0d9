#pragma once

#include "RgbImage.h"

#include <cstddef>

namespace ardok {

// The EXIF orientation (tag 0x0112 of the first IFD) of an APP1 segment's
// payload, which starts with "Exif\0\0"; 1 when it is absent, damaged or out of range.
int ExifOrientation(const unsigned char* payload, std::size_t size);

// The EXIF orientation of a JPEG file's bytes (its first part is enough): the
// segments before the picture data are searched for an EXIF one; 1 without.
int JpegExifOrientation(const unsigned char* jpeg, std::size_t size);

// True for the orientations that swap width and height (5-8).
inline bool SwapsEdges(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The picture as it is meant to be seen: mirrored and turned as orientation says.
RgbImage ApplyOrientation(const RgbImage& stored, int orientation);

} // namespace ardok
