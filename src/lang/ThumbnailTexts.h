#pragma once

namespace ardok::text {

// Texts of the thumbnails on the index page, by their number in the string table.
inline constexpr int kThumbnailsOnIndex = 811;  // the options dialog's check box
inline constexpr int kThumbnailSizeLabel = 812; // the label of its size in pixels
inline constexpr int kThumbnailsNotMade = 813;  // heads the list of pictures that failed

} // namespace ardok::text
