#pragma once

#include <cstdint>
#include <string>

namespace ardok {

// Type numbers of stored values. They are the Windows registry's own numbers,
// so the registry backend passes them through and the file backend can keep any
// type a user or another program has put there.
inline constexpr std::uint32_t kTypeText = 1;       // REG_SZ
inline constexpr std::uint32_t kTypeExpandText = 2; // REG_EXPAND_SZ
inline constexpr std::uint32_t kTypeBinary = 3;     // REG_BINARY
inline constexpr std::uint32_t kTypeDword = 4;      // REG_DWORD

// One named value as the store holds it: its type and its exact data bytes,
// terminating NULs included. Texts are UTF-8 inside the program.
struct StoredValue {
    std::uint32_t Type = kTypeText;
    std::string Data;

    bool IsText() const { return Type == kTypeText || Type == kTypeExpandText; }
    friend bool operator==(const StoredValue& a, const StoredValue& b) {
        return a.Type == b.Type && a.Data == b.Data;
    }
    friend bool operator!=(const StoredValue& a, const StoredValue& b) { return !(a == b); }
};

} // namespace ardok
