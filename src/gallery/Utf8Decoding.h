#pragma once

#include <cstddef>
#include <string>

namespace ardok {

// Decodes one well-formed UTF-8 sequence at text[pos]; returns its length, or
// 0 when the bytes there are not one (overlong forms and surrogates included).
std::size_t DecodeUtf8(const std::string& text, std::size_t pos, char32_t& codePoint);

} // namespace ardok
