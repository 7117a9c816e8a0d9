#include "PicturePageWriter.h"

#include "CreateRun.h"
#include "PageNaming.h"

#include <filesystem>
#include <system_error>

namespace ardok {

namespace {

namespace fs = std::filesystem;

const char kLinkSeparator[] = "</A>&nbsp&nbsp";
const char kLastLinkEnd[] = "</A>";

std::string LinkLine(const std::string& target, const std::string& text, bool last) {
    return "<A HREF=\"" + target + ".html\">" + text + (last ? kLastLinkEnd : kLinkSeparator);
}

void AppendNavigation(std::vector<std::string>& lines, const GallerySettings& s, int k, int count) {
    const bool hasPrevious = k > 1;
    const bool hasNext = k < count;
    if (hasPrevious)
        lines.push_back(LinkLine(s.BaseName + PageNumber(k - 1, count), s.PreviousText, false));
    lines.push_back(LinkLine(s.BaseName, s.IndexText, !hasNext));
    if (hasNext)
        lines.push_back(LinkLine(s.BaseName + PageNumber(k + 1, count), s.NextText, true));
}

// The picture's name without its last extension.
std::string Stem(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

fs::path PicturePath(const GallerySettings& s, const std::string& pictureName) {
    return fs::u8path(JoinFolderPath(s.Folder, pictureName));
}

} // namespace

std::vector<std::string> BuildPicturePage(const GallerySettings& s, const std::string& pictureName,
                                          int k, int count) {
    // Whatever the folder cannot show us counts as missing, as a plain
    // existence check would; only a picture that is there but has no
    // readable size stops the run.
    const fs::path picture = PicturePath(s, pictureName);
    // One look at the directory entry answers both questions.
    std::error_code ec;
    const fs::directory_entry entry(picture, ec);
    const bool exists = !ec && entry.exists(ec) && !ec;
    std::uintmax_t bytes = 0;
    if (exists) {
        bytes = entry.file_size(ec);
        if (ec)
            throw PictureSizeError("Cannot read the size of the picture \"" + pictureName +
                                   "\": " + ec.message());
    }

    const std::string table = "<TABLE BGCOLOR=\"" + s.TableColor + "\"><TR><TD>";
    const std::string tableEnd = "</TD></TR></TABLE><BR>";

    std::vector<std::string> lines;
    lines.reserve(24);
    lines.push_back("<HTML><HEAD>");
    lines.push_back(
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">");
    lines.push_back("<META NAME=\"Description\" CONTENT=\"" + s.Title + "\">");
    lines.push_back("<TITLE>" + s.Title + "</TITLE></HEAD>");
    if (s.UseBackgroundPicture)
        lines.push_back("<BODY BGCOLOR=\"#" + s.BackgroundColor + "\" BACKGROUND=\"" +
                        s.BackgroundPicture + "\" TEXT=\"#" + s.TextColor + "\">");
    else
        lines.push_back("<BODY BGCOLOR=\"#" + s.BackgroundColor + "\" TEXT=\"#" + s.TextColor +
                        "\">");
    lines.push_back("<STYLE> A:link {color: #" + s.TextColor + ";} A:visited {color: #" +
                    s.TextColor + ";} </STYLE>");
    lines.push_back("<CENTER>");
    lines.push_back(table);
    lines.push_back("<FONT SIZE=\"" + s.TitleSize + "\" FACE=\"" + s.TitleFace + "\">" +
                    s.BoldOpen + s.ItalicOpen + s.Title + s.ItalicClose + s.BoldClose + "</FONT>");
    lines.push_back(tableEnd);
    if (s.AddMp3)
        lines.push_back("<EMBED SRC=\"" + Stem(pictureName) +
                        ".mp3\" TYPE=\"audio/wav\" WIDTH=2 HEIGHT=1 AUTOSTART=TRUE LOOP=FALSE>");
    lines.push_back(table);
    AppendNavigation(lines, s, k, count);
    lines.push_back(tableEnd);

    const std::string alt = s.ImageWord + std::to_string(k) + s.OfWord + std::to_string(count);
    if (exists)
        lines.push_back("<IMG SRC=\"" + pictureName + "\" ALT=\"" + alt + "  -  " +
                        std::to_string(SizeKB(bytes)) + " kB\"><BR><BR>");
    else
        lines.push_back("<BR><BR><IMG SRC=\"" + pictureName + "\" ALT=\"" + alt + "\"><BR><BR>");

    lines.push_back(table);
    AppendNavigation(lines, s, k, count);
    lines.push_back(tableEnd);
    lines.push_back("<BR><HR><H6>" + s.CreatedWithText + "<A HREF=\"" + s.HomePageAddress +
                    "\">Ardok Folimar</A>.</H6>");
    lines.push_back("</BODY></HTML>");
    return lines;
}

} // namespace ardok
