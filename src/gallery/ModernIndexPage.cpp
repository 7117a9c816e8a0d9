#include "ModernIndexPage.h"

#include "ModernPageParts.h"
#include "PageEscaping.h"
#include "PageNaming.h"
#include "ThumbnailNaming.h"

#include <algorithm>

namespace ardok::gallery_internal {

namespace {

using namespace modern_parts;

// The cells' grid: as many columns of one cell's width as the screen holds, at
// most the chosen number, centred; a cell is never wider than the screen. The
// grid is no wider than its cells, as a table would be.
std::string CellStyle(const GallerySettings& s, int count) {
    const int columns = std::max(std::min(s.Columns, count), 1);
    // A thumbnail cell is its thumbnail with the cell's padding and border round it.
    const std::string width =
        s.Thumbnails ? std::to_string(
                           std::clamp(s.ThumbnailSize, kMinThumbnailSize, kMaxThumbnailSize) + 12) +
                           "px"
                     : "10em";
    std::string style =
        ".cells{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(" + width +
        ",100%)," + width + "));gap:.5em;justify-content:center;max-width:calc(" +
        std::to_string(columns) + "*" + width + " + " + std::to_string(columns - 1) +
        "*.5em + 1px);margin:.5em auto;padding:0;list-style:none}"
        ".cells a{display:flex;flex-direction:column;align-items:center;justify-content:center;"
        "box-sizing:border-box;height:100%;padding:.25em}";
    if (s.BorderWidth > 0)
        style += ".cells{border:" + std::to_string(s.BorderWidth) +
                 "px outset gray;padding:.25em}.cells li{border:1px inset gray}";
    return style;
}

std::string Cell(const std::string& page, const std::string& pictureName,
                 const IndexThumbnail* thumbnail) {
    const std::string caption = AsText(PictureCaptionName(pictureName));
    std::string cell = "<li><a href=\"" + FileNameInAddress(page) + "\">";
    if (thumbnail != nullptr) {
        // The thumbnail names the link; the caption under it would only say it again.
        cell += "<img src=\"" + FileNameInAddress(ThumbnailAddress(thumbnail->PictureName)) +
                "\" width=\"" + std::to_string(thumbnail->Width) + "\" height=\"" +
                std::to_string(thumbnail->Height) + "\" loading=\"lazy\" alt=\"" + caption +
                "\"><span aria-hidden=\"true\">" + caption + "</span>";
    } else {
        cell += "<span>" + caption + "</span>";
    }
    return cell + "</a></li>";
}

} // namespace

std::vector<std::string> BuildModernIndexPage(const GallerySettings& s,
                                              const std::vector<std::string>& pictures,
                                              const std::vector<IndexThumbnail>& thumbnails) {
    const int count = static_cast<int>(pictures.size());
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(20 + count));
    AppendHeadStart(lines, s);
    if (!s.Keywords.empty())
        lines.push_back("<meta name=\"keywords\" content=\"" + TextInAttribute(s.Keywords) + "\">");
    lines.push_back("<title>" + s.GalleryPrefix + s.Title + "</title>");
    AppendStyle(lines, s, CellStyle(s, count));
    AppendBodyStart(lines, s);
    lines.push_back(Heading(s));
    lines.push_back("<main>");
    lines.push_back("<ul class=\"cells\">");
    for (int i = 1; i <= count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        const IndexThumbnail* thumbnail =
            at < thumbnails.size() && thumbnails[at].Ready ? &thumbnails[at] : nullptr;
        lines.push_back(Cell(PicturePageFileName(s.BaseName, i, count), pictures[at], thumbnail));
    }
    lines.push_back("</ul>");
    lines.push_back("</main>");
    AppendFooterAndEnd(lines, s);
    return lines;
}

} // namespace ardok::gallery_internal
