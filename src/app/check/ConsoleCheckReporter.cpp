#include "ConsoleCheckReporter.h"

#include "GalleryProblemText.h"
#include "LanguageTexts.h"
#include "TextNumbers.h"

namespace ardok {

ConsoleCheckReporter::ConsoleCheckReporter(std::ostream& err, const LanguageTexts& texts,
                                           bool showProgress)
    : err_(err), texts_(texts), showProgress_(showProgress) {}

void ConsoleCheckReporter::Progress(int checked, int known) {
    if (!showProgress_)
        return;
    const QString line = QString::fromStdString(texts_[text::kCheckProgress])
                             .arg(QString::number(checked), QString::number(known));
    err_ << "\r" << line.toStdString() << "\x1b[K" << std::flush;
    progressShown_ = true;
}

void ConsoleCheckReporter::Problem(const GalleryProblem& problem) {
    problems_.append(problem);
}

void ConsoleCheckReporter::Finished(const GalleryCheckSummary& summary) {
    summary_ = summary;
    if (progressShown_) {
        err_ << "\r\x1b[K" << std::flush;
        progressShown_ = false;
    }
}

void ConsoleCheckReporter::Tell(std::ostream& out, const QUrl& galleryFolder) {
    for (const QString& line : CheckReport(problems_, summary_, galleryFolder, texts_))
        out << line.toStdString() << "\n";
}

} // namespace ardok
