#pragma once

#include <set>
#include <string>
#include <vector>

namespace ardok {

// What a gallery's pictures pages say of its web copies, which decides what an
// upload sends: the web/ folder beside pages that show web copies goes along
// (before the pages), and a picture whose web copy is shown but that no page
// links (its originals are not published, or browsers show none of its kind)
// stays behind.
struct PagesWebCopies {
    bool ShowsWebCopies = false;
    std::set<std::string> Linked;   // pictures (bare names) a page shows a web copy of and links
    std::set<std::string> Unlinked; // pictures a page shows a web copy of and none links
};

// Reads the pages (paths of .html files; others are passed over).
PagesWebCopies ReadPagesWebCopies(const std::vector<std::string>& pages);

// Whether the path names a gallery page (".html", without regard to case).
bool IsGalleryPageName(const std::string& path);

} // namespace ardok
