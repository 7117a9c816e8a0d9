#include "PageLines.h"

#include "PageEscaping.h"

namespace ardok::gallery_internal::page_lines {

std::string Description(const GallerySettings& s) {
    return "<META NAME=\"Description\" CONTENT=\"" + TextInAttribute(s.Title) + "\">";
}

std::string Body(const GallerySettings& s) {
    if (s.UseBackgroundPicture)
        return "<BODY BGCOLOR=\"#" + s.BackgroundColor + "\" BACKGROUND=\"" +
               FileNameInAddress(s.BackgroundPicture) + "\" TEXT=\"#" + s.TextColor + "\">";
    return "<BODY BGCOLOR=\"#" + s.BackgroundColor + "\" TEXT=\"#" + s.TextColor + "\">";
}

std::string Style(const GallerySettings& s) {
    return "<STYLE> A:link {color: #" + s.TextColor + ";} A:visited {color: #" + s.TextColor +
           ";} </STYLE>";
}

std::string TableOpen(const GallerySettings& s) {
    return "<TABLE BGCOLOR=\"" + s.TableColor + "\"><TR><TD>";
}

std::string TitleFont(const GallerySettings& s) {
    return "<FONT SIZE=\"" + s.TitleSize + "\" FACE=\"" + s.TitleFace + "\">" + s.BoldOpen +
           s.ItalicOpen + s.Title + s.ItalicClose + s.BoldClose + "</FONT>";
}

std::string Footer(const GallerySettings& s) {
    return "<BR><HR><H6>" + s.CreatedWithText + "<A HREF=\"" + TextInAttribute(s.HomePageAddress) +
           "\">Ardok Folimar</A>.</H6>";
}

} // namespace ardok::gallery_internal::page_lines
