#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace ardok::fileio {

struct ReplaceOptions {
    // Flushes the file and its folder entry to the disk before returning. The
    // settings store wants it; gallery pages do without, since syncing each of
    // thousands of pages would multiply a run's time and the rename alone keeps
    // every page whole when the program is interrupted.
    bool Durable = false;
    // Never replaces a file that is already there: fails with
    // std::errc::file_exists instead.
    bool KeepExisting = false;
};

// Puts bytes at path so that a reader sees either the old file or the new one,
// never a part: the bytes are written once, into a file without a name or a
// hidden temporary file in the same folder, which then takes the path's name.
// A replaced file keeps its access rights; a new one gets those of an ordinary
// new file. Returns the system's reason on failure, and then leaves whatever
// held the name untouched and no temporary file behind.
std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            ReplaceOptions options = {});

} // namespace ardok::fileio
