#pragma once

#include "GallerySettings.h"
#include "IndexThumbnails.h"

#include <string>
#include <vector>

namespace ardok::gallery_internal {

// The index page for phones and keyboards: the title as its heading, then one
// cell per picture page, captioned with the picture's name without extension,
// with its thumbnail (lazily loaded, its size written) when one is ready. The
// cells reflow into fewer columns on a narrow screen, never more than chosen.
std::vector<std::string> BuildModernIndexPage(const GallerySettings& settings,
                                              const std::vector<std::string>& pictures,
                                              const std::vector<IndexThumbnail>& thumbnails);

} // namespace ardok::gallery_internal
