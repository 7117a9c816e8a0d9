// The check of a published gallery against real web servers on loopback: Debian's
// python3 -m http.server, and a server of the tests' own that labels pages,
// redirects, hangs and counts what it is asked.
#include "GalleryCheck.h"

#include "FtpTestFiles.h"
#include "HttpTestServer.h"
#include "PublishedGallery.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace ardok {
namespace {

using test::HttpTestServer;
using test::PublishedGallery;
using test::ReadFile;
using test::WriteFile;

class RecordingReporter : public GalleryCheckReporter {
public:
    void Progress(int checked, int known) override {
        EXPECT_LE(checked, known);
        EXPECT_EQ(finished, 0) << "progress after the end";
        ++progressCalls;
    }
    void Problem(const GalleryProblem& problem) override {
        EXPECT_EQ(finished, 0) << "a problem after the end";
        problems.append(problem);
    }
    void Finished(const GalleryCheckSummary& done) override {
        ++finished;
        summary = done;
    }

    // The problems about the file whose address ends with the path.
    QList<GalleryProblem> About(const QString& endOfPath) const {
        QList<GalleryProblem> found;
        for (const GalleryProblem& problem : problems)
            if (problem.Address.path().endsWith(endOfPath))
                found.append(problem);
        return found;
    }

    QList<GalleryProblem> problems;
    GalleryCheckSummary summary;
    int progressCalls = 0;
    int finished = 0;
};

// Runs a check to its end, or fails after a minute.
void RunCheck(RecordingReporter& reporter, const QUrl& index, const QString& folder = QString(),
              const GalleryCheckLimits& limits = GalleryCheckLimits()) {
    GalleryCheck check(reporter);
    check.SetLimits(limits);
    QEventLoop loop;
    QObject::connect(&check, &GalleryCheck::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, [&loop] {
        ADD_FAILURE() << "the check did not end";
        loop.quit();
    });
    ASSERT_TRUE(check.Start(index, folder));
    loop.exec();
    EXPECT_EQ(reporter.finished, 1);
    EXPECT_FALSE(check.IsRunning());
}

std::string Listed(const QList<GalleryProblem>& problems) {
    std::string text;
    for (const GalleryProblem& problem : problems)
        text += problem.Address.toString().toStdString() + " " +
                std::to_string(static_cast<int>(problem.Kind)) + " " +
                problem.Detail.toStdString() + "\n";
    return text;
}

class GalleryCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gallery_.Made()); }
    PublishedGallery gallery_;
};

TEST_F(GalleryCheckTest, ASoundGalleryHasNoProblemAndEveryFileIsChecked) {
    HttpTestServer server(gallery_.WebRoot());
    ASSERT_NE(server.Port(), 0);
    RecordingReporter reporter;
    RunCheck(reporter, gallery_.Index(server.Address("/")), gallery_.Folder());
    EXPECT_TRUE(reporter.problems.isEmpty()) << Listed(reporter.problems);
    // Pages, pictures, thumbnails, the background and the sounds: every file of
    // the gallery is linked, and nothing else is fetched.
    EXPECT_EQ(reporter.summary.FilesChecked, gallery_.Files().size())
        << gallery_.Files().join(' ').toStdString();
    EXPECT_EQ(reporter.summary.Problems, 0);
    EXPECT_TRUE(reporter.summary.HtaccessCharset.isEmpty());
    EXPECT_GT(reporter.progressCalls, 0);
}

// Each address once, never outside the gallery's folder, at most four at once.
TEST_F(GalleryCheckTest, AsksForEachFileOnceInsideTheFolderAndAtMostFourAtOnce) {
    HttpTestServer server(gallery_.WebRoot(), {"--delay", "0.05"});
    ASSERT_NE(server.Port(), 0);
    RecordingReporter reporter;
    RunCheck(reporter, gallery_.Index(server.Address("/")), gallery_.Folder());
    EXPECT_TRUE(reporter.problems.isEmpty()) << Listed(reporter.problems);

    std::map<QString, int> asked;
    int mostAtOnce = 0;
    for (const QString& line : server.Stop()) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() != 4 || words[0] != QLatin1String("REQUEST"))
            continue;
        ++asked[words[2]];
        mostAtOnce = std::max(mostAtOnce, words[3].toInt());
        EXPECT_TRUE(words[2].startsWith(QLatin1String("/trip/"))) << line.toStdString();
        // Pages are read, everything else is only asked for its headers.
        EXPECT_EQ(words[1], words[2].endsWith(QLatin1String(".html")) ? "GET" : "HEAD")
            << line.toStdString();
    }
    EXPECT_EQ(static_cast<qsizetype>(asked.size()), gallery_.Files().size());
    for (const auto& [path, times] : asked)
        EXPECT_EQ(times, 1) << path.toStdString();
    EXPECT_LE(mostAtOnce, 4);
    EXPECT_GE(mostAtOnce, 2) << "the files were fetched one after another";
}

