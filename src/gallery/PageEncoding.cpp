#include "PageEncoding.h"

#include "Utf8Decoding.h"
#include "Windows1250Conversion.h"

namespace ardok::gallery_internal {

std::string Utf8ToWindows1250(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendWindows1250(out, utf8);
    return out;
}

std::string EncodePage(const std::vector<std::string>& utf8Lines) {
    std::size_t size = 0;
    for (const auto& line : utf8Lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : utf8Lines) {
        AppendWindows1250(out, line);
        out += "\r\n";
    }
    return out;
}

std::string EncodePageAsUtf8(const std::vector<std::string>& utf8Lines) {
    std::size_t size = 0;
    for (const auto& line : utf8Lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    char32_t codePoint = 0;
    for (const auto& line : utf8Lines) {
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t length = DecodeUtf8(line, i, codePoint);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(line, i, length);
                i += length;
            }
        }
        out += "\r\n";
    }
    return out;
}

} // namespace ardok::gallery_internal
