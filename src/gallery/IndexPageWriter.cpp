#include "IndexPageWriter.h"

#include "PageNaming.h"

namespace ardok {

std::vector<std::string> BuildIndexPage(const GallerySettings& s, int count) {
    std::vector<std::string> lines;
    const int columns = s.Columns > 0 ? s.Columns : 1;
    lines.reserve(static_cast<std::size_t>(16 + count + count / columns));

    lines.push_back("<HTML><HEAD>");
    lines.push_back(
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">");
    lines.push_back("<META NAME=\"Description\" CONTENT=\"" + s.Title + "\">");
    if (!s.Keywords.empty())
        lines.push_back("<META NAME=\"Keywords\" CONTENT=\"" + s.Keywords + "\">");
    lines.push_back("<TITLE>" + s.GalleryPrefix + s.Title + "</TITLE></HEAD>");
    lines.push_back("<STYLE> A:link {color: #" + s.TextColor + ";} A:visited {color: #" +
                    s.TextColor + ";} </STYLE>");
    if (s.UseBackgroundPicture)
        lines.push_back("<BODY BGCOLOR=\"#" + s.BackgroundColor + "\" BACKGROUND=\"" +
                        s.BackgroundPicture + "\" TEXT=\"#" + s.TextColor + "\">");
    else
        lines.push_back("<BODY BGCOLOR=\"#" + s.BackgroundColor + "\" TEXT=\"#" + s.TextColor +
                        "\">");
    lines.push_back("<CENTER>");
    lines.push_back("<TABLE BGCOLOR=\"" + s.TableColor + "\"><TR><TD>");
    lines.push_back("<FONT SIZE=\"" + s.TitleSize + "\" FACE=\"" + s.TitleFace + "\">" +
                    s.BoldOpen + s.ItalicOpen + s.Title + s.ItalicClose + s.BoldClose + "</FONT>");
    lines.push_back("</TD></TR></TABLE><BR>");
    lines.push_back("<TABLE BORDER=" + std::to_string(s.BorderWidth) + " BGCOLOR=\"" +
                    s.TableColor + "\"><TR>");
    for (int i = 1; i <= count; ++i) {
        const std::string page = PicturePageFileName(s.BaseName, i, count);
        lines.push_back("<TD><A HREF=\"" + page + "\">  " + page + "  </A></TD>");
        if (i % columns == 0)
            lines.push_back("</TR><TR>");
    }
    lines.push_back("</TR></TABLE>");
    lines.push_back("<BR><HR><H6>" + s.CreatedWithText + "<A HREF=\"" + s.HomePageAddress +
                    "\">Ardok Folimar</A>.</H6></CENTER>");
    lines.push_back("</BODY></HTML>");
    return lines;
}

} // namespace ardok
