#pragma once

#include <vector>

namespace ardok {

// One entry of the file list's filter box: its caption and the masks it lists.
struct PictureFilter {
    const char* Label;
    const char* Mask; // masks separated by ';'
};

// The filter box's entries in order. With modern on (web copies are), the
// first also takes PNG, WebP and HEIF pictures, which only web copies show.
std::vector<PictureFilter> PictureFilters(bool modern = false);

} // namespace ardok
