#include "FailureText.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include "WideText.h"

#include <windows.h>
#endif

namespace ardok::fileio {

namespace {

constexpr const char* kInternal = "the program met an internal error";

} // namespace

std::string ErrorText(const std::error_code& error) {
#ifdef _WIN32
    if (error.category() == std::system_category()) {
        wchar_t* buffer = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, static_cast<DWORD>(error.value()), LANG_USER_DEFAULT,
                           reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        std::wstring text = buffer ? std::wstring(buffer, length) : std::wstring();
        if (buffer)
            LocalFree(buffer);
        // Without the line's end, as the C++ library gives it.
        if (text.size() > 3 && text.compare(text.size() - 3, 3, L".\r\n") == 0)
            text.resize(text.size() - 3);
        if (!text.empty())
            return WideToUtf8(text);
    }
#endif
    return error.message();
}

std::string FailureText(const std::exception& failure) {
    if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
        const std::string path = file->path1().u8string();
        return (path.empty() ? std::string() : path + ": ") + ErrorText(file->code());
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure))
        return ErrorText(system->code());
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return "not enough memory";
    // The program's own errors carry texts written for the user; the library's
    // range and overflow errors do not.
    if (dynamic_cast<const std::runtime_error*>(&failure) &&
        !dynamic_cast<const std::range_error*>(&failure) &&
        !dynamic_cast<const std::overflow_error*>(&failure) &&
        !dynamic_cast<const std::underflow_error*>(&failure))
        return failure.what();
    return kInternal;
}

std::string FailureText(std::exception_ptr failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return FailureText(known);
    } catch (...) {
    }
    return kInternal;
}

} // namespace ardok::fileio
