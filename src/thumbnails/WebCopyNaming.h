#pragma once

#include <string>

namespace ardok {

// The subfolder of the gallery folder that holds the web copies: each picture
// made smaller for the pages, as a JPEG named like the thumbnails.
inline constexpr const char* kWebCopyFolderName = "web";

// "web/<picture name>.jpg": the address a picture page shows, with "/"
// whatever the host's separator. Its size follows ThumbnailDimensions.
std::string WebCopyAddress(const std::string& pictureName);

// The range the longer edge may be set to, and its default.
inline constexpr int kMinWebCopySize = 640;
inline constexpr int kMaxWebCopySize = 4096;
inline constexpr int kDefaultWebCopySize = 1600;

// Whether browsers show a picture of this name itself (JPEG, GIF, PNG, WebP,
// told by the extension without regard to case), so that a page may link it
// beside its web copy; not HEIF, nor what the name does not tell.
bool BrowsersShowPicture(const std::string& pictureName);

// Quality of the web copies' JPEG files, as of the thumbnails'.
inline constexpr int kWebCopyQuality = 85;

} // namespace ardok
