#include "IndexPageWriter.h"

#include "ModernIndexPage.h"
#include "PageEscaping.h"
#include "PageLines.h"
#include "PageNaming.h"
#include "ThumbnailNaming.h"

namespace ardok::gallery_internal {

namespace {

// The thumbnail and the page's name under it, both one link to the page.
std::string ThumbnailCell(const std::string& page, const IndexThumbnail& thumbnail) {
    return "<TD ALIGN=\"CENTER\"><A HREF=\"" + FileNameInAddress(page) + "\"><IMG SRC=\"" +
           FileNameInAddress(ThumbnailAddress(thumbnail.PictureName)) + "\" WIDTH=\"" +
           std::to_string(thumbnail.Width) + "\" HEIGHT=\"" + std::to_string(thumbnail.Height) +
           "\" ALT=\"" + FileNameAsText(thumbnail.PictureName) + "\" BORDER=\"0\"><BR>  " +
           FileNameAsText(page) + "  </A></TD>";
}

} // namespace

std::vector<std::string> BuildIndexPage(const GallerySettings& s, int count,
                                        const std::vector<IndexThumbnail>& thumbnails) {
    std::vector<std::string> lines;
    const int columns = s.Columns > 0 ? s.Columns : 1;
    lines.reserve(static_cast<std::size_t>(16 + count + count / columns));

    namespace pl = page_lines;
    lines.push_back(pl::kHtmlOpen);
    lines.push_back(pl::kContentType);
    lines.push_back(pl::Description(s));
    if (!s.Keywords.empty())
        lines.push_back("<META NAME=\"Keywords\" CONTENT=\"" + TextInAttribute(s.Keywords) + "\">");
    lines.push_back("<TITLE>" + s.GalleryPrefix + s.Title + "</TITLE></HEAD>");
    lines.push_back(pl::Style(s));
    lines.push_back(pl::Body(s));
    lines.push_back(pl::kCenter);
    lines.push_back(pl::TableOpen(s));
    lines.push_back(pl::TitleFont(s));
    lines.push_back(pl::kTableClose);
    lines.push_back("<TABLE BORDER=" + std::to_string(s.BorderWidth) + " BGCOLOR=\"" +
                    s.TableColor + "\"><TR>");
    for (int i = 1; i <= count; ++i) {
        const std::string page = PicturePageFileName(s.BaseName, i, count);
        const std::size_t cell = static_cast<std::size_t>(i - 1);
        if (cell < thumbnails.size() && thumbnails[cell].Ready)
            lines.push_back(ThumbnailCell(page, thumbnails[cell]));
        else
            lines.push_back("<TD><A HREF=\"" + FileNameInAddress(page) + "\">  " +
                            FileNameAsText(page) + "  </A></TD>");
        if (i % columns == 0)
            lines.push_back("</TR><TR>");
    }
    lines.push_back("</TR></TABLE>");
    // Only the index closes the CENTER that both kinds of page open.
    lines.push_back(pl::Footer(s) + "</CENTER>");
    lines.push_back(pl::kHtmlClose);
    return lines;
}

std::vector<std::string> BuildIndexPage(const GallerySettings& s,
                                        const std::vector<std::string>& pictures,
                                        const std::vector<IndexThumbnail>& thumbnails) {
    if (s.ModernPages)
        return BuildModernIndexPage(s, pictures, thumbnails);
    return BuildIndexPage(s, static_cast<int>(pictures.size()), thumbnails);
}

} // namespace ardok::gallery_internal
