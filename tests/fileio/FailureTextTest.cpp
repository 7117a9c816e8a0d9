#include "FailureText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

namespace ardok::fileio {
namespace {

std::string TextOf(const std::function<void()>& fail) {
    try {
        fail();
    } catch (...) {
        return FailureText(std::current_exception());
    }
    return "nothing thrown";
}

// The user reads the system's reason or the program's own words, never what a
// library wrote for programmers.
TEST(FailureTextTest, GivesTheReasonAndNeverTheLibrarysWording) {
    const std::string noSuchFile =
        std::make_error_code(std::errc::no_such_file_or_directory).message();
    const struct {
        const char* What;
        std::function<void()> Fail;
        std::string Shown;
    } cases[] = {
        {"file system",
         [] {
             throw std::filesystem::filesystem_error(
                 "cannot get current path", std::filesystem::u8path("/gone"),
                 std::make_error_code(std::errc::no_such_file_or_directory));
         },
         "/gone: " + noSuchFile},
        {"system",
         [] {
             throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
         },
         noSuchFile},
        {"memory", [] { throw std::bad_alloc(); }, "not enough memory"},
        {"vector", [] { std::vector<int>().at(3); }, "the program met an internal error"},
        {"own", [] { throw std::runtime_error("Cannot read the size of a.jpg"); },
         "Cannot read the size of a.jpg"},
        {"not an exception", [] { throw 7; }, "the program met an internal error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(c.Fail), c.Shown) << c.What;
}

#ifdef _WIN32
// The system's messages in UTF-8, in the words the C++ library gives in the
// ANSI code page; the tests run on a Western system and on a Central European
// one, whose messages hold letters beyond ASCII ("Poti ni mogoče najti").
TEST(FailureTextTest, SystemMessagesAreUtf8InTheLibrarysWords) {
    bool beyondAscii = false;
    for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
                             ERROR_SHARING_VIOLATION, ERROR_FILE_EXISTS, ERROR_DISK_FULL}) {
        const std::error_code error(static_cast<int>(code), std::system_category());
        const std::string ansi = error.message();
        std::wstring wide(ansi.size(), L'\0');
        wide.resize(static_cast<std::size_t>(
            MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                                static_cast<int>(wide.size()))));
        const std::string text = ErrorText(error);
        EXPECT_EQ(text, std::filesystem::path(wide).u8string()) << code;
        for (const unsigned char c : text)
            beyondAscii = beyondAscii || c >= 0x80;
    }
    if (GetACP() == 1250) {
        EXPECT_TRUE(beyondAscii);
    }
    const std::error_code missing(ERROR_PATH_NOT_FOUND, std::system_category());
    EXPECT_EQ(TextOf([&] {
                  throw std::filesystem::filesystem_error(
                      "open", std::filesystem::u8path("C:\\Žaba ✓\\a.jpg"), missing);
              }),
              "C:\\Žaba ✓\\a.jpg: " + ErrorText(missing));
    EXPECT_EQ(TextOf([&] { throw std::system_error(missing); }), ErrorText(missing));
}
#endif

} // namespace
} // namespace ardok::fileio
