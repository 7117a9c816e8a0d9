#include "DesktopLanguage.h"

#include "LanguageTexts.h"

#include <cctype>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ardok {

int LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = nullptr;
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr)
        return English;
    // language[_territory][.codeset][@modifier]
    std::string code;
    for (const char* c = locale; *c != '\0' && *c != '_' && *c != '.' && *c != '@' && *c != '-';
         ++c)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (code == "sl")
        return Slovene;
    if (code == "de")
        return German;
    if (code == "es")
        return Spanish;
    if (code == "pt")
        return Portuguese;
    return English;
}

int LanguageOfWindowsLanguageId(unsigned languageId) {
    // The primary language numbers of the Windows SDK's LANG_* constants.
    switch (languageId & 0x3ffu) {
    case 0x24:
        return Slovene;
    case 0x07:
        return German;
    case 0x0a:
        return Spanish;
    case 0x16:
        return Portuguese;
    default:
        return English;
    }
}

int DesktopLanguage() {
    const char* lcAll = std::getenv("LC_ALL");
    const char* lcMessages = std::getenv("LC_MESSAGES");
    const char* lang = std::getenv("LANG");
#ifdef _WIN32
    // As GNU programs on Windows do: a variable the user set wins, else Windows'.
    const auto unset = [](const char* value) { return value == nullptr || *value == '\0'; };
    if (unset(lcAll) && unset(lcMessages) && unset(lang))
        return LanguageOfWindowsLanguageId(GetUserDefaultUILanguage());
#endif
    return LanguageOfLocale(lcAll, lcMessages, lang);
}

} // namespace ardok
