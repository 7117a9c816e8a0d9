#pragma once

#include "RgbImage.h"

namespace ardok {

// The picture resampled to width x height with a Lanczos filter of three lobes
// widened by the reduction factor, so every source pixel counts and fine
// detail does not shimmer. Edges repeat the border pixels.
RgbImage Downscale(const RgbImage& source, int width, int height);

} // namespace ardok
