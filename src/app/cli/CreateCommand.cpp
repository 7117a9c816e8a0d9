#include "CreateCommand.h"

#include "ConsoleCreateReporter.h"
#include "CreateHelp.h"
#include "CreateOptions.h"
#include "CreateRun.h"
#include "FailureText.h"
#include "LanguageTexts.h"
#include "PathSeparators.h"
#include "PhotoCaption.h"
#include "PictureFolderScan.h"
#include "ProgramVersion.h"
#include "StandardOutput.h"
#include "TerminalText.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace ardok {

namespace {

namespace fs = std::filesystem;

int UsageError(std::ostream& err, const std::string& problem) {
    err << "ardok-folimar create: " << TerminalText(problem) << "\n"
        << "Try 'ardok-folimar create --help'.\n";
    return 2;
}

// Absolute and lexically normal, without a trailing separator except for the root.
// Texts are UTF-8 inside the program; u8path and u8string keep them so on Windows.
// Empty when there is none (the current folder is gone): error says why.
std::string GalleryFolderPath(const std::string& typed, std::error_code& error) {
    const fs::path absolute = fs::absolute(fs::u8path(typed), error);
    if (error) {
        return {};
    }
    const fs::path normal = absolute.lexically_normal();
    std::string path = normal.u8string();
    const std::size_t rootLength = std::max<std::size_t>(normal.root_path().u8string().size(), 1);
    while (path.size() > rootLength && fileio::IsPathSeparator(path.back())) {
        path.pop_back();
    }
    return path;
}

int CreateFromCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args(argv, argv + argc);
    const ParsedCreateOptions parsed = ParseCreateOptions(args);
    if (!parsed.Ok()) {
        return UsageError(err, parsed.UsageError);
    }
    const CreateOptions& options = parsed.Options;
    if (options.Help) {
        return PrintAndCheck(out, err, CreateHelpText(), 0);
    }
    if (options.Version) {
        return PrintAndCheck(out, err, std::string("ardok-folimar ") + kProgramVersion + "\n", 0);
    }

    std::error_code error;
    const fs::file_status status = fs::status(fs::u8path(options.Folder), error);
    if (!fs::exists(status)) {
        if (error && error != std::errc::no_such_file_or_directory) {
            return UsageError(err, "cannot reach folder '" + options.Folder +
                                       "': " + fileio::ErrorText(error));
        }
        return UsageError(err, "folder '" + options.Folder + "' does not exist");
    }
    if (!fs::is_directory(status)) {
        return UsageError(err, "'" + options.Folder + "' is not a folder");
    }
    const std::string folder = GalleryFolderPath(options.Folder, error);
    if (folder.empty()) {
        return UsageError(err, "cannot reach folder '" + options.Folder +
                                   "': " + fileio::ErrorText(error));
    }
    if (options.Style.Captions && !PhotoCaptionsAvailable()) {
        err << "ardok-folimar: this build reads no captions from photos; the pages get none\n";
    }

    LanguageTexts texts;
    LoadLanguageTexts(texts, options.Language);

    std::vector<std::string> names = options.Pictures;
    if (names.empty()) {
        try {
            names = ScanPictureFolder(folder, options.Style.WebCopies);
        } catch (const fs::filesystem_error& failure) {
            err << "ardok-folimar: cannot read folder '" << TerminalText(folder)
                << "': " << fileio::ErrorText(failure.code()) << "\n";
            return 1;
        }
    }

    // The progress bar only makes sense on the program's own terminal.
    const bool showProgress = !options.Quiet && &err == &std::cerr && isatty(STDERR_FILENO) == 1;
    ConsoleCreateReporter reporter(err, showProgress);
    if (names.empty()) {
        reporter.ShowError(texts[text::kNoFilesSelected]);
        return 1;
    }

    std::vector<GalleryEntry> entries;
    entries.reserve(names.size());
    for (std::string& name : names) {
        entries.push_back(GalleryEntry{std::move(name), true});
    }
    CreateResult result;
    try {
        result = RunCreate(entries, options.ToGallerySettings(folder, texts), texts, reporter);
    } catch (const std::exception& failure) {
        // Whatever ends the run early is its failure, as the window shows it.
        reporter.ShowFailure(fileio::FailureText(failure));
        return 1;
    }
    if (!result.FinishedDue()) {
        return 1;
    }
    // The path is for scripts: as it is, whatever it holds.
    return PrintAndCheck(out, err, result.LastGalleryPath + "\n", 0);
}

} // namespace

int RunCreateCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    try {
        return CreateFromCommandLine(argc, argv, out, err);
    } catch (...) {
        err << "ardok-folimar: " << TerminalText(fileio::FailureText(std::current_exception()))
            << "\n";
        return 1;
    }
}

} // namespace ardok
