#include "PictureFormat.h"

namespace ardok {

PictureFormat PictureFormatOf(const std::string& fileName) {
    const auto dot = fileName.find_last_of("./\\");
    if (dot == std::string::npos || fileName[dot] != '.')
        return PictureFormat::Unknown;
    std::string extension = fileName.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (extension == "jpg" || extension == "jpeg" || extension == "jpe")
        return PictureFormat::Jpeg;
    if (extension == "gif")
        return PictureFormat::Gif;
    if (extension == "bmp")
        return PictureFormat::Bmp;
    if (extension == "ico")
        return PictureFormat::Icon;
    if (extension == "wmf")
        return PictureFormat::Wmf;
    if (extension == "emf")
        return PictureFormat::Emf;
    if (extension == "png")
        return PictureFormat::Png;
    if (extension == "webp")
        return PictureFormat::Webp;
    if (extension == "heic" || extension == "heif")
        return PictureFormat::Heif;
    return PictureFormat::Unknown;
}

bool DecodesFormat(PictureFormat format) {
    switch (format) {
    case PictureFormat::Jpeg:
    case PictureFormat::Gif:
        return true;
#ifdef ARDOK_WITH_PNG
    case PictureFormat::Png:
        return true;
#endif
#ifdef ARDOK_WITH_WEBP
    case PictureFormat::Webp:
        return true;
#endif
#ifdef ARDOK_WITH_HEIF
    case PictureFormat::Heif:
        return true;
#endif
    default:
        return false;
    }
}

} // namespace ardok
