#pragma once

// Inside fileio: the one way of replacing a file that ReplaceFile and
// ReplaceFileWithCopy share, in a POSIX and a Windows form.
#include "ReplaceFile.h"

#include <string>
#include <string_view>
#include <system_error>

namespace ardok::fileio::internal {

// What the new file is to hold: bytes at hand, or those of another file.
struct ReplaceContent {
    std::string_view Bytes;
    const std::string* SourcePath = nullptr;
};

std::error_code ReplaceWithContent(const std::string& path, const ReplaceContent& content,
                                   ReplaceOptions options);

} // namespace ardok::fileio::internal
