#pragma once

// The few POSIX calls the shared test helpers use (temporary folders, the
// environment), given to the Windows build of the tests, which includes this
// header before every source.
#ifdef _WIN32

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

inline char* mkdtemp(char* pattern) {
    const std::size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0)
        return nullptr;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = length - 6; i < length; ++i)
            pattern[i] = letters[random() % (sizeof letters - 1)];
        std::error_code ec;
        if (std::filesystem::create_directory(std::filesystem::u8path(pattern), ec))
            return pattern;
        if (ec)
            return nullptr;
    }
    return nullptr;
}

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name))
        return 0;
    return _putenv_s(name, value);
}

// An empty value removes the variable.
inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}

// The user the test servers run as. Under Wine they run on the Linux side (see
// tests/publish/TestServerProcess.h), whose user scripts/test-windows.sh names.
inline unsigned geteuid() {
    const char* id = std::getenv("ARDOK_TEST_SERVER_UID");
    return id != nullptr && *id != '\0' ? static_cast<unsigned>(std::strtoul(id, nullptr, 10)) : 1;
}

#endif
