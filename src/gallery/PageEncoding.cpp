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

namespace {

// Every line as append writes it, followed by CR LF.
template <class Append>
std::string StoreLines(const std::vector<std::string>& utf8Lines, Append append) {
    std::size_t size = 0;
    for (const auto& line : utf8Lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : utf8Lines) {
        append(out, line);
        out += "\r\n";
    }
    return out;
}

void AppendWellFormedUtf8(std::string& out, const std::string& text) {
    char32_t codePoint = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeUtf8(text, i, codePoint);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
}

} // namespace

std::string EncodePage(const std::vector<std::string>& utf8Lines) {
    return StoreLines(utf8Lines, AppendWindows1250);
}

std::string EncodePageAsUtf8(const std::vector<std::string>& utf8Lines) {
    return StoreLines(utf8Lines, AppendWellFormedUtf8);
}

} // namespace ardok::gallery_internal
