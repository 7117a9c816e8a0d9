#pragma once

#include <string>
#include <system_error>

namespace ardok::fileio {

// Whether the two files hold the same bytes, read side by side in pieces: files
// of any size cost two pieces of memory. False with error set when one of them
// cannot be read.
bool SameFileBytes(const std::string& path, const std::string& otherPath, std::error_code& error);

} // namespace ardok::fileio
