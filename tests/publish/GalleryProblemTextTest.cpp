#include "GalleryProblemText.h"

#include "LanguageTexts.h"
#include "TextNumbers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace ardok {
namespace {

LanguageTexts EnglishTexts() {
    LanguageTexts texts;
    LoadLanguageTexts(texts, ardok::English);
    return texts;
}

std::multiset<QString> Placeholders(const std::string& text) {
    std::multiset<QString> found;
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const QRegularExpressionMatch& match :
         placeholder.globalMatch(QString::fromStdString(text)))
        found.insert(match.captured());
    return found;
}

// A translation that drops or adds a %1 would show the wrong thing or nothing.
TEST(GalleryProblemTextTest, EveryLanguageFillsTheSamePlaceholders) {
    const LanguageTexts english = EnglishTexts();
    for (int language = 1; language <= 5; ++language) {
        LanguageTexts texts;
        LoadLanguageTexts(texts, language);
        for (int n = text::kCheckMissing; n <= text::kCheckProgress; ++n)
            EXPECT_EQ(Placeholders(texts[n]), Placeholders(english[n]))
                << "language " << language << ", text " << n;
    }
}

TEST(GalleryProblemTextTest, ALineNamesTheFileWhatIsWrongAndTheLinkingPage) {
    const LanguageTexts texts = EnglishTexts();
    const QUrl folder("http://example.org/trips/");
    GalleryProblem problem;
    problem.Kind = GalleryProblemKind::SizeDiffers;
    problem.Address = QUrl("http://example.org/trips/%C4%8Daj%20%231.jpg");
    problem.LinkedFrom = QUrl("http://example.org/trips/trip%20%231%20%26%20more3.html");
    problem.ServerSize = 100;
    problem.LocalSize = 2048;
    // The address as a browser takes it, the page as its file is named.
    EXPECT_EQ(ProblemLine(problem, folder, texts).toStdString(),
              "http://example.org/trips/čaj %231.jpg: size on the server 100 bytes, in the gallery "
              "folder 2048 bytes (linked from trip #1 & more3.html)");

    // A detail that holds a placeholder of its own stays as it is.
    GalleryProblem redirected;
    redirected.Kind = GalleryProblemKind::Redirected;
    redirected.Address = QUrl("http://example.org/trips/trip.html");
    redirected.Detail = QStringLiteral("http://elsewhere.example/%1%2");
    EXPECT_EQ(ProblemLine(redirected, folder, texts).toStdString(),
              "http://example.org/trips/trip.html: leads to another address: "
              "http://elsewhere.example/%1%2");
}

TEST(GalleryProblemTextTest, EachRemedyIsToldOnceInItsOrder) {
    const LanguageTexts texts = EnglishTexts();
    QList<GalleryProblem> problems;
    for (const GalleryProblemKind kind :
         {GalleryProblemKind::WrongCharset, GalleryProblemKind::Missing,
          GalleryProblemKind::WrongCharset, GalleryProblemKind::TimedOut,
          GalleryProblemKind::CutShort, GalleryProblemKind::SizeDiffers}) {
        GalleryProblem problem;
        problem.Kind = kind;
        problem.PageCharset = QStringLiteral("UTF-8");
        problems.append(problem);
    }
    GalleryCheckSummary summary;
    summary.HtaccessCharset = QStringLiteral("windows-1250");
    const QStringList lines = RemedyLines(problems, summary, texts);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0].toStdString(), texts[text::kRemedyMissing]);
    EXPECT_EQ(lines[1].toStdString(), texts[text::kRemedyResend]);
    EXPECT_TRUE(lines[2].contains("\"AddDefaultCharset windows-1250\"")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains("charset=windows-1250 or")) << lines[2].toStdString();
    EXPECT_TRUE(RemedyLines({}, summary, texts).isEmpty());
}

} // namespace
} // namespace ardok
