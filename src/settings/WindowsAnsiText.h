#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace ardok {

// The registry is used through its 8-bit interface, in the system's ANSI code
// page, while the program's texts are UTF-8. These convert at that edge; NULs
// inside the text are kept. Characters the code page lacks become its default
// character; bytes that are not UTF-8 become U+FFFD first.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

} // namespace ardok

#endif
