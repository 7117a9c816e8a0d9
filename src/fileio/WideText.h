#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace ardok::fileio {

// Windows' wide (UTF-16) interface keeps every character; its narrow one keeps
// only those of the ANSI code page. These convert the program's UTF-8 texts at
// that edge. NULs inside the text are kept; bytes that are not UTF-8, and
// UTF-16 halves of a pair that stand alone, become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

} // namespace ardok::fileio

#endif
