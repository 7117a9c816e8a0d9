#include "BackgroundPicture.h"

#include "CoreMessageTexts.h"
#include "CreateRun.h"
#include "LanguageTexts.h"
#include "ReplaceFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace ardok::gallery_internal {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadWhole(const fs::path& path, std::string& reason) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        reason = std::generic_category().message(errno ? errno : EIO);
        return std::nullopt;
    }
    if (!in.is_open()) {
        reason = std::generic_category().message(errno ? errno : ENOENT);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

bool PlaceBackgroundPicture(GallerySettings& s, const LanguageTexts& texts,
                            CreateReporter& reporter) {
    if (!s.UseBackgroundPicture || s.BackgroundPictureSource.empty())
        return true;
    const fs::path source = fs::u8path(s.BackgroundPictureSource);
    const std::string name = source.filename().u8string();
    if (name.empty() || name == "." || name == "..")
        return true;
    s.BackgroundPicture = name;

    std::error_code error;
    if (!fs::is_regular_file(source, error)) {
        reporter.ShowWarning(texts[text::kBackgroundPictureNotFound] + s.BackgroundPictureSource);
        return true;
    }
    const fs::path target = fs::u8path(JoinFolderPath(s.Folder, name));
    if (fs::equivalent(source, target, error))
        return true; // already the gallery folder's own

    std::string reason;
    const auto bytes = ReadWhole(source, reason);
    if (!bytes) {
        reporter.ShowWriteError(texts[401], name, reason);
        return false;
    }
    fileio::ReplaceOptions options;
    options.KeepExisting = true;
    const std::error_code written = fileio::ReplaceFile(target.u8string(), *bytes, options);
    if (!written)
        return true;
    if (written == std::errc::file_exists) {
        // The same picture copied by an earlier run is no clash.
        std::string ignored;
        if (fs::is_regular_file(target, error) && ReadWhole(target, ignored) == bytes)
            return true;
        reporter.ShowError(texts[text::kBackgroundNameTaken] + name);
        return false;
    }
    reporter.ShowWriteError(texts[401], name, written.message());
    return false;
}

} // namespace ardok::gallery_internal
