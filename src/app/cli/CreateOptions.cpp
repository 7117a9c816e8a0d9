#include "CreateOptions.h"

#include "CreateRun.h"
#include "LanguageOption.h"
#include "LanguageTexts.h"
#include "PageNaming.h"
#include "PathSeparators.h"
#include "SettingsTable.h"
#include "ThumbnailNaming.h"
#include "WebCopyNaming.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

namespace ardok {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ParseTitleSize(const std::string& value, std::string& size) {
    static const char* const kSizes[] = {"-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4"};
    for (const char* known : kSizes) {
        if (value == known) {
            size = value;
            return true;
        }
    }
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '4') {
        size = "+" + value;
        return true;
    }
    return false;
}

bool ParseTitleFace(const std::string& value, std::string& face) {
    static const char* const kFaces[] = {"Times", "Arial", "Courier"};
    for (const char* known : kFaces) {
        if (Lower(value) == Lower(known)) {
            face = known;
            return true;
        }
    }
    return false;
}

bool ParseTableColor(const std::string& value, std::string& color) {
    if (value.size() != 6 || !std::all_of(value.begin(), value.end(),
                                          [](unsigned char c) { return std::isxdigit(c); })) {
        return false;
    }
    color = "#";
    for (unsigned char c : value) {
        color += static_cast<char>(std::toupper(c));
    }
    return true;
}

// Six hexadecimal digits, the form the pages put after their own "#"; a leading
// "#" is dropped so that it is not doubled, and the case is kept as typed.
bool ParseColorCode(const std::string& value, std::string& color) {
    const std::string digits = !value.empty() && value[0] == '#' ? value.substr(1) : value;
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(),
                                           [](unsigned char c) { return std::isxdigit(c); })) {
        return false;
    }
    color = digits;
    return true;
}

// Plain decimal digits only, so "1e2", " 5" or "0x10" are refused rather than half-read.
bool ParseIntInRange(const std::string& value, int low, int high, int& result) {
    if (value.empty() || value.size() > 9 ||
        !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return false;
    }
    const int number = std::stoi(value);
    if (number < low || number > high) {
        return false;
    }
    result = number;
    return true;
}

using fileio::kPathSeparators;

// The pages carry the picture's bare name; where it lies is kept beside it, so
// that the run can copy a picture from elsewhere into the gallery folder.
bool ParseBackgroundPicture(const std::string& value, GallerySettings& style) {
    const std::size_t slash = value.find_last_of(kPathSeparators);
    const std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    style.BackgroundPicture = name;
    style.BackgroundPictureSource = value;
    return true;
}

bool IsBareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(kPathSeparators) == std::string::npos;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

struct Option {
    const char* Name;
    bool TakesValue;
    // Stores the value (or sets the flag); returns the reason for refusing it, if any.
    std::function<std::string(CreateOptions&, const std::string&)> Apply;
};

