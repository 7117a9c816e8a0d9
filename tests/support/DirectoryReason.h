#pragma once

#include <string>
#include <system_error>

namespace ardok::test {

// The system's reason when a folder stands where a file should be written.
inline std::string DirectoryReason() {
#ifdef _WIN32
    constexpr int kAccessDenied = 5; // ERROR_ACCESS_DENIED
    return std::error_code(kAccessDenied, std::system_category()).message();
#else
    return "Is a directory";
#endif
}

} // namespace ardok::test
