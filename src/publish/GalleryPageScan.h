#pragma once

#include <QByteArray>
#include <QList>

namespace ardok {

// What a gallery page expects of a file it links.
enum class LinkUse {
    Page,    // a page to open and follow: an A to .html, .htm, a folder or no ending
    Picture, // shown as a picture: IMG, a BACKGROUND, a link to a picture file
    Other,   // the sound of EMBED and every other file: it must be there
};

struct PageLink {
    QByteArray Address; // as written, character references decoded, blanks trimmed
    LinkUse Use = LinkUse::Other;
};

struct PageScan {
    QList<PageLink> Links; // in the page's order, repeats included
    QByteArray Charset;    // the charset the page's META declares; empty when none
    bool Complete = false; // ends with </HTML>, as every page the program writes
};

// Reads the addresses a browser fetches or offers from a page: A, AREA and LINK
// HREF; IMG, EMBED, BGSOUND, AUDIO, VIDEO, SOURCE, IFRAME and SCRIPT SRC; the
// BACKGROUND of BODY and the table tags. Tags and attributes in any case, values
// quoted either way or bare; comments and the insides of SCRIPT and STYLE hold
// no tags.
PageScan ScanGalleryPage(const QByteArray& page);

} // namespace ardok
