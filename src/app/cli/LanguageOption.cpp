#include "LanguageOption.h"

#include <cctype>

namespace ardok {

bool ParseLanguage(const std::string& value, int& language) {
    static const char* const kCodes[] = {"sl", "en", "de", "es", "pt"};
    std::string code = value;
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 5; ++i) {
        if (code == kCodes[i] || code == std::to_string(i + 1)) {
            language = i + 1;
            return true;
        }
    }
    return false;
}

} // namespace ardok
