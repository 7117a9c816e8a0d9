#ifdef _WIN32

#include "Utf8Decoding.h"
#include "Windows1250Conversion.h"

#include <windows.h>

namespace ardok {

namespace {

constexpr UINT kCentralEuropeanCodePage = 1250;

// The code page's byte for one character, asked of the system for that
// character alone: a run of text would hide which character had no byte.
// WC_NO_BEST_FIT_CHARS keeps the system from giving a look-alike (a for à);
// a character without a byte of its own is reported through usedDefault.
bool ConvertCharacter(char32_t codePoint, char& byte) {
    if (codePoint >= 0x80 && codePoint <= 0x9F)
        return false; // the code page's unused bytes would carry these on Windows only
    wchar_t wide[2];
    int length = 1;
    if (codePoint > 0xFFFF) {
        const char32_t offset = codePoint - 0x10000;
        wide[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
        wide[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
        length = 2;
    } else {
        wide[0] = static_cast<wchar_t>(codePoint);
    }
    char narrow[8];
    BOOL usedDefault = FALSE;
    const int got = WideCharToMultiByte(kCentralEuropeanCodePage, WC_NO_BEST_FIT_CHARS, wide,
                                        length, narrow, sizeof narrow, nullptr, &usedDefault);
    if (got != 1 || usedDefault)
        return false;
    byte = narrow[0];
    return true;
}

} // namespace

void AppendWindows1250(std::string& out, const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) { // the same byte in both encodings
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, pos, codePoint);
        if (length == 0) {
            AppendCharacterReference(out, 0xFFFD);
            ++pos;
            continue;
        }
        pos += length;
        char byte;
        if (ConvertCharacter(codePoint, byte))
            out += byte;
        else
            AppendCharacterReference(out, codePoint);
    }
}

} // namespace ardok

#endif
