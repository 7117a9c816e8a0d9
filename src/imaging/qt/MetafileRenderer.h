#pragma once

#include "DecodeLimits.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

// Windows metafiles drawn on white at the size they have on a 96 dpi screen.
// On Linux WMF goes through libwmf and EMF through libemf2svg, both into SVG
// drawn with Qt SVG; on Windows the system's GDI plays them.
std::optional<QImage> DrawWmf(const std::uint8_t* data, std::size_t size,
                              const DecodeLimits& limits, std::string* whyNot = nullptr);
std::optional<QImage> DrawEmf(const std::uint8_t* data, std::size_t size,
                              const DecodeLimits& limits, std::string* whyNot = nullptr);

} // namespace ardok
