#include "PicturePageWriter.h"

#include "CreateRun.h"
#include "FailureText.h"
#include "ModernPicturePage.h"
#include "PageEscaping.h"
#include "PageLines.h"
#include "PageNaming.h"

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ardok::gallery_internal {

namespace {

namespace fs = std::filesystem;

const char kLinkSeparator[] = "</A>&nbsp&nbsp";
const char kLastLinkEnd[] = "</A>";

std::string LinkLine(const std::string& target, const std::string& text, bool last) {
    return "<A HREF=\"" + FileNameInAddress(target + ".html") + "\">" + text +
           (last ? kLastLinkEnd : kLinkSeparator);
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

[[noreturn]] void ThrowSizeError(const std::string& pictureName, const std::string& reason) {
    throw PictureSizeError("Cannot read the size of the picture \"" + pictureName +
                           "\": " + reason);
}

// A folder, a FIFO or a device has no size of a file, and reading one as a
// picture would block or fail.
constexpr const char* kNotARegularFile = "not a regular file";

// A smaller copy in the picture's place, at its size but never wider than the
// window, leading to the picture itself where the page links it.
std::string ShownPictureLine(const PictureFacts& facts, const std::string& source,
                             const std::string& alt) {
    const ShownPicture& shown = facts.Shown;
    std::string img = "<IMG SRC=\"" + FileNameInAddress(shown.Address) + "\"";
    if (shown.Width > 0 && shown.Height > 0)
        img += " WIDTH=\"" + std::to_string(shown.Width) + "\" HEIGHT=\"" +
               std::to_string(shown.Height) + "\"";
    img += " STYLE=\"max-width:100%;height:auto\" ALT=\"" + alt + "  -  " +
           std::to_string(SizeKB(facts.Size)) + " kB\"";
    if (shown.LinksOriginal)
        return "<A HREF=\"" + source + "\">" + img + " BORDER=\"0\"></A><BR><BR>";
    return img + "><BR><BR>";
}

} // namespace

PictureFacts LookUpPicture(const GallerySettings& s, const std::string& pictureName) {
    PictureFacts facts;
    const std::string path = JoinFolderPath(s.Folder, pictureName);
#ifdef _WIN32
    std::error_code ec;
    const fs::directory_entry entry(fs::u8path(path), ec);
    if (ec || !entry.exists(ec) || ec)
        return facts;
    if (!entry.is_regular_file(ec))
        ThrowSizeError(pictureName, kNotARegularFile);
    facts.Size = entry.file_size(ec);
    if (ec)
        ThrowSizeError(pictureName, fileio::ErrorText(ec));
#else
    // One stat answers both questions.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return facts;
    if (!S_ISREG(st.st_mode))
        ThrowSizeError(pictureName, kNotARegularFile);
    facts.Size = static_cast<std::uint64_t>(st.st_size);
#endif
    facts.Exists = true;
    return facts;
}

std::vector<std::string> BuildPicturePage(const GallerySettings& s, const std::string& pictureName,
                                          int k, int count) {
    return BuildPicturePage(s, pictureName, k, count, LookUpPicture(s, pictureName));
}

std::vector<std::string> BuildPicturePage(const GallerySettings& s, const std::string& pictureName,
                                          int k, int count, const PictureFacts& facts) {
    if (s.ModernPages)
        return BuildModernPicturePage(s, pictureName, k, count, facts);

    namespace pl = page_lines;
    const std::string table = pl::TableOpen(s);
    const std::string tableEnd = pl::kTableClose;

    std::vector<std::string> lines;
    lines.reserve(24);
    lines.push_back(pl::kHtmlOpen);
    lines.push_back(pl::kContentType);
    lines.push_back(pl::Description(s));
    lines.push_back("<TITLE>" + s.Title + "</TITLE></HEAD>");
    lines.push_back(pl::Body(s));
    lines.push_back(pl::Style(s));
    lines.push_back(pl::kCenter);
    lines.push_back(table);
    lines.push_back(pl::TitleFont(s));
    lines.push_back(tableEnd);
    if (s.AddMp3)
        lines.push_back("<EMBED SRC=\"" + FileNameInAddress(Stem(pictureName) + ".mp3") +
                        "\" TYPE=\"audio/wav\" WIDTH=2 HEIGHT=1 AUTOSTART=TRUE LOOP=FALSE>");
    lines.push_back(table);
    AppendNavigation(lines, s, k, count);
    lines.push_back(tableEnd);

    const std::string alt = s.ImageWord + std::to_string(k) + s.OfWord + std::to_string(count);
    const std::string source = FileNameInAddress(pictureName);
    if (facts.Exists && !facts.Shown.Address.empty())
        lines.push_back(ShownPictureLine(facts, source, alt));
    else if (facts.Exists)
        lines.push_back("<IMG SRC=\"" + source + "\" ALT=\"" + alt + "  -  " +
                        std::to_string(SizeKB(facts.Size)) + " kB\"><BR><BR>");
    else
        lines.push_back("<BR><BR><IMG SRC=\"" + source + "\" ALT=\"" + alt + "\"><BR><BR>");

    lines.push_back(table);
    AppendNavigation(lines, s, k, count);
    lines.push_back(tableEnd);
    lines.push_back(pl::Footer(s));
    lines.push_back(pl::kHtmlClose);
    return lines;
}

} // namespace ardok::gallery_internal
