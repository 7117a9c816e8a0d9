#pragma once

#include "GallerySettings.h"

#include <string>
#include <vector>

namespace ardok {

class LanguageTexts;

// What "ardok-folimar create" was asked to do; one field per gallery setting.
struct CreateOptions {
    std::string Folder; // as typed; the command makes it absolute
    std::vector<std::string> Pictures;

    int Language = 2; // English
    bool HasName = false;
    std::string Name;
    bool HasTitle = false;
    std::string Title;
    std::string TitleSize = "+2";
    std::string TitleFace = "Times";
    bool Bold = false;
    bool Italic = false;
    std::string TextColor = "000000";
    std::string BackgroundColor = "FFFFB3";
    std::string TableColor; // empty or "#RRGGBB"
    bool UseBackgroundPicture = false;
    std::string BackgroundPicture;
    bool AddMp3 = false;
    int BorderWidth = 1;
    int Columns = 4;
    std::string Keywords;
    std::string HomePageAddress;

    bool Quiet = false;
    bool Help = false;
    bool Version = false;

    // The run's record: name and title default to texts 352 and 351 of texts,
    // which must hold the chosen language.
    GallerySettings ToGallerySettings(const std::string& absoluteFolder,
                                      const LanguageTexts& texts) const;
};

struct ParsedCreateOptions {
    CreateOptions Options;
    std::string UsageError; // empty when the words made sense
    bool Ok() const { return UsageError.empty(); }
};

// Reads the words after "create". "--opt value" and "--opt=value" both work,
// options may stand between the operands, and "--" ends the options. A help or
// version request ends the parsing at once.
ParsedCreateOptions ParseCreateOptions(const std::vector<std::string>& args);

} // namespace ardok
