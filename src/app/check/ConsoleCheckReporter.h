#pragma once

#include "GalleryCheckReporter.h"

#include <QList>

#include <ostream>

namespace ardok {

class LanguageTexts;

// Gathers a check's problems and, on a terminal, shows how far it has come on
// one line of err that carriage returns redraw. Tell writes the list to out in
// the order of the addresses, then the remedies, then the summary.
class ConsoleCheckReporter : public GalleryCheckReporter {
public:
    ConsoleCheckReporter(std::ostream& err, const LanguageTexts& texts, bool showProgress);

    void Progress(int checked, int known) override;
    void Problem(const GalleryProblem& problem) override;
    void Finished(const GalleryCheckSummary& summary) override;

    const GalleryCheckSummary& Summary() const { return summary_; }
    void Tell(std::ostream& out, const QUrl& galleryFolder);

private:
    std::ostream& err_;
    const LanguageTexts& texts_;
    bool showProgress_;
    bool progressShown_ = false;
    QList<GalleryProblem> problems_;
    GalleryCheckSummary summary_;
};

} // namespace ardok
