#include "FailureText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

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

} // namespace
} // namespace ardok::fileio
