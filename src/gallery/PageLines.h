#pragma once

#include "GallerySettings.h"

#include <string>

namespace ardok::gallery_internal {

// The lines picture pages and the index page have in common.
namespace page_lines {

inline constexpr const char* kHtmlOpen = "<HTML><HEAD>";
inline constexpr const char* kContentType =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">";
inline constexpr const char* kCenter = "<CENTER>";
inline constexpr const char* kTableClose = "</TD></TR></TABLE><BR>";
inline constexpr const char* kHtmlClose = "</BODY></HTML>";

std::string Description(const GallerySettings& s);
std::string Body(const GallerySettings& s);
std::string Style(const GallerySettings& s);
std::string TableOpen(const GallerySettings& s);
std::string TitleFont(const GallerySettings& s);
// The footer's credit line, without the closing tag that only the index adds.
std::string Footer(const GallerySettings& s);

} // namespace page_lines
} // namespace ardok::gallery_internal