const std::vector<Option>& Options() {
    static const std::vector<Option> kOptions = {
        {"name", true,
         [](CreateOptions& o, const std::string& v) {
             if (!IsUsableBaseName(v)) {
                 return "name " + Quoted(v) +
                        " cannot name files in FOLDER (empty, '.', '..' or holding a '/')";
             }
             o.HasName = true;
             o.Name = v;
             return std::string();
         }},
        {"title", true,
         [](CreateOptions& o, const std::string& v) {
             o.HasTitle = true;
             o.Title = v;
             return std::string();
         }},
        {"language", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseLanguage(v, o.Language)
                        ? std::string()
                        : "unknown language " + Quoted(v) + " (use 1-5 or sl, en, de, es, pt)";
         }},
        {"title-size", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseTitleSize(v, o.Style.TitleSize)
                        ? std::string()
                        : "title size " + Quoted(v) + " is not one of -4 ... +4";
         }},
        {"title-face", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseTitleFace(v, o.Style.TitleFace)
                        ? std::string()
                        : "unknown title face " + Quoted(v) + " (use Times, Arial or Courier)";
         }},
        {"bold", false,
         [](CreateOptions& o, const std::string&) {
             o.Bold = true;
             return std::string();
         }},
        {"italic", false,
         [](CreateOptions& o, const std::string&) {
             o.Italic = true;
             return std::string();
         }},
        {"text-color", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseColorCode(v, o.Style.TextColor)
                        ? std::string()
                        : "text color " + Quoted(v) + " is not six hexadecimal digits RRGGBB";
         }},
        {"background-color", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseColorCode(v, o.Style.BackgroundColor)
                        ? std::string()
                        : "background color " + Quoted(v) + " is not six hexadecimal digits RRGGBB";
         }},
        {"table-color", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseTableColor(v, o.Style.TableColor)
                        ? std::string()
                        : "table color " + Quoted(v) + " is not six hexadecimal digits RRGGBB";
         }},
        {"background-picture", true,
         [](CreateOptions& o, const std::string& v) {
             if (!ParseBackgroundPicture(v, o.Style)) {
                 return "background picture " + Quoted(v) + " does not name a file";
             }
             o.Style.UseBackgroundPicture = true;
             return std::string();
         }},
        {"mp3", false,
         [](CreateOptions& o, const std::string&) {
             o.Style.AddMp3 = true;
             return std::string();
         }},
        {"border", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseIntInRange(v, 0, 100, o.Style.BorderWidth)
                        ? std::string()
                        : "border " + Quoted(v) + " is not a whole number from 0 to 100";
         }},
        {"columns", true,
         [](CreateOptions& o, const std::string& v) {
             return ParseIntInRange(v, 1, 20, o.Style.Columns)
                        ? std::string()
                        : "columns " + Quoted(v) + " is not a whole number from 1 to 20";
         }},
        {"keywords", true,
         [](CreateOptions& o, const std::string& v) {
             o.Style.Keywords = v;
             return std::string();
         }},
        {"home-page", true,
         [](CreateOptions& o, const std::string& v) {
             o.Style.HomePageAddress = v;
             return std::string();
         }},
        {"thumbnails", false,
         [](CreateOptions& o, const std::string&) {
             o.Style.Thumbnails = true;
             return std::string();
         }},
        // A size alone asks for thumbnails as well: it means nothing without them.
        {"thumbnail-size", true,
         [](CreateOptions& o, const std::string& v) {
             if (!ParseIntInRange(v, kMinThumbnailSize, kMaxThumbnailSize, o.Style.ThumbnailSize)) {
                 return "thumbnail size " + Quoted(v) + " is not a whole number from " +
                        std::to_string(kMinThumbnailSize) + " to " +
                        std::to_string(kMaxThumbnailSize);
             }
             o.Style.Thumbnails = true;
             return std::string();
         }},
        {"web-copies", false,
         [](CreateOptions& o, const std::string&) {
             o.Style.WebCopies = true;
             return std::string();
         }},
        // As with thumbnails, a size alone asks for the copies as well.
        {"web-copy-size", true,
         [](CreateOptions& o, const std::string& v) {
             if (!ParseIntInRange(v, kMinWebCopySize, kMaxWebCopySize, o.Style.WebCopySize)) {
                 return "web copy size " + Quoted(v) + " is not a whole number from " +
                        std::to_string(kMinWebCopySize) + " to " + std::to_string(kMaxWebCopySize);
             }
             o.Style.WebCopies = true;
             return std::string();
         }},
        {"no-originals", false,
         [](CreateOptions& o, const std::string&) {
             o.Style.PublishOriginals = false;
             return std::string();
         }},
        {"modern-pages", false,
         [](CreateOptions& o, const std::string&) {
             o.Style.ModernPages = true;
             return std::string();
         }},
        {"captions", false,
         [](CreateOptions& o, const std::string&) {
             o.Style.Captions = true;
             return std::string();
         }},
        {"utf8", false,
         [](CreateOptions& o, const std::string&) {
             o.Style.Utf8Pages = true;
             return std::string();
         }},
        {"quiet", false,
         [](CreateOptions& o, const std::string&) {
             o.Quiet = true;
             return std::string();
         }},
        {"help", false,
         [](CreateOptions& o, const std::string&) {
             o.Help = true;
             return std::string();
         }},
        {"version", false,
         [](CreateOptions& o, const std::string&) {
             o.Version = true;
             return std::string();
         }},
    };
    return kOptions;
}

