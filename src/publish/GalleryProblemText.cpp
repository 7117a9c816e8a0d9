#include "GalleryProblemText.h"

#include "HtaccessCharset.h"
#include "LanguageTexts.h"
#include "TextNumbers.h"

#include <algorithm>

namespace ardok {

namespace {

QString Text(const LanguageTexts& texts, int number) {
    return QString::fromStdString(texts[number]);
}

QString Shown(const QUrl& address) {
    return address.toDisplayString();
}

// The page's path inside the gallery folder as its file is named, or its whole
// address elsewhere.
QString ShownBelow(const QUrl& address, const QUrl& folder) {
    const QString full = address.toString(QUrl::FullyEncoded);
    const QString base = folder.toString(QUrl::FullyEncoded);
    if (!full.startsWith(base) || full.size() == base.size())
        return Shown(address);
    return QUrl::fromPercentEncoding(full.mid(base.size()).toLatin1());
}

QString WhatIsWrong(const GalleryProblem& problem, const LanguageTexts& texts) {
    switch (problem.Kind) {
    case GalleryProblemKind::Missing:
        return Text(texts, text::kCheckMissing).arg(problem.Detail);
    case GalleryProblemKind::TimedOut:
        return Text(texts, text::kCheckTimedOut).arg(problem.Detail);
    case GalleryProblemKind::SizeDiffers:
        return Text(texts, text::kCheckSizeDiffers)
            .arg(QString::number(problem.ServerSize), QString::number(problem.LocalSize));
    case GalleryProblemKind::NotAPicture:
        return Text(texts, text::kCheckNotAPicture).arg(problem.Detail);
    case GalleryProblemKind::NotAPage:
        return Text(texts, text::kCheckNotAPage).arg(problem.Detail);
    case GalleryProblemKind::Redirected:
        return Text(texts, text::kCheckRedirected).arg(problem.Detail);
    case GalleryProblemKind::WrongCharset:
        return Text(texts, text::kCheckWrongCharset).arg(problem.Detail, problem.PageCharset);
    case GalleryProblemKind::CutShort:
        return Text(texts, text::kCheckCutShort);
    }
    return {};
}

int RemedyOf(GalleryProblemKind kind) {
    switch (kind) {
    case GalleryProblemKind::Missing:
    case GalleryProblemKind::TimedOut:
        return text::kRemedyMissing;
    case GalleryProblemKind::SizeDiffers:
    case GalleryProblemKind::CutShort:
        return text::kRemedyResend;
    case GalleryProblemKind::NotAPicture:
    case GalleryProblemKind::NotAPage:
        return text::kRemedyNotAPicture;
    case GalleryProblemKind::Redirected:
        return text::kRemedyRedirected;
    case GalleryProblemKind::WrongCharset:
        return text::kRemedyCharset;
    }
    return 0;
}

} // namespace

QString ProblemLine(const GalleryProblem& problem, const QUrl& galleryFolder,
                    const LanguageTexts& texts) {
    QString line = Shown(problem.Address) + QStringLiteral(": ") + WhatIsWrong(problem, texts);
    if (!problem.LinkedFrom.isEmpty())
        line +=
            QStringLiteral(" (") +
            Text(texts, text::kCheckLinkedFrom).arg(ShownBelow(problem.LinkedFrom, galleryFolder)) +
            QLatin1Char(')');
    return line;
}

QStringList RemedyLines(const QList<GalleryProblem>& problems, const GalleryCheckSummary& summary,
                        const LanguageTexts& texts) {
    static const int kOrder[] = {text::kRemedyMissing, text::kRemedyResend,
                                 text::kRemedyNotAPicture, text::kRemedyRedirected,
                                 text::kRemedyCharset};
    QStringList lines;
    for (const int remedy : kOrder) {
        const auto it =
            std::find_if(problems.begin(), problems.end(),
                         [&](const GalleryProblem& p) { return RemedyOf(p.Kind) == remedy; });
        if (it == problems.end())
            continue;
        if (remedy == text::kRemedyCharset) {
            const QString charset =
                summary.HtaccessCharset.isEmpty() ? it->PageCharset : summary.HtaccessCharset;
            lines << Text(texts, remedy).arg(HtaccessCharsetLine(charset), charset);
        } else
            lines << Text(texts, remedy);
    }
    return lines;
}

QString SummaryLine(const GalleryCheckSummary& summary, const LanguageTexts& texts) {
    return Text(texts, text::kCheckSummary)
        .arg(QString::number(summary.FilesChecked), QString::number(summary.Problems));
}

void SortProblems(QList<GalleryProblem>& problems) {
    std::stable_sort(
        problems.begin(), problems.end(), [](const GalleryProblem& a, const GalleryProblem& b) {
            return a.Address.toString(QUrl::FullyEncoded) < b.Address.toString(QUrl::FullyEncoded);
        });
}

QStringList CheckReport(QList<GalleryProblem> problems, const GalleryCheckSummary& summary,
                        const QUrl& galleryFolder, const LanguageTexts& texts) {
    SortProblems(problems);
    QStringList lines;
    for (const GalleryProblem& problem : problems)
        lines << ProblemLine(problem, galleryFolder, texts);
    const QStringList remedies = RemedyLines(problems, summary, texts);
    if (!remedies.isEmpty())
        lines << QString() << remedies << QString();
    lines << SummaryLine(summary, texts);
    return lines;
}

} // namespace ardok