// Pages come unpacked through Qt; other files are asked for as they lie, and a
// server that packs them anyway is not taken at its packed size.
TEST_F(GalleryCheckTest, AServerThatPacksFilesIsNoProblem) {
    HttpTestServer server(gallery_.WebRoot(), {"--gzip"});
    ASSERT_NE(server.Port(), 0);
    RecordingReporter reporter;
    RunCheck(reporter, gallery_.Index(server.Address("/")), gallery_.Folder());
    EXPECT_TRUE(reporter.problems.isEmpty()) << Listed(reporter.problems);
    EXPECT_EQ(reporter.summary.FilesChecked, gallery_.Files().size());
}

// One way of breaking the served copy and what the check must then say.
struct Breakage {
    const char* Name;
    QStringList ServerOptions; // empty: python3 -m http.server
    std::function<void(const PublishedGallery&)> Break;
    bool CompareSizes;
    QString File; // the file the problem is about, by its path in the gallery
    GalleryProblemKind Kind;
    QString Detail; // a part of the problem's detail
};

void PrintTo(const Breakage& breakage, std::ostream* os) {
    *os << breakage.Name;
}

class GalleryCheckBreakageTest : public ::testing::TestWithParam<Breakage> {};

TEST_P(GalleryCheckBreakageTest, NamesTheFileAndWhatIsWrong) {
    const Breakage& breakage = GetParam();
    PublishedGallery gallery;
    ASSERT_TRUE(gallery.Made());
    if (breakage.Break)
        breakage.Break(gallery);
    std::unique_ptr<HttpTestServer> server =
        breakage.ServerOptions.isEmpty()
            ? std::make_unique<HttpTestServer>(gallery.WebRoot())
            : std::make_unique<HttpTestServer>(gallery.WebRoot(), breakage.ServerOptions);
    ASSERT_NE(server->Port(), 0);
    RecordingReporter reporter;
    const QUrl index = gallery.Index(server->Address("/"));
    RunCheck(reporter, index, breakage.CompareSizes ? gallery.Folder() : QString());

    ASSERT_EQ(reporter.problems.size(), 1) << Listed(reporter.problems);
    const GalleryProblem& problem = reporter.problems.front();
    EXPECT_EQ(problem.Kind, breakage.Kind) << Listed(reporter.problems);
    EXPECT_EQ(problem.Address, index.resolved(QUrl(QUrl::toPercentEncoding(breakage.File, "/"))))
        << Listed(reporter.problems);
    EXPECT_TRUE(problem.Detail.contains(breakage.Detail)) << problem.Detail.toStdString();
    EXPECT_TRUE(problem.LinkedFrom.path().startsWith(QLatin1String("/trip/")))
        << problem.LinkedFrom.toString().toStdString();
    EXPECT_EQ(reporter.summary.Problems, 1);
}

const QString kThirdPage = QStringLiteral("trip #1 & more3.html");

