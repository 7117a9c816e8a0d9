#pragma once

#include "GallerySettings.h"

#include <cstdint>

namespace ardok {

// A colour dialog value (low byte red, then green, then blue) as an HtmlColor.
HtmlColor RGB2HTML(std::uint32_t colorValue);

} // namespace ardok
