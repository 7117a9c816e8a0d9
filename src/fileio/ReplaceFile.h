#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

// windows.h names its own ReplaceFileA or ReplaceFileW through a macro of this
// name, which would rename ours wherever both are seen.
#ifdef ReplaceFile
#undef ReplaceFile
#endif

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

// ReplaceFile with the bytes of the file at sourcePath, read and written in
// pieces of kCopyPieceBytes: a file of any size costs one piece of memory. A
// source that cannot be read is a failure like a target that cannot be written.
std::error_code ReplaceFileWithCopy(const std::string& path, const std::string& sourcePath,
                                    ReplaceOptions options = {});

inline constexpr std::size_t kCopyPieceBytes = 1024 * 1024;

// Whether a new file can be made in folder: a hidden temporary file is made there
// and removed again. Returns the system's reason when it cannot (the folder is
// missing, is no folder, is on a read-only disk or may not be written by this
// user).
std::error_code CheckFolderWritable(const std::string& folder);

// Replaces many files one after another, as a gallery run does, faster than
// ReplaceFile: an existing file is not freed and a new one made for each, but the
// replaced file's storage is kept as a hidden spare that the next file is
// written into before the two swap names. Readers still see either the old or
// the new file, and each file keeps its access rights. New files, and files
// that are not plain files with a single name, take ReplaceFile's way. Not for
// data that must survive a power cut (no Durable). One object per thread; the
// spare is removed by Finish or the destructor, which must come before anyone
// looks at the folder's files.
class FileReplacer {
public:
    FileReplacer() = default;
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;
    FileReplacer(FileReplacer&& other) noexcept;
    FileReplacer& operator=(FileReplacer&&) = delete;

    std::error_code Replace(const std::string& path, std::string_view bytes);
    // Removes the spare.
    void Finish();

private:
    int spare_ = -1;
    std::string spareName_;
    std::string spareFolder_;
};

} // namespace ardok::fileio
