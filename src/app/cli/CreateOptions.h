#pragma once

#include "GallerySettings.h"

#include <string>
#include <vector>

namespace ardok {

class LanguageTexts;

// What "ardok-folimar create" was asked to do.
struct CreateOptions {
    std::string Folder; // as typed; the command makes it absolute
    std::vector<std::string> Pictures;

    int Language = 2; // English
    bool HasName = false;
    std::string Name;
    bool HasTitle = false;
    std::string Title;
    bool Bold = false;
    bool Italic = false;
    // Every other field of the run's record, at the program's defaults; folder,
    // base name, title, tags and page texts are filled by ToGallerySettings.
    GallerySettings Style;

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
