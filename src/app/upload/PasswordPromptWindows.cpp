#ifdef _WIN32

#include "PasswordPrompt.h"

#include <iostream>
#include <iterator>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace ardok {

std::optional<std::string> PromptForPassword(const std::string& prompt) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &saved))
        return std::nullopt; // no console to type into
    std::cerr << prompt << std::flush;
    SetConsoleMode(input, (saved & ~DWORD(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                              ENABLE_PROCESSED_INPUT);
    // Read as UTF-16: a console hands other characters over in no byte code page.
    std::wstring typed;
    bool got = false;
    wchar_t buffer[256];
    DWORD read = 0;
    while (ReadConsoleW(input, buffer, DWORD(std::size(buffer)), &read, nullptr) && read > 0) {
        typed.append(buffer, read);
        if (typed.back() == L'\n') {
            got = true;
            break;
        }
    }
    SetConsoleMode(input, saved);
    std::cerr << "\n"; // the Enter the console did not echo
    if (!got)
        return std::nullopt;
    while (!typed.empty() && (typed.back() == L'\n' || typed.back() == L'\r'))
        typed.pop_back();
    std::string password;
    const int size = WideCharToMultiByte(CP_UTF8, 0, typed.data(), int(typed.size()), nullptr, 0,
                                         nullptr, nullptr);
    password.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, typed.data(), int(typed.size()), password.data(), size, nullptr,
                        nullptr);
    return password;
}

} // namespace ardok

#endif
