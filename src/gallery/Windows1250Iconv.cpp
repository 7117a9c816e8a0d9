#ifndef _WIN32

#include "Utf8Decoding.h"
#include "Windows1250Conversion.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace ardok {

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

bool IsAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

// glibc's windows-1250 table has no bytes for the C1 controls, so they take the
// reference path below like every other character the code page lacks.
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
            AppendCharacterReference(out, 0xFFFD);
            pos += 1;
        } else {
            AppendCharacterReference(out, codePoint);
            pos += length;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace ardok

#endif
