#pragma once

#include "DecodeLimits.h"
#include "DecodedPicture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

// GIF through giflib: the first frame drawn on the logical screen, its
// transparent colour honoured (transparent pixels, and the screen outside the
// frame, have alpha 0 in Argb32 and the matte colour in Rgb24). Later frames
// are never read. A file is read as the frame is decoded, never whole.
class GifDecoder {
public:
    explicit GifDecoder(DecodeLimits limits = {}) : limits_(limits) {}

    // The request's minimum size is ignored: a GIF is always decoded whole.
    std::optional<DecodedPicture> Decode(const std::uint8_t* data, std::size_t size,
                                         const DecodeRequest& request,
                                         std::string* whyNot = nullptr) const;

    std::optional<DecodedPicture> DecodeFile(const std::string& path, const DecodeRequest& request,
                                             std::string* whyNot = nullptr) const;

private:
    DecodeLimits limits_;
};

} // namespace ardok
