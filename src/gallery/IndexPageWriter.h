#pragma once

#include "GallerySettings.h"

#include <string>
#include <vector>

namespace ardok::gallery_internal {

// The lines of the index page linking picture pages 1..count. Reads no file.
std::vector<std::string> BuildIndexPage(const GallerySettings& settings, int count);

} // namespace ardok::gallery_internal
