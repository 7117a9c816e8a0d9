#include "PageEncoding.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace ardok::gallery_internal {

namespace {

// One converter per thread, opened on first use: opening one per page would
// cost more than the conversion itself.
class Windows1250Converter {
public:
    Windows1250Converter() {
        handle_ = iconv_open("WINDOWS-1250", "UTF-8");
        if (handle_ == Invalid())
            handle_ = iconv_open("CP1250", "UTF-8");
    }
    ~Windows1250Converter() {
        if (handle_ != Invalid())
            iconv_close(handle_);
    }
    Windows1250Converter(const Windows1250Converter&) = delete;
    Windows1250Converter& operator=(const Windows1250Converter&) = delete;

    iconv_t Get() const {
        if (handle_ == Invalid())
            throw std::runtime_error("No converter from UTF-8 to windows-1250 is available");
        iconv(handle_, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return handle_;
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t handle_;
};

bool IsContinuation(unsigned char c) {
    return (c & 0xC0u) == 0x80u;
}

// Decodes one well-formed UTF-8 sequence at text[pos]; returns its length, or
// 0 when the bytes there are not one (overlong forms and surrogates included).
std::size_t DecodeUtf8(const std::string& text, std::size_t pos, char32_t& codePoint) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char lead = at(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(at(i)))
            return 0;
        codePoint = (codePoint << 6) | (at(i) & 0x3Fu);
    }
    return length;
}

void AppendReference(std::string& out, char32_t codePoint) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(codePoint));
    out += ';';
}

bool IsAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// Converts text and appends the bytes to out. A character windows-1250 has no
// byte for becomes a numeric character reference; a byte that is not part of
// well-formed UTF-8 becomes the reference of U+FFFD, so nothing after it is lost.
void AppendWindows1250(std::string& out, const std::string& text) {
    if (IsAscii(text)) { // the same bytes in both encodings
        out += text;
        return;
    }
    static thread_local Windows1250Converter converter;
    iconv_t cd = converter.Get();

    std::size_t pos = 0;
    char buffer[4096];
    while (pos < text.size()) {
        char* in = const_cast<char*>(text.data() + pos);
        std::size_t inLeft = text.size() - pos;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        pos = text.size() - inLeft;
        if (result != static_cast<std::size_t>(-1))
            continue;
        if (error == E2BIG)
            continue;
        // EILSEQ or EINVAL: an unconvertible character or malformed input at pos.
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, pos, codePoint);
        if (length == 0) {
            AppendReference(out, 0xFFFD);
            pos += 1;
        } else {
            AppendReference(out, codePoint);
            pos += length;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace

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
