#pragma once

#include "ThumbnailNaming.h"

#include <string>

namespace ardok {

class LanguageTexts;

// Six upper-case hex digits RRGGBB without "#".
using HtmlColor = std::string;

// Everything the page writers read during one run of Create. Texts are UTF-8;
// they are encoded to windows-1250 only when a page is stored.
struct GallerySettings {
    std::string Folder;
    std::string BaseName;
    std::string Title;
    std::string TitleSize = "+2";
    std::string TitleFace = "Times";
    std::string BoldOpen;
    std::string BoldClose;
    std::string ItalicOpen;
    std::string ItalicClose;
    std::string TextColor = "000000";
    HtmlColor BackgroundColor = "FFFFB3";
    std::string TableColor; // empty (transparent) or "#" + HtmlColor
    bool UseBackgroundPicture = false;
    std::string BackgroundPicture;
    // Where the background picture was chosen (a path, absolute or relative to
    // the current folder); empty when only the bare name is known. Create copies
    // a picture from elsewhere into Folder, so that the pages find it.
    std::string BackgroundPictureSource;
    bool AddMp3 = false;
    int BorderWidth = 1;
    int Columns = 4;
    std::string Keywords;
    // Thumbnails on the index page, in thumbs/, the longer edge at ThumbnailSize pixels.
    bool Thumbnails = false;
    int ThumbnailSize = kDefaultThumbnailSize;
    // Pages for phones and keyboards: HTML of today that reflows on any screen and
    // moves by keys and swipes. Off, the pages keep their classic form byte for byte.
    bool ModernPages = false;
    // Only with ModernPages: a line under each picture from the photo's own
    // description and date taken, and pages stored as UTF-8, not windows-1250.
    bool Captions = false;
    bool Utf8Pages = false;
    // Web copies: every picture made smaller for its page, in web/, the longer
    // edge at WebCopySize pixels, and PNG, WebP and HEIF pictures taken too.
    // The page shows the copy and links the picture itself only with
    // PublishOriginals, and when browsers show its format. Off, the pages keep
    // their form byte for byte and no web/ is made.
    bool WebCopies = false;
    int WebCopySize = 1600;
    bool PublishOriginals = true;
    std::string HomePageAddress;
    std::string PreviousText;
    std::string IndexText;
    std::string NextText;
    std::string CreatedWithText;
    std::string GalleryPrefix;
    std::string ImageWord;
    std::string OfWord;
    std::string PageLanguage;     // text 920, the pages' language tag
    std::string DateTakenPattern; // text 924
};

// Copies the page texts 301-307, 920 and 924 of the loaded language into the record.
void ApplyPageTexts(GallerySettings& settings, const LanguageTexts& texts);

} // namespace ardok
