#pragma once

#include <string>

namespace ardok {

// Converts UTF-8 text and appends the windows-1250 bytes to out. A character
// the code page has no byte for becomes a numeric character reference, never a
// look-alike or "?"; a byte that is not part of well-formed UTF-8 becomes the
// reference of U+FFFD, so nothing after it is lost. The C1 control characters
// (U+0080 to U+009F) always become references: some systems give them the code
// page's unused bytes and others none, and a page must read the same everywhere.
// One implementation per platform: iconv, or the Windows code page conversion.
void AppendWindows1250(std::string& out, const std::string& text);

// "&#N;" with N the decimal code point.
inline void AppendCharacterReference(std::string& out, char32_t codePoint) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(codePoint));
    out += ';';
}

} // namespace ardok
