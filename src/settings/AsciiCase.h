#pragma once

#include <string_view>

namespace ardok::settings_internal {

// Value names and key names compare without regard to case. Only ASCII letters
// are folded; other bytes (UTF-8 letters among them) must match exactly.
inline char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

} // namespace ardok::settings_internal
