#pragma once

#include <cstdio>
#include <string>

namespace ardok::fileio {

// std::fopen for a path in UTF-8, the program's own text form. Windows opens
// narrow paths in its ANSI code page, which lacks most characters, so there
// the path goes to the wide form.
std::FILE* OpenFile(const std::string& path, const char* mode);

} // namespace ardok::fileio
