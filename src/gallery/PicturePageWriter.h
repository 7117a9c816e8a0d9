#pragma once

#include "GallerySettings.h"
#include "PhotoCaption.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ardok::gallery_internal {

// The size of an existing picture could not be read; stops a Create run.
class PictureSizeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a page shows in its picture's place when that is not the picture file
// itself: its web copy.
struct ShownPicture {
    std::string Address; // relative to the gallery folder, "/" between folders; empty: the picture
    int Width = 0;       // in pixels; 0 when not known, and then not written
    int Height = 0;
    bool LinksOriginal = false; // the shown picture leads to the picture file itself
};

// What a picture page needs to know of its picture file.
struct PictureFacts {
    bool Exists = false;
    // Bytes, when it exists: the size the page tells (of the picture, or of
    // the shown copy when the page does not link the picture).
    std::uint64_t Size = 0;
    ShownPicture Shown;
    PhotoCaption Caption;   // read only for pages for phones and keyboards with captions
};

// Looks the picture up in settings.Folder. Whatever the folder cannot show us
// counts as missing, as a plain existence check would (a dangling link too).
// Throws PictureSizeError when the picture is there but has no size of a file
// (a folder, a FIFO).
PictureFacts LookUpPicture(const GallerySettings& settings, const std::string& pictureName);

// The lines of the page for picture k of count, from facts already known; in the
// form for phones and keyboards when settings.ModernPages is on.
std::vector<std::string> BuildPicturePage(const GallerySettings& settings,
                                          const std::string& pictureName, int k, int count,
                                          const PictureFacts& facts);

// The same, looking the picture up first.
std::vector<std::string> BuildPicturePage(const GallerySettings& settings,
                                          const std::string& pictureName, int k, int count);

} // namespace ardok::gallery_internal