INSTANTIATE_TEST_SUITE_P(
    Servers, GalleryCheckBreakageTest,
    ::testing::Values(
        Breakage{"RemovedPicture",
                 {},
                 [](const PublishedGallery& g) { QFile::remove(g.Served("lanterns.jpg")); },
                 true,
                 "lanterns.jpg",
                 GalleryProblemKind::Missing,
                 "404"},
        Breakage{"RemovedSound",
                 {},
                 [](const PublishedGallery& g) { QFile::remove(g.Served("čaj #1.mp3")); },
                 false,
                 "čaj #1.mp3",
                 GalleryProblemKind::Missing,
                 "404"},
        Breakage{"NameInAnotherCase",
                 {},
                 [](const PublishedGallery& g) {
                     // By way of another name: on Windows a rename that only
                     // changes the case may leave the name as it was.
                     QFile::rename(g.Served("Harbour.JPG"), g.Served("renamed"));
                     QFile::rename(g.Served("renamed"), g.Served("harbour.jpg"));
                 },
                 true,
                 "Harbour.JPG",
                 GalleryProblemKind::Missing,
                 "404"},
        // With the local folder the cut is told once, as a page cut short.
        Breakage{"PageCutShort",
                 {},
                 [](const PublishedGallery& g) { g.CutServed(kThirdPage); },
                 true,
                 kThirdPage,
                 GalleryProblemKind::CutShort,
                 ""},
        Breakage{"PageCutShortWithoutLocalFolder",
                 {},
                 [](const PublishedGallery& g) { g.CutServed(kThirdPage); },
                 false,
                 kThirdPage,
                 GalleryProblemKind::CutShort,
                 ""},
        Breakage{"PictureCutShort",
                 {},
                 [](const PublishedGallery& g) { g.CutServed("Shapes.GIF"); },
                 true,
                 "Shapes.GIF",
                 GalleryProblemKind::SizeDiffers,
                 ""},
        Breakage{"RedirectToAnotherHost",
                 {"--redirect", "/trip/tiles.gif=http://elsewhere.invalid/tiles.gif"},
                 nullptr,
                 true,
                 "tiles.gif",
                 GalleryProblemKind::Redirected,
                 "elsewhere.invalid"},
        Breakage{"RedirectOutOfTheFolder",
                 {"--redirect", "/trip/a b.gif=/a b.gif"},
                 nullptr,
                 true,
                 "a b.gif",
                 GalleryProblemKind::Redirected,
                 "/a"},
        Breakage{"PictureSentAsAPage",
                 {"--type", "/trip/dunes.jpe=text/html"},
                 nullptr,
                 true,
                 "dunes.jpe",
                 GalleryProblemKind::NotAPicture,
                 "text/html"},
        Breakage{"BackgroundMissing",
                 {},
                 [](const PublishedGallery& g) { QFile::remove(g.Served("paper.gif")); },
                 true,
                 "paper.gif",
                 GalleryProblemKind::Missing,
                 "404"}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.Name); });

// A host that labels every page UTF-8 spoils windows-1250 pages, every one.
TEST_F(GalleryCheckTest, PagesLabelledWithAnotherCharsetAreEachReported) {
    HttpTestServer server(gallery_.WebRoot(), {"--page-charset", "UTF-8"});
    ASSERT_NE(server.Port(), 0);
    RecordingReporter reporter;
    RunCheck(reporter, gallery_.Index(server.Address("/")), gallery_.Folder());
    const qsizetype pages = gallery_.Files().filter(QRegularExpression("\\.html$")).size();
    ASSERT_EQ(reporter.problems.size(), pages) << Listed(reporter.problems);
    for (const GalleryProblem& problem : reporter.problems) {
        EXPECT_EQ(problem.Kind, GalleryProblemKind::WrongCharset);
        EXPECT_EQ(problem.Detail, "UTF-8");
        EXPECT_EQ(problem.PageCharset, "windows-1250");
    }
    EXPECT_EQ(reporter.summary.HtaccessCharset, "windows-1250");
}

// Pages that declare UTF-8 (made by hand here, as the UTF-8 page form makes them).
class HandMadeSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        Write("site/index.html", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                 "<body><a href=\"page2.html\">2</a> <a href=\"old.html\">old</a>"
                                 "<img src=\"p.jpg\"></body></html>\r\n");
        Write("site/page2.html",
              "<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;"
              " charset=UTF-8\"></head><body><a href='index.html'>1</a>"
              "</body></html>");
        Write("site/p.jpg", "JFIF picture");
        Write("site/old.html", "<html>an older page</html>");
    }
    void Write(const QString& path, const QByteArray& bytes) {
        WriteFile(root_.filePath(path), bytes);
    }
    QTemporaryDir root_;
};

