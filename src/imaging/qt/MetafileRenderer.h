#pragma once

#include "DecodeLimits.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ardok {

// A Windows metafile converted to SVG, with the size the picture has on a
// 96 dpi screen.
struct MetafileAsSvg {
    QByteArray Svg;
    QSize Size;
};

// Windows metafiles: WMF through libwmf, EMF through libemf2svg, both turned
// into SVG and drawn with Qt SVG on white.
std::optional<MetafileAsSvg> WmfToSvg(const std::uint8_t* data, std::size_t size,
                                      const DecodeLimits& limits, std::string* whyNot = nullptr);
std::optional<MetafileAsSvg> EmfToSvg(const std::uint8_t* data, std::size_t size,
                                      const DecodeLimits& limits, std::string* whyNot = nullptr);
std::optional<QImage> RenderSvg(const MetafileAsSvg& metafile, std::string* whyNot = nullptr);

} // namespace ardok
