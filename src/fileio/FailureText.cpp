#include "FailureText.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

namespace ardok::fileio {

namespace {

constexpr const char* kInternal = "the program met an internal error";

} // namespace

std::string FailureText(const std::exception& failure) {
    if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
        const std::string path = file->path1().u8string();
        return (path.empty() ? std::string() : path + ": ") + file->code().message();
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure))
        return system->code().message();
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
