#pragma once

#include "GallerySettings.h"

#include <string>
#include <vector>

namespace ardok::gallery_internal {

// The parts that the picture pages and the index page for phones and keyboards
// share. The author's choices (colours, title face and size, border, background)
// keep the effect they have on the classic pages.
namespace modern_parts {

// The charset the pages declare and are stored in: "utf-8" or "windows-1250".
std::string Charset(const GallerySettings& s);

// From the DOCTYPE to the page's description: the charset declaration first in
// the head, then the viewport. The head stays open for the caller's lines.
void AppendHeadStart(std::vector<std::string>& lines, const GallerySettings& s);

// The style block: what both kinds of page need, then extra (rules of one kind).
void AppendStyle(std::vector<std::string>& lines, const GallerySettings& s,
                 const std::string& extra);

// Closes the head and opens the body with the chosen colours and background.
void AppendBodyStart(std::vector<std::string>& lines, const GallerySettings& s);

// The title as the page's heading, in the chosen face, size, bold and italic.
std::string Heading(const GallerySettings& s);

// The credit line at the foot of the page, and the end of the page after it.
void AppendFooterAndEnd(std::vector<std::string>& lines, const GallerySettings& s,
                        const std::string& beforeBodyEnd = {});

// A text of the language or of a file's name, as text on the page: & < > "
// written as references.
std::string AsText(const std::string& text);

// The picture's name without its last extension, as captions and ALT texts
// show it; a name that is nothing but an extension stays whole.
std::string PictureCaptionName(const std::string& pictureName);

} // namespace modern_parts
} // namespace ardok::gallery_internal
