// Builds without the metadata library (the Windows build of the core) write no
// caption lines; the pages are otherwise the same.
#include "PhotoCaption.h"

namespace ardok {

bool PhotoCaptionsAvailable() {
    return false;
}

PhotoCaption ReadPhotoCaption(const std::string&, const std::string&) {
    return {};
}

} // namespace ardok
