#pragma once

#include "GalleryCheckReporter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ardok {

class LanguageTexts;

// What the window and the command line show of a check, in the language of
// texts (the check's texts, text::kCheckMissing on).

// One line for the problem: "address: what is wrong (linked from page)", with
// the linking page named by its path inside the gallery folder.
QString ProblemLine(const GalleryProblem& problem, const QUrl& galleryFolder,
                    const LanguageTexts& texts);

// The remedies the problems call for, each once, in a fixed order; the charset
// remedy names the summary's HtaccessCharset.
QStringList RemedyLines(const QList<GalleryProblem>& problems, const GalleryCheckSummary& summary,
                        const LanguageTexts& texts);

// "Files checked: 12, problems found: 3."
QString SummaryLine(const GalleryCheckSummary& summary, const LanguageTexts& texts);

// The problems in the order of their addresses, so that a list reads the same
// whatever order the server answered in.
void SortProblems(QList<GalleryProblem>& problems);

// The whole report, as the command line prints it and the upload window lists
// it: one line per problem in the order of the addresses, then the remedies
// between empty lines, then the summary line, always the last.
QStringList CheckReport(QList<GalleryProblem> problems, const GalleryCheckSummary& summary,
                        const QUrl& galleryFolder, const LanguageTexts& texts);

} // namespace ardok
