#pragma once

// Small PNG, WebP and HEIF pictures made in code, for the tests that read them.

#include "PictureFixtures.h"

#include <string>

namespace ardok::test {

// Alpha of pixel (x, y), 0-255; none given: opaque.
using AlphaAt = std::function<int(int x, int y)>;

// What rides along in a picture file beside its pixels.
struct Metadata {
    std::string Icc;  // a colour profile's bytes
    std::string Exif; // TIFF data (without "Exif\0\0")
    std::string Xmp;  // an XMP packet
};

enum class PngKind { Rgb8, Rgba8, Gray1, Gray16, Palette, GrayAlpha8, Rgb16 };
struct PngOptions {
    PngKind Kind = PngKind::Rgb8;
    bool Interlaced = false;
    // Palette only: the first colour that comes up is transparent (tRNS).
    bool TransparentFirstColour = false;
    Metadata Meta;
    bool ExifAfterData = false; // the eXIf chunk after the picture data
};
Bytes MakePng(int width, int height, const ColourAt& colour, const PngOptions& options = {},
              const AlphaAt& alpha = {});

struct WebpOptions {
    bool Lossless = false;
    int Quality = 90;
    bool Animated = false; // two frames: the picture, then one of solid black
    Metadata Meta;
};
Bytes MakeWebp(int width, int height, const ColourAt& colour, const WebpOptions& options = {},
               const AlphaAt& alpha = {});

struct HeifOptions {
    int Quality = 90;
    int Orientation = 1; // 1-8 as EXIF counts: the file tells a viewer to turn it so
    Metadata Meta;       // Icc and Exif
};
// Empty when this libheif has no HEVC encoder.
Bytes MakeHeif(int width, int height, const ColourAt& colour, const HeifOptions& options = {},
               const AlphaAt& alpha = {});

// TIFF data whose first IFD holds the orientation and, when latitude is not
// 0, a GPS IFD with that latitude (north) and longitude (east), in degrees.
std::string ExifTiff(int orientation, int latitude = 0, int longitude = 0);

// An XMP packet with a description and, when latitude is not 0, GPS
// coordinates as attributes of the EXIF namespace.
std::string XmpPacket(const std::string& description, int latitude = 0);

// A colour profile of the given length (at least 132 bytes) with a header
// libpng accepts; the bytes after it are told apart by position, so a piece
// out of order or missing shows.
std::string FakeIccProfile(std::size_t length);

} // namespace ardok::test
