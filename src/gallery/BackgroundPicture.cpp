#include "BackgroundPicture.h"

#include "CreateRun.h"
#include "FailureText.h"
#include "FileComparison.h"
#include "LanguageTexts.h"
#include "ReplaceFile.h"
#include "TextNumbers.h"

#include <filesystem>
#include <system_error>

namespace ardok::gallery_internal {

namespace {

namespace fs = std::filesystem;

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

    // Copied and compared in pieces: a picture of any size costs little memory.
    fileio::ReplaceOptions options;
    options.KeepExisting = true;
    const std::error_code written =
        fileio::ReplaceFileWithCopy(target.u8string(), source.u8string(), options);
    if (!written)
        return true;
    if (written == std::errc::file_exists) {
        // The same picture copied by an earlier run is no clash.
        if (fs::is_regular_file(target, error) &&
            fileio::SameFileBytes(source.u8string(), target.u8string(), error))
            return true;
        reporter.ShowError(texts[text::kBackgroundNameTaken] + name);
        return false;
    }
    reporter.ShowWriteError(texts[text::kWriteError], name, fileio::ErrorText(written));
    return false;
}

} // namespace ardok::gallery_internal
