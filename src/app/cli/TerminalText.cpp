#include "TerminalText.h"

#include "Utf8Decoding.h"

namespace ardok {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    static const char kHexDigits[] = "0123456789abcdef";
    switch (byte) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\x";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

} // namespace

std::string TerminalText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[i++];
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = byte >= 0x80 ? DecodeUtf8(text, i, codePoint) : 0;
        // The C1 controls are letters to UTF-8 but commands to many terminals.
        if (length == 0 || (codePoint >= 0x80 && codePoint <= 0x9F)) {
            const std::size_t end = i + (length == 0 ? 1 : length);
            for (; i < end; ++i)
                AppendEscaped(out, static_cast<unsigned char>(text[i]));
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

} // namespace ardok
