#include "CheckCommand.h"

#include "CheckOptions.h"
#include "ConsoleCheckReporter.h"
#include "GalleryCheck.h"
#include "HtaccessCharset.h"
#include "LanguageTexts.h"
#include "LibraryPath.h"
#include "TextNumbers.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ardok {

namespace {

int UsageError(std::ostream& err, const std::string& problem) {
    err << "ardok-folimar check: " << problem << "\n"
        << "Try 'ardok-folimar check --help'.\n";
    return 2;
}

} // namespace

int RunCheckCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const ParsedCheckOptions parsed =
        ParseCheckOptions(std::vector<std::string>(argv, argv + argc));
    if (!parsed.Ok())
        return UsageError(err, parsed.UsageError);
    const CheckOptions& options = parsed.Options;
    if (options.Help) {
        out << CheckHelpText();
        return 0;
    }

    const QUrl address(QString::fromStdString(options.Address), QUrl::TolerantMode);
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return UsageError(err, "'" + options.Address +
                                   "' is not a web address (http://... or https://...)");
    QString folder;
    if (!options.Folder.empty()) {
        const QFileInfo info(FromLibraryPath(options.Folder));
        if (!info.isDir())
            return UsageError(err, "'" + options.Folder + "' is not a folder");
        folder = info.absoluteFilePath();
    }

    LanguageTexts texts;
    LoadLanguageTexts(texts, options.Language);
    const bool showProgress = &err == &std::cerr && isatty(STDERR_FILENO) == 1;
    ConsoleCheckReporter reporter(err, texts, showProgress);
    GalleryCheck check(reporter);
    QEventLoop loop;
    QObject::connect(&check, &GalleryCheck::Finished, &loop, &QEventLoop::quit);
    if (!check.Start(address, folder))
        return UsageError(err, "cannot check '" + options.Address + "'");
    loop.exec();

    reporter.Tell(out, GalleryScope(address).Folder());
    const GalleryCheckSummary& summary = reporter.Summary();
    int status = summary.Problems == 0 ? 0 : 1;
    if (options.WriteHtaccess && !summary.HtaccessCharset.isEmpty()) {
        const HtaccessWritten written = WriteHtaccessCharset(folder, summary.HtaccessCharset);
        if (written.Ok) {
            out << QString::fromStdString(texts[text::kHtaccessWritten])
                       .arg(HtaccessCharsetLine(summary.HtaccessCharset))
                       .toStdString()
                << "\n";
        } else {
            err << "ardok-folimar check: cannot write " << ToLibraryPath(written.Path) << ": "
                << written.Error.toStdString() << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace ardok
