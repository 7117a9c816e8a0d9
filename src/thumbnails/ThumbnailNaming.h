#pragma once

#include <string>
#include <utility>

namespace ardok {

// The subfolder of the gallery folder that holds the thumbnails.
inline constexpr const char* kThumbnailFolderName = "thumbs";

// "thumbs/<picture name>.jpg": the address an index page links, with "/"
// whatever the host's separator.
std::string ThumbnailAddress(const std::string& pictureName);

// Width and height of the thumbnail of a picture seen as width x height: the
// longer edge at size, proportions kept, never enlarged, no edge below 1.
std::pair<int, int> ThumbnailDimensions(int width, int height, int size);

// The range the longer edge may be set to, and its default.
inline constexpr int kMinThumbnailSize = 64;
inline constexpr int kMaxThumbnailSize = 640;
inline constexpr int kDefaultThumbnailSize = 160;

} // namespace ardok
