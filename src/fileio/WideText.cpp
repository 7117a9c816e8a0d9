#ifdef _WIN32

#include "WideText.h"

#include <algorithm>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace ardok::fileio {

namespace {

// The system's converters take an int count; a longer text goes in pieces
// that never split a character.
constexpr std::size_t kPiece = std::size_t{1} << 30;

void AppendWide(std::wstring& wide, std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (wideSize <= 0)
        return;
    const std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(wideSize));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data() + at, wideSize);
}

void AppendUtf8(std::string& utf8, std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    const int narrowSize =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (narrowSize <= 0)
        return;
    const std::size_t at = utf8.size();
    utf8.resize(at + static_cast<std::size_t>(narrowSize));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data() + at, narrowSize, nullptr,
                        nullptr);
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
    std::wstring wide;
    while (!utf8.empty()) {
        std::size_t piece = std::min(utf8.size(), kPiece);
        while (piece < utf8.size() && piece > kPiece - 4 && IsUtf8Continuation(utf8[piece]))
            --piece;
        AppendWide(wide, utf8.substr(0, piece));
        utf8.remove_prefix(piece);
    }
    return wide;
}

std::string WideToUtf8(std::wstring_view wide) {
    std::string utf8;
    while (!wide.empty()) {
        std::size_t piece = std::min(wide.size(), kPiece);
        if (piece < wide.size() && wide[piece] >= 0xDC00 && wide[piece] <= 0xDFFF)
            --piece; // keeps a pair together
        AppendUtf8(utf8, wide.substr(0, piece));
        wide.remove_prefix(piece);
    }
    return utf8;
}

} // namespace ardok::fileio

#endif
