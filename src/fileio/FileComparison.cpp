#include "FileComparison.h"

#include "ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ardok::fileio {

namespace {

namespace fs = std::filesystem;

std::error_code ReadError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

} // namespace

bool SameFileBytes(const std::string& path, const std::string& otherPath, std::error_code& error) {
    error.clear();
    // Files of different sizes differ; nothing needs reading.
    const auto size = fs::file_size(fs::u8path(path), error);
    if (error)
        return false;
    const auto otherSize = fs::file_size(fs::u8path(otherPath), error);
    if (error || size != otherSize)
        return false;
    errno = 0;
    std::ifstream one(fs::u8path(path), std::ios::binary);
    std::ifstream other(fs::u8path(otherPath), std::ios::binary);
    if (!one || !other) {
        error = ReadError();
        return false;
    }
    std::vector<char> piece(kCopyPieceBytes), otherPiece(kCopyPieceBytes);
    for (;;) {
        one.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        other.read(otherPiece.data(), static_cast<std::streamsize>(otherPiece.size()));
        if (one.bad() || other.bad()) {
            error = ReadError();
            return false;
        }
        if (one.gcount() != other.gcount() ||
            !std::equal(piece.begin(), piece.begin() + one.gcount(), otherPiece.begin()))
            return false;
        if (one.gcount() == 0 || one.eof() || other.eof())
            return one.eof() == other.eof();
    }
}

} // namespace ardok::fileio
