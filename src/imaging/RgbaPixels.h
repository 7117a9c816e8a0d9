#pragma once

#include "DecodeLimits.h"
#include "DecodedPicture.h"

#include <cstdint>
#include <string>

namespace ardok {

// Puts the pixels of picture, decoded as rows of R, G, B, A bytes (straight
// alpha, BytesPerLine of 4 bytes a pixel), into the layout the request asked
// for, in place: Argb32 words, or Rgb24 over the request's matte colour, the
// buffer then shrunk to 3 bytes a pixel. Sets Layout and HasAlpha.
void FinishRgbaPixels(DecodedPicture& picture, const DecodeRequest& request);

// What a decode of width × height pixels into 4 bytes a pixel holds: the
// pixels themselves, once the budget has room; nothing (whyNot says why)
// when the size is beyond the limits or can never fit.
bool ReserveRgbaPixels(DecodedPicture& picture, int width, int height, std::uint64_t workingBytes,
                       const DecodeLimits& limits, const DecodeRequest& request,
                       std::string* whyNot);

} // namespace ardok
