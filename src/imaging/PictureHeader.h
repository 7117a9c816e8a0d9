#pragma once

#include <string>

namespace ardok {

// What the headers of a picture file tell without decoding its pixels.
struct PictureHeader {
    int Width = 0; // as stored, before any EXIF orientation
    int Height = 0;
    // The file's EXIF block as a JPEG's APP1 segment holds it ("Exif\0\0" and
    // the TIFF data), when it has one; empty otherwise.
    std::string Exif;
};

} // namespace ardok
