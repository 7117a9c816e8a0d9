#include "DesktopLanguage.h"

#include "LanguageTexts.h"

#include <cctype>
#include <cstdlib>
#include <string>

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

int DesktopLanguage() {
    return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace ardok
