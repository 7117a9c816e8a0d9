#pragma once

#include "DecodeLimits.h"
#include "DecodedPicture.h"
#include "PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

// WebP through libwebp, lossy or lossless, with or without alpha (over the
// matte in Rgb24); an animation gives its first frame on the canvas. The
// embedded colour profile comes along. A file is read whole (the decoder needs
// all of it), and its bytes wait for room in the budget with the pixels.
class WebpDecoder {
public:
    explicit WebpDecoder(DecodeLimits limits = {}) : limits_(limits) {}

    // The size and the EXIF chunk, read by seeking over the picture data.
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
