#include "CreateCommand.h"

#include "ConsoleCreateReporter.h"
#include "CreateHelp.h"
#include "CreateOptions.h"
#include "CreateRun.h"
#include "LanguageTexts.h"
#include "PathSeparators.h"
#include "PhotoCaption.h"
#include "PictureFolderScan.h"

#include <algorithm>
#include <cerrno>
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
    err << "ardok-folimar create: " << problem << "\n"
        << "Try 'ardok-folimar create --help'.\n";
    return 2;
}

// Absolute and lexically normal, without a trailing separator except for the root.
// Texts are UTF-8 inside the program; u8path and u8string keep them so on Windows.
std::string GalleryFolderPath(const std::string& typed) {
    const fs::path normal = fs::absolute(fs::u8path(typed)).lexically_normal();
    std::string path = normal.u8string();
    const std::size_t rootLength = std::max<std::size_t>(normal.root_path().u8string().size(), 1);
    while (path.size() > rootLength && fileio::IsPathSeparator(path.back())) {
        path.pop_back();
    }
    return path;
}

// What the command prints on standard output must arrive: a full disk or a closed
// pipe there is a failure of the command.
int Printed(std::ostream& out, std::ostream& err, int code) {
    out.flush();
    if (out) {
        return code;
    }
    const int error = errno;
    err << "ardok-folimar: cannot write to standard output"
        << (error != 0 ? ": " + std::generic_category().message(error) : std::string()) << "\n";
    return 1;
}

} // namespace

int RunCreateCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args(argv, argv + argc);
    const ParsedCreateOptions parsed = ParseCreateOptions(args);
    if (!parsed.Ok()) {
        return UsageError(err, parsed.UsageError);
    }
    const CreateOptions& options = parsed.Options;
    if (options.Help) {
        errno = 0;
        out << CreateHelpText();
        return Printed(out, err, 0);
    }
    if (options.Version) {
        errno = 0;
        out << "ardok-folimar " << ARDOK_VERSION << "\n";
        return Printed(out, err, 0);
    }

    std::error_code error;
    const fs::file_status status = fs::status(fs::u8path(options.Folder), error);
    if (!fs::exists(status)) {
        if (error && error != std::errc::no_such_file_or_directory) {
            return UsageError(err,
                              "cannot reach folder '" + options.Folder + "': " + error.message());
        }
        return UsageError(err, "folder '" + options.Folder + "' does not exist");
    }
    if (!fs::is_directory(status)) {
        return UsageError(err, "'" + options.Folder + "' is not a folder");
    }
    const std::string folder = GalleryFolderPath(options.Folder);
    if (options.Style.Captions && !PhotoCaptionsAvailable()) {
        err << "ardok-folimar: this build reads no captions from photos; the pages get none\n";
    }

    LanguageTexts texts;
    LoadLanguageTexts(texts, options.Language);

    std::vector<std::string> names = options.Pictures;
    if (names.empty()) {
        try {
            names = ScanPictureFolder(folder);
        } catch (const fs::filesystem_error& failure) {
            err << "ardok-folimar: cannot read folder '" << folder
                << "': " << failure.code().message() << "\n";
            return 1;
        }
    }

    // The progress bar only makes sense on the program's own terminal.
    const bool showProgress = !options.Quiet && &err == &std::cerr && isatty(STDERR_FILENO) == 1;
    ConsoleCreateReporter reporter(err, showProgress);
    if (names.empty()) {
        reporter.ShowError(texts[404]);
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
        reporter.ShowFailure(failure.what());
        return 1;
    }
    if (!result.FinishedDue()) {
        return 1;
    }
    errno = 0;
    out << result.LastGalleryPath << "\n";
    return Printed(out, err, 0);
}

} // namespace ardok