TEST_F(HandMadeSiteTest, AUtf8PageIsWrongOnlyUnderAnotherLabel) {
    for (const char* label : {"utf-8", "windows-1250"}) {
        HttpTestServer server(root_.path(), {"--page-charset", label, "--redirect",
                                             "/site/old.html=/site/page2.html"});
        ASSERT_NE(server.Port(), 0);
        RecordingReporter reporter;
        RunCheck(reporter, server.Address("/site/index.html"));
        if (QByteArray(label) == "utf-8") {
            EXPECT_TRUE(reporter.problems.isEmpty()) << Listed(reporter.problems);
            EXPECT_TRUE(reporter.summary.HtaccessCharset.isEmpty());
        } else {
            ASSERT_EQ(reporter.problems.size(), 2) << Listed(reporter.problems);
            for (const GalleryProblem& problem : reporter.problems) {
                EXPECT_EQ(problem.Kind, GalleryProblemKind::WrongCharset);
                EXPECT_EQ(problem.PageCharset, "UTF-8");
            }
            EXPECT_EQ(reporter.summary.HtaccessCharset, "UTF-8");
        }
        // index, page2, p.jpg and old.html, whose redirect inside the gallery is
        // followed to page2, which is not asked for again.
        EXPECT_EQ(reporter.summary.FilesChecked, 4);
        int page2 = 0;
        for (const QString& line : server.Stop())
            page2 += line.contains(QLatin1String(" /site/page2.html ")) ? 1 : 0;
        EXPECT_EQ(page2, 1);
    }
}

TEST_F(HandMadeSiteTest, AServerThatRefusesHeadIsAskedForTheWholeFile) {
    Write("local/site/p.jpg", "JFIF picture, but longer");
    HttpTestServer server(root_.path(), {"--no-head"});
    ASSERT_NE(server.Port(), 0);
    RecordingReporter reporter;
    RunCheck(reporter, server.Address("/site/index.html"), root_.filePath("local/site"));
    ASSERT_EQ(reporter.problems.size(), 1) << Listed(reporter.problems);
    EXPECT_EQ(reporter.problems[0].Kind, GalleryProblemKind::SizeDiffers);
    EXPECT_EQ(reporter.problems[0].ServerSize, 12);
    EXPECT_EQ(reporter.problems[0].LocalSize, 24);
}

TEST_F(HandMadeSiteTest, AFileWithoutAnAnswerTimesOutAndTheRestIsChecked) {
    HttpTestServer server(root_.path(), {"--hang", "/site/p.jpg"});
    ASSERT_NE(server.Port(), 0);
    GalleryCheckLimits limits;
    limits.TimeoutMs = 1500; // long enough for the other files on a busy machine
    RecordingReporter reporter;
    RunCheck(reporter, server.Address("/site/index.html"), QString(), limits);
    ASSERT_EQ(reporter.problems.size(), 1) << Listed(reporter.problems);
    EXPECT_EQ(reporter.About("/p.jpg").size(), 1);
    EXPECT_EQ(reporter.problems[0].Kind, GalleryProblemKind::TimedOut);
    EXPECT_EQ(reporter.problems[0].Detail, "2"); // seconds, rounded up
    EXPECT_EQ(reporter.summary.FilesChecked, 4);
}

TEST_F(HandMadeSiteTest, CancelEndsAtOnceAndTellsNothingMore) {
    HttpTestServer server(root_.path(), {"--hang", "/site/index.html"});
    ASSERT_NE(server.Port(), 0);
    RecordingReporter reporter;
    GalleryCheck check(reporter);
    bool ended = false;
    QObject::connect(&check, &GalleryCheck::Finished, [&ended] { ended = true; });
    ASSERT_TRUE(check.Start(server.Address("/site/index.html")));
    EXPECT_FALSE(check.Start(server.Address("/site/index.html"))) << "a second check at once";
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    check.Cancel();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(reporter.summary.Cancelled);
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(reporter.finished, 1);
    EXPECT_TRUE(reporter.problems.isEmpty());
}

TEST(GalleryCheckAddressTest, AnUnreachableServerIsOneMissingIndexAndNoAddressIsNoStart) {
    quint16 port = 0;
    {
        HttpTestServer server(QDir::tempPath()); // a port that was free a moment ago
        port = server.Port();
    }
    ASSERT_NE(port, 0);
    RecordingReporter reporter;
    RunCheck(reporter, QUrl(QStringLiteral("http://127.0.0.1:%1/trip/trip.html").arg(port)));
    ASSERT_EQ(reporter.problems.size(), 1);
    EXPECT_EQ(reporter.problems[0].Kind, GalleryProblemKind::Missing);
    EXPECT_TRUE(reporter.problems[0].LinkedFrom.isEmpty());
    EXPECT_EQ(reporter.summary.FilesChecked, 1);

    GalleryCheck check(reporter);
    for (const char* address : {"ftp://example.org/trip.html", "trip.html", "http:///trip.html"})
        EXPECT_FALSE(check.Start(QUrl(address))) << address;
}

} // namespace
} // namespace ardok
