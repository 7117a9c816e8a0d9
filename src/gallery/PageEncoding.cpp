#include "PageEncoding.h"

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

} // namespace ardok::gallery_internal
