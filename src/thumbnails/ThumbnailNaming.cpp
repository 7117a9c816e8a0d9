#include "ThumbnailNaming.h"
#include "WebCopyNaming.h"

#include <algorithm>

namespace ardok {

std::string ThumbnailAddress(const std::string& pictureName) {
    return std::string(kThumbnailFolderName) + "/" + pictureName + ".jpg";
}

std::string WebCopyAddress(const std::string& pictureName) {
    return std::string(kWebCopyFolderName) + "/" + pictureName + ".jpg";
}

bool BrowsersShowPicture(const std::string& pictureName) {
    const auto dot = pictureName.find_last_of("./\\");
    if (dot == std::string::npos || pictureName[dot] != '.')
        return false;
    std::string extension = pictureName.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const char* shown : {"jpg", "jpeg", "jpe", "gif", "png", "webp"})
        if (extension == shown)
            return true;
    return false;
}

std::pair<int, int> ThumbnailDimensions(int width, int height, int size) {
    const int longer = std::max(width, height);
    if (longer <= 0 || size <= 0)
        return {0, 0};
    if (longer <= size)
        return {width, height};
    auto scaled = [&](int edge) {
        const long long rounded =
            (2LL * edge * size + longer) / (2LL * longer); // edge * size / longer, rounded
        return std::max(1, static_cast<int>(rounded));
    };
    return {width == longer ? size : scaled(width), height == longer ? size : scaled(height)};
}

} // namespace ardok