const Option* FindOption(const std::string& name) {
    for (const Option& option : Options()) {
        if (name == option.Name) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

GallerySettings CreateOptions::ToGallerySettings(const std::string& absoluteFolder,
                                                 const LanguageTexts& texts) const {
    GallerySettings settings = Style;
    settings.Folder = absoluteFolder;
    settings.BaseName = HasName ? Name : texts[text::kDefaultBaseName];
    // A bare name names the picture in the gallery folder when it is there, and
    // one in the current folder otherwise, as any other path would.
    const std::string& source = Style.BackgroundPictureSource;
    if (!source.empty() && source.find_first_of(kPathSeparators) == std::string::npos) {
        const std::string inGallery = JoinFolderPath(absoluteFolder, source);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::u8path(inGallery), error)) {
            settings.BackgroundPictureSource = inGallery;
        }
    }
    settings.Title = HasTitle ? Title : texts[text::kDefaultTitle];
    settings.BoldOpen = Bold ? "<B>" : "";
    settings.BoldClose = Bold ? "</B>" : "";
    settings.ItalicOpen = Italic ? "<I>" : "";
    settings.ItalicClose = Italic ? "</I>" : "";
    ApplyPageTexts(settings, texts);
    return settings;
}

ParsedCreateOptions ParseCreateOptions(const std::vector<std::string>& args) {
    ParsedCreateOptions parsed;
    CreateOptions& options = parsed.Options;
    options.Style.HomePageAddress = setting::HomePageAddress.Default;

    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word[1] != '-') {
            parsed.UsageError = "unknown option " + Quoted(word);
            return parsed;
        }
        const std::size_t equals = word.find('=');
        const std::string name =
            word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const Option* option = FindOption(name);
        if (option == nullptr) {
            parsed.UsageError = "unknown option " + Quoted("--" + name);
            return parsed;
        }
        std::string value;
        if (option->TakesValue) {
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                parsed.UsageError = "option " + Quoted(word) + " needs a value";
                return parsed;
            }
        } else if (equals != std::string::npos) {
            parsed.UsageError = "option " + Quoted("--" + name) + " takes no value";
            return parsed;
        }
        parsed.UsageError = option->Apply(options, value);
        if (!parsed.Ok() || options.Help || options.Version) {
            return parsed;
        }
    }

    // Both change only pages for phones and keyboards; the classic pages stay
    // windows-1250 and without captions.
    for (const auto& [asked, name] : {std::pair{options.Style.Utf8Pages, "--utf8"},
                                      std::pair{options.Style.Captions, "--captions"}}) {
        if (asked && !options.Style.ModernPages) {
            parsed.UsageError = std::string(name) + " needs --modern-pages";
            return parsed;
        }
    }

    // Without web copies the pages show the originals themselves.
    if (!options.Style.PublishOriginals && !options.Style.WebCopies) {
        parsed.UsageError = "--no-originals needs --web-copies";
        return parsed;
    }

    if (operands.empty()) {
        parsed.UsageError = "missing FOLDER";
        return parsed;
    }
    options.Folder = operands.front();
    for (std::size_t i = 1; i < operands.size(); ++i) {
        if (!IsBareName(operands[i])) {
            parsed.UsageError =
                "picture " + Quoted(operands[i]) + " is not a bare file name in FOLDER";
            return parsed;
        }
        options.Pictures.push_back(operands[i]);
    }
    return parsed;
}

} // namespace ardok
