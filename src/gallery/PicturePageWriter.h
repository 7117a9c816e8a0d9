#pragma once

#include "GallerySettings.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ardok {

// The size of an existing picture could not be read; stops a Create run.
class PictureSizeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of the page for picture k of count. The picture is looked up in
// settings.Folder only to learn whether it exists and its size.
// Throws PictureSizeError when the picture exists but its size cannot be read.
std::vector<std::string> BuildPicturePage(const GallerySettings& settings,
                                          const std::string& pictureName, int k, int count);

} // namespace ardok
