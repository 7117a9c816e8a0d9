#include "PictureFilters.h"

namespace ardok {

std::vector<PictureFilter> PictureFilters(bool modern) {
    std::vector<PictureFilter> filters = {
        {"JPG, GIF, JPEG, JPE", "*.jpg;*.gif;*.jpe"},
        {"JPG, JPEG, JPE", "*.jpg;*.jpe"},
        {"JPG", "*.jpg"},
        {"GIF", "*.gif"},
    };
    if (modern)
        filters[0] = {"JPG, GIF, JPEG, JPE, PNG, WEBP, HEIC, HEIF",
                      "*.jpg;*.gif;*.jpe;*.png;*.webp;*.heic;*.heif"};
    return filters;
}

} // namespace ardok
