#include "ModernPicturePage.h"

#include "ModernPageParts.h"
#include "PageEscaping.h"
#include "PageNaming.h"

namespace ardok::gallery_internal {

namespace {

using namespace modern_parts;

// Follows the head's links: <- and -> to the previous and next page, Escape
// (and the up arrow once the page is at its top) to the index, and a horizontal
// swipe of one finger to the next or previous page. Keys that come with a
// modifier, that repeat or that a form field takes are left alone, and so is a
// swipe on a page zoomed in, where the finger moves the picture.
const char kScript[] =
    "<script>(function(d,w){"
    "function l(r){return d.querySelector('link[rel='+r+']')}"
    "function go(r){var e=l(r);if(e)location.href=e.href}"
    "d.addEventListener('keydown',function(e){var t=e.target,k=e.key,"
    "r=k=='ArrowLeft'?'prev':k=='ArrowRight'?'next':"
    "k=='Escape'||k=='ArrowUp'&&w.scrollY<1?'index':'';"
    "if(!r||!l(r)||e.repeat||e.defaultPrevented||e.altKey||e.ctrlKey||e.metaKey||e.shiftKey||"
    "t.isContentEditable||/^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName))return;"
    "e.preventDefault();go(r)});"
    "var x=null,y=0;"
    "d.addEventListener('touchstart',function(e){var t=e.touches,v=w.visualViewport;"
    "x=t.length==1&&!(v&&v.scale>1.01)?t[0].clientX:null;y=t[0].clientY},{passive:true});"
    "d.addEventListener('touchcancel',function(){x=null});"
    "d.addEventListener('touchend',function(e){if(x===null)return;"
    "var t=e.changedTouches[0],a=t.clientX-x,b=t.clientY-y;x=null;"
    "if(Math.abs(a)>60&&Math.abs(a)>2*Math.abs(b))go(a<0?'next':'prev')},{passive:true})"
    "})(document,window)</script>";
static_assert(sizeof(kScript) - 1 <= 1536, "the page script stays within 1.5 KB");

// A horizontal swipe is the script's: the browser's own swipe through the
// history would move a second time. A link around the picture takes the
// picture's box, not that of a line of text.
const char kPictureStyle[] = "html,body{overscroll-behavior-x:none}"
                             "figure a{display:inline-block;vertical-align:top}"
                             "figcaption{margin:.25em auto;max-width:40em}";

// The picture shows whole on the first screen, below the title, the sound and
// the links, undistorted whatever size its attributes give it. Their height is
// reserved in the visitor's text size, the title's line growing with its size;
// on a screen too low for that the picture keeps half its height. Browsers
// without max() keep the picture within the screen's height.
std::string PictureHeightStyle(const GallerySettings& s) {
    int reserved = 9;
    if (s.TitleSize == "+3")
        reserved += 1;
    else if (s.TitleSize == "+4")
        reserved += 2;
    if (s.AddMp3)
        reserved += 4;
    return "figure img{max-height:90vh;max-height:max(50vh,calc(100vh - " +
           std::to_string(reserved) + "em));object-fit:contain}";
}

std::string Link(const std::string& target, const std::string& text) {
    return "<a href=\"" + FileNameInAddress(target) + "\">" + AsText(text) + "</a>";
}

std::string Navigation(const GallerySettings& s, int k, int count) {
    std::string nav = "<nav class=\"box\">";
    if (k > 1)
        nav += Link(PicturePageFileName(s.BaseName, k - 1, count), s.PreviousText) + " ";
    nav += Link(IndexPageFileName(s.BaseName), s.IndexText);
    if (k < count)
        nav += " " + Link(PicturePageFileName(s.BaseName, k + 1, count), s.NextText);
    return nav + "</nav>";
}

// The picture, or what is shown in its place, with its size in pixels when known.
std::string Picture(const std::string& pictureName, const PictureFacts& facts) {
    const ShownPicture& shown = facts.Shown;
    const std::string address = shown.Address.empty() ? pictureName : shown.Address;
    std::string img = "<img src=\"" + FileNameInAddress(address) + "\"";
    if (shown.Width > 0 && shown.Height > 0)
        img += " width=\"" + std::to_string(shown.Width) + "\" height=\"" +
               std::to_string(shown.Height) + "\"";
    img += " alt=\"" + AsText(PictureCaptionName(pictureName)) + "\">";
    if (!shown.Address.empty() && shown.LinksOriginal)
        return "<a href=\"" + FileNameInAddress(pictureName) + "\">" + img + "</a>";
    return img;
}

std::string CaptionLine(const GallerySettings& s, const PhotoCaption& caption) {
    std::string line = AsText(caption.Description);
    if (caption.HasDate()) {
        if (!line.empty())
            line += " \u2013 ";
        line += "<time datetime=\"" + MachineDateTaken(caption) + "\">" +
                AsText(FormatDateTaken(caption, s.DateTakenPattern)) + "</time>";
    }
    return "<figcaption>" + line + "</figcaption>";
}

} // namespace

const std::string& PictureKeysScript() {
    static const std::string script(kScript);
    return script;
}

std::vector<std::string> BuildModernPicturePage(const GallerySettings& s,
                                                const std::string& pictureName, int k, int count,
                                                const PictureFacts& facts) {
    std::vector<std::string> lines;
    lines.reserve(32);
    AppendHeadStart(lines, s);
    lines.push_back("<title>" + AsText(PictureCaptionName(pictureName)) + " \u2013 " + s.Title +
                    "</title>");
    if (k > 1)
        lines.push_back("<link rel=\"prev\" href=\"" +
                        FileNameInAddress(PicturePageFileName(s.BaseName, k - 1, count)) + "\">");
    if (k < count)
        lines.push_back("<link rel=\"next\" href=\"" +
                        FileNameInAddress(PicturePageFileName(s.BaseName, k + 1, count)) + "\">");
    lines.push_back("<link rel=\"index\" href=\"" +
                    FileNameInAddress(IndexPageFileName(s.BaseName)) + "\">");
    AppendStyle(lines, s, kPictureStyle + PictureHeightStyle(s));
    AppendBodyStart(lines, s);
    lines.push_back(Heading(s));
    // The sound named like the picture, with controls: browsers play nothing
    // before the visitor asks.
    if (s.AddMp3)
        lines.push_back("<audio src=\"" +
                        FileNameInAddress(pictureName.substr(0, pictureName.rfind('.')) + ".mp3") +
                        "\" controls autoplay></audio>");
    const std::string navigation = Navigation(s, k, count);
    lines.push_back(navigation);
    lines.push_back("<main>");
    lines.push_back("<figure>");
    lines.push_back(Picture(pictureName, facts));
    if (s.Captions && !facts.Caption.Empty())
        lines.push_back(CaptionLine(s, facts.Caption));
    lines.push_back("</figure>");
    std::string told =
        AsText(s.ImageWord) + std::to_string(k) + AsText(s.OfWord) + std::to_string(count);
    if (facts.Exists)
        told += " \u2013 " + std::to_string(SizeKB(facts.Size)) + " kB";
    lines.push_back("<p>" + told + "</p>");
    lines.push_back("</main>");
    lines.push_back(navigation);
    AppendFooterAndEnd(lines, s, kScript);
    return lines;
}

} // namespace ardok::gallery_internal
