#pragma once

#include <exception>
#include <string>

namespace ardok::fileio {

// The text a user is shown for a failure that came as an exception: the
// system's reason (and the path it concerns) for a system or file-system error,
// "not enough memory" when memory ran out, the program's own text for its own
// errors, and never the library's wording meant for programmers
// ("std::bad_alloc", "vector::_M_default_append", "filesystem error: ...").
std::string FailureText(const std::exception& failure);

// The same for whatever was caught with catch (...).
std::string FailureText(std::exception_ptr failure);

} // namespace ardok::fileio
