// The Windows form of replacing a file, of checking that a folder takes new files and of
// asking after a process.
#ifdef _WIN32

#include "TemporaryFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "ReplaceContent.h" // after windows.h, whose ReplaceFile macro it takes back

namespace ardok::fileio {

namespace {

namespace fs = std::filesystem;

std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

std::error_code WriteAll(HANDLE file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
            return LastError();
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        done += written;
    }
    return {};
}

// Copies the source in pieces: a file of any size costs one piece of memory.
std::error_code CopyAll(HANDLE file, const fs::path& sourcePath) {
    const HANDLE source =
        CreateFileW(sourcePath.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (source == INVALID_HANDLE_VALUE)
        return LastError();
    std::vector<char> piece(kCopyPieceBytes);
    std::error_code error;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(source, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
            error = LastError();
            break;
        }
        if (got == 0)
            break;
        if ((error = WriteAll(file, std::string_view(piece.data(), got))))
            break;
    }
    CloseHandle(source);
    return error;
}

} // namespace

std::error_code internal::ReplaceWithContent(const std::string& path,
                                             const internal::ReplaceContent& content,
                                             ReplaceOptions options) {
    const fs::path target = fs::u8path(path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    fs::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder / fs::u8path(TemporaryFileName(attempt));
        file = CreateFileW(temporary.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return LastError();
    }
    if (file == INVALID_HANDLE_VALUE)
        return std::make_error_code(std::errc::file_exists);
    std::error_code error = content.SourcePath ? CopyAll(file, fs::u8path(*content.SourcePath))
                                               : WriteAll(file, content.Bytes);
    if (!error && options.Durable && !FlushFileBuffers(file))
        error = LastError();
    if (!CloseHandle(file) && !error)
        error = LastError();
    if (!error) {
        SetFileAttributesW(temporary.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        const DWORD flags = (options.KeepExisting ? 0 : MOVEFILE_REPLACE_EXISTING) |
                            (options.Durable ? MOVEFILE_WRITE_THROUGH : 0);
        if (!MoveFileExW(temporary.wstring().c_str(), target.wstring().c_str(), flags))
            error = LastError();
    }
    if (error)
        DeleteFileW(temporary.wstring().c_str());
    return error;
}

// Windows has no swapping of names: each file takes ReplaceFile's way.
FileReplacer::~FileReplacer() = default;
FileReplacer::FileReplacer(FileReplacer&&) noexcept {}
void FileReplacer::Finish() {}
std::error_code FileReplacer::Replace(const std::string& path, std::string_view bytes) {
    return ReplaceFile(path, bytes);
}

std::error_code CheckFolderWritable(const std::string& folder) {
    const fs::path base = fs::u8path(folder.empty() ? std::string(".") : folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = base / fs::u8path(TemporaryFileName(attempt));
        // Gone again as soon as it is closed.
        const HANDLE file =
            CreateFileW(path.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return {};
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

bool ProcessExists(std::uint64_t pid) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

} // namespace ardok::fileio

#endif
