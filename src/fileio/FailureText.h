#pragma once

#include <exception>
#include <string>
#include <system_error>

namespace ardok::fileio {

// The system's words for an error, in UTF-8 as every text of the program. On
// Windows the C++ library gives the system's messages in the ANSI code page
// (a Slovene system's "Poti ni mogoče najti" would show as broken letters);
// there they come through the wide functions instead, in the same words.
std::string ErrorText(const std::error_code& error);

// The text a user is shown for a failure that came as an exception: the
// system's reason (and the path it concerns) for a system or file-system error,
// "not enough memory" when memory ran out, the program's own text for its own
// errors, and never the library's wording meant for programmers
// ("std::bad_alloc", "vector::_M_default_append", "filesystem error: ...").
std::string FailureText(const std::exception& failure);

// The same for whatever was caught with catch (...).
std::string FailureText(std::exception_ptr failure);

} // namespace ardok::fileio
