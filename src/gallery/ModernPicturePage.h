#pragma once

#include "GallerySettings.h"
#include "PicturePageWriter.h"

#include <string>
#include <vector>

namespace ardok::gallery_internal {

// The picture page for phones and keyboards: links to the previous and next
// page and the index both in the head (rel prev, next, index) and in two
// navigation blocks, the picture named by its ALT text and fitted to the
// screen, the caption line from the photo when there is one, and a small script
// that moves between the pages by the arrow keys, Escape and swipes. Every link
// works without the script.
std::vector<std::string> BuildModernPicturePage(const GallerySettings& settings,
                                                const std::string& pictureName, int k, int count,
                                                const PictureFacts& facts);

// The script, as it is written into every picture page.
const std::string& PictureKeysScript();

} // namespace ardok::gallery_internal
