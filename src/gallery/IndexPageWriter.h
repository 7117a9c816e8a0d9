#pragma once

#include "GallerySettings.h"
#include "IndexThumbnails.h"

#include <string>
#include <vector>

namespace ardok::gallery_internal {

// The lines of the index page linking picture pages 1..count. Reads no file.
// With thumbnails (one per page, in page order) each cell whose thumbnail is
// ready shows it above the link text; without, the cells are text links only.
std::vector<std::string> BuildIndexPage(const GallerySettings& settings, int count,
                                        const std::vector<IndexThumbnail>& thumbnails = {});

// The index page of the pictures (bare names, in page order), in the form for
// phones and keyboards when settings.ModernPages is on, which captions every
// cell with its picture's name; otherwise the one above.
std::vector<std::string> BuildIndexPage(const GallerySettings& settings,
                                        const std::vector<std::string>& pictures,
                                        const std::vector<IndexThumbnail>& thumbnails);

} // namespace ardok::gallery_internal
