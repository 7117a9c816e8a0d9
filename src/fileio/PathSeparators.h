#pragma once

namespace ardok::fileio {

// The separators of the host's paths; Windows also takes the forward slash.
#ifdef _WIN32
inline constexpr char kPathSeparators[] = "\\/";
#else
inline constexpr char kPathSeparators[] = "/";
#endif

constexpr bool IsPathSeparator(char c) {
    for (const char* s = kPathSeparators; *s; ++s)
        if (*s == c)
            return true;
    return false;
}

} // namespace ardok::fileio
