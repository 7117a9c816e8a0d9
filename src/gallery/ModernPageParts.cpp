#include "ModernPageParts.h"

#include "PageEscaping.h"

#include <cctype>

namespace ardok::gallery_internal::modern_parts {

namespace {

// "#" and six hexadecimal digits, as the colour dialog and the command line
// give the table colour; anything else never reaches a style rule.
bool IsColorCode(const std::string& color) {
    if (color.size() != 7 || color[0] != '#')
        return false;
    for (std::size_t i = 1; i < color.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(color[i])))
            return false;
    return true;
}

// Sizes follow the visitor's default text size (em), pictures never overflow
// the screen, links keep the page's text colour as on the classic pages, and on
// touch screens every link is at least 44 pixels high.
const char kCommonStyle[] =
    "body{margin:0;padding:.5em;text-align:center;line-height:1.4;overflow-wrap:anywhere}"
    "img{max-width:100%;height:auto;border:0}"
    "a:link,a:visited{color:inherit}"
    "h1{margin:.25em .5em;font-size:1em;font-weight:normal}"
    ".box{display:table;max-width:100%;margin:.25em auto}"
    "nav a{display:inline-block;padding:.25em .5em}"
    "figure{margin:.5em 0}"
    "footer{margin-top:1em;border-top:1px solid;padding-top:.5em;font-size:.875em}"
    "@media (pointer:coarse){nav a,footer a{display:inline-block;min-height:44px;"
    "min-width:44px;line-height:44px}.cells a{min-height:44px}}";

} // namespace

std::string Charset(const GallerySettings& s) {
    return s.Utf8Pages ? "utf-8" : "windows-1250";
}

void AppendHeadStart(std::vector<std::string>& lines, const GallerySettings& s) {
    lines.push_back("<!DOCTYPE html>");
    lines.push_back(s.PageLanguage.empty() ? std::string("<html>")
                                           : "<html lang=\"" + AsText(s.PageLanguage) + "\">");
    lines.push_back("<head>");
    lines.push_back("<meta charset=\"" + Charset(s) + "\">");
    lines.push_back("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    lines.push_back("<meta name=\"description\" content=\"" + TextInAttribute(s.Title) + "\">");
}

void AppendStyle(std::vector<std::string>& lines, const GallerySettings& s,
                 const std::string& extra) {
    std::string style = std::string("<style>") + kCommonStyle;
    if (IsColorCode(s.TableColor))
        style += ".box,.cells{background:" + s.TableColor + "}";
    lines.push_back(style + extra + "</style>");
}

void AppendBodyStart(std::vector<std::string>& lines, const GallerySettings& s) {
    lines.push_back("</head>");
    // The classic pages' attributes: they work in every browser and take the
    // colour codes as typed, without making them part of a style rule.
    std::string body = "<body bgcolor=\"#" + TextInAttribute(s.BackgroundColor) + "\"";
    if (s.UseBackgroundPicture)
        body += " background=\"" + FileNameInAddress(s.BackgroundPicture) + "\"";
    lines.push_back(body + " text=\"#" + TextInAttribute(s.TextColor) + "\">");
}

std::string Heading(const GallerySettings& s) {
    return "<header class=\"box\"><h1><font size=\"" + TextInAttribute(s.TitleSize) + "\" face=\"" +
           TextInAttribute(s.TitleFace) + "\">" + s.BoldOpen + s.ItalicOpen + s.Title +
           s.ItalicClose + s.BoldClose + "</font></h1></header>";
}

void AppendFooterAndEnd(std::vector<std::string>& lines, const GallerySettings& s,
                        const std::string& beforeBodyEnd) {
    lines.push_back("<footer>" + AsText(s.CreatedWithText) + "<a href=\"" +
                    TextInAttribute(s.HomePageAddress) + "\">Ardok Folimar</a>.</footer>");
    if (!beforeBodyEnd.empty())
        lines.push_back(beforeBodyEnd);
    lines.push_back("</body>");
    lines.push_back("</html>");
}

std::string AsText(const std::string& text) {
    return FileNameAsText(text);
}

std::string PictureCaptionName(const std::string& pictureName) {
    const auto dot = pictureName.rfind('.');
    return dot == std::string::npos || dot == 0 ? pictureName : pictureName.substr(0, dot);
}

} // namespace ardok::gallery_internal::modern_parts
