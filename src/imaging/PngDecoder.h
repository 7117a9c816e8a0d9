#pragma once

#include "DecodeLimits.h"
#include "DecodedPicture.h"
#include "PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

// PNG through libpng: every colour type and depth as 8-bit R, G, B and alpha
// (16-bit channels are reduced, palettes and greys expanded, a transparent
// colour made transparent), interlaced or not; transparency over the matte in
// Rgb24. The embedded colour profile comes along. A file is read as it is
// decoded, never whole; one cut short or damaged in its picture data fails.
class PngDecoder {
public:
    explicit PngDecoder(DecodeLimits limits = {}) : limits_(limits) {}

    // The size and the EXIF block (an eXIf chunk anywhere in the file),
    // walking the chunks without reading the picture data.
    bool ReadFileHeader(const std::string& path, PictureHeader& header,
                        std::string* whyNot = nullptr) const;

    std::optional<DecodedPicture> Decode(const std::uint8_t* data, std::size_t size,
                                         const DecodeRequest& request,
                                         std::string* whyNot = nullptr) const;
    std::optional<DecodedPicture> DecodeFile(const std::string& path, const DecodeRequest& request,
                                             std::string* whyNot = nullptr) const;

private:
    DecodeLimits limits_;
};

} // namespace ardok
