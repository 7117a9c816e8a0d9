// "ardok-folimar publish" against pyftpdlib on loopback, the server's own log
// telling what the program sent.
#include "PublishCommand.h"
#include "ConsolePublishReporter.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "QtPrinters.h"
#ifdef ARDOK_TEST_MODERN_FORMATS
#include "CreateCommand.h"
#include "LocatedPhotos.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

using test::FtpTestServer;
using test::ReadFile;
using test::WriteFile;

class PublishCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid() && local_.isValid() && work_.isValid());
        server_ = std::make_unique<FtpTestServer>(
            "local_ftp_server.py", QStringList{root_.path(), "web", "pw", "--log", LogFile()});
        ASSERT_NE(server_->Port(), 0);
        setenv("ARDOK_FOLIMAR_PASSWORD", "pw", 1);
        WriteFile(local_.filePath("trip/a.jpg"), "picture a");
        WriteFile(local_.filePath("trip/b.jpg"), "picture b");
        WriteFile(local_.filePath("trip/trip1.html"), "<IMG SRC=\"a.jpg\">");
        WriteFile(local_.filePath("trip/trip2.html"), "<IMG SRC=\"b.jpg\">");
        WriteFile(local_.filePath("trip/trip.html"), "<A HREF=\"trip1.html\">");
        WriteFile(local_.filePath("trip/thumbs/a.jpg.jpg"), "thumb");
    }
    void TearDown() override { unsetenv("ARDOK_FOLIMAR_PASSWORD"); }

    QString LogFile() const { return work_.filePath("commands.log"); }
    // The files stored since the last call, by name ("a.jpg"): stored under
    // it, or under a hidden name and renamed to it.
    QStringList Stored() {
        const QList<QByteArray> lines = ReadFile(LogFile()).split('\n');
        QStringList stored;
        for (qsizetype i = logLines_; i < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines[i]);
            const QString name = line.mid(5);
            if (((line.startsWith("STOR ") || line.startsWith("APPE ")) &&
                 !name.startsWith(".ardok-")) ||
                (line.startsWith("RNTO ") && name != ".ardok-published"))
                stored << name;
        }
        logLines_ = lines.size() - 1;
        stored.sort();
        return stored;
    }
    int Run(std::vector<std::string> words) {
        // Passive: pyftpdlib stops reading a session now and then while it
        // connects back to another one in active mode.
        std::vector<std::string> all = {"--host", server_->HostField().toStdString(), "--user",
                                        "web", "--passive"};
        all.insert(all.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : all)
            argv.push_back(word.data());
        out_.str({});
        err_.str({});
        return RunPublishCommand(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    std::string Trip() const { return local_.filePath("trip").toStdString(); }
    QString OnServer(const char* name) const { return root_.filePath(QString("www/trip/") + name); }

    QTemporaryDir root_, local_, work_;
    std::unique_ptr<FtpTestServer> server_;
    std::ostringstream out_, err_;
    qsizetype logLines_ = 0;
};

// The first publish sends all, the next only what changed, a dry run nothing.
TEST_F(PublishCommandTest, SendsOnlyWhatChangedAndADryRunChangesNothing) {
    ASSERT_EQ(Run({"--cwd", "www", Trip()}), 0) << err_.str();
    EXPECT_EQ(Stored(), (QStringList{"a.jpg", "a.jpg.jpg", "b.jpg", "trip.html", "trip1.html",
                                     "trip2.html"}));
    EXPECT_EQ(ReadFile(OnServer("thumbs/a.jpg.jpg")), "thumb");
    EXPECT_TRUE(ReadFile(OnServer(".ardok-published")).contains("thumbs/a.jpg.jpg"));

    ASSERT_EQ(Run({"--cwd", "www", Trip()}), 0) << err_.str();
    EXPECT_EQ(Stored(), QStringList());
    EXPECT_NE(err_.str().find("0 sent, 6 up to date"), std::string::npos) << err_.str();

    // A new picture b, its page written again with the same bytes, the index changed.
    WriteFile(local_.filePath("trip/b.jpg"), "picture b, now");
    WriteFile(local_.filePath("trip/trip2.html"), "<IMG SRC=\"b.jpg\">");
    WriteFile(local_.filePath("trip/trip.html"), "<A HREF=\"trip2.html\">");
    ASSERT_EQ(Run({"--cwd", "www", "--dry-run", Trip()}), 0) << err_.str();
    EXPECT_EQ(Stored(), QStringList());
    EXPECT_NE(out_.str().find("send trip/b.jpg (14 bytes)"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("send trip/trip.html"), std::string::npos) << out_.str();
    EXPECT_EQ(out_.str().find("trip2.html"), std::string::npos) << out_.str();
    EXPECT_EQ(ReadFile(OnServer("b.jpg")), "picture b");

    ASSERT_EQ(Run({"--cwd", "www", "--connections", "3", Trip()}), 0) << err_.str();
    EXPECT_EQ(Stored(), (QStringList{"b.jpg", "trip.html"}));
    EXPECT_EQ(ReadFile(OnServer("b.jpg")), "picture b, now");
}

// Pictures whose pages show only their web copies stay behind: one line
// says how many and names the first ten, instead of a warning for each.
TEST_F(PublishCommandTest, PicturesThatStayBehindAreToldInOneLine) {
    for (int i = 1; i <= 11; ++i) {
        const QString picture = QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
        WriteFile(local_.filePath(QString("trip/trip%1.html").arg(i + 2)),
                  "<IMG SRC=\"web/" + picture.toUtf8() + ".jpg\" WIDTH=\"9\"");
        WriteFile(local_.filePath("trip/" + picture), "original");
        WriteFile(local_.filePath("trip/web/" + picture + ".jpg"), "web copy");
    }
    const std::string told =
        "ardok-folimar publish: 11 pictures stay behind: the pages show web copies and do not "
        "link them (trip/p01.jpg, trip/p02.jpg, trip/p03.jpg, trip/p04.jpg, trip/p05.jpg, "
        "trip/p06.jpg, trip/p07.jpg, trip/p08.jpg, trip/p09.jpg, trip/p10.jpg, \u2026)\n";
    for (const char* run : {"--dry-run", "--connections=2"}) {
        ASSERT_EQ(Run({"--cwd", "www", run, Trip()}), 0) << err_.str();
        const std::string err = err_.str();
        EXPECT_NE(err.find(told), std::string::npos) << run << "\n" << err;
        EXPECT_EQ(err.find(told), err.rfind(told)) << run << ": once";
        EXPECT_EQ(err.find("warning"), std::string::npos) << run << "\n" << err;
    }
    EXPECT_EQ(ReadFile(OnServer("web/p11.jpg.jpg")), "web copy");
    EXPECT_EQ(ReadFile(OnServer("a.jpg")), "picture a");
    EXPECT_FALSE(QFile::exists(OnServer("p01.jpg")));
}

// Files the gallery lost stay on the server unless --delete is given; a file
// the program never sent stays always.
TEST_F(PublishCommandTest, OrphansGoOnlyWithDelete) {
    ASSERT_EQ(Run({"--cwd", "www", Trip()}), 0) << err_.str();
    WriteFile(OnServer("own.txt"), "put there by hand");
    QFile::remove(local_.filePath("trip/b.jpg"));
    QFile::remove(local_.filePath("trip/trip2.html"));

    ASSERT_EQ(Run({"--cwd", "www", "--dry-run", "--delete", Trip()}), 0) << err_.str();
    EXPECT_NE(out_.str().find("remove trip/b.jpg (no longer in the gallery)"), std::string::npos)
        << out_.str();
    EXPECT_TRUE(QFileInfo::exists(OnServer("b.jpg")));

    ASSERT_EQ(Run({"--cwd", "www", Trip()}), 0) << err_.str();
    EXPECT_NE(err_.str().find("kept on the server (--delete removes it): trip/b.jpg"),
              std::string::npos)
        << err_.str();
    EXPECT_TRUE(QFileInfo::exists(OnServer("b.jpg")));

    ASSERT_EQ(Run({"--cwd", "www", "--delete", Trip()}), 0) << err_.str();
    EXPECT_FALSE(QFileInfo::exists(OnServer("b.jpg")));
    EXPECT_FALSE(QFileInfo::exists(OnServer("trip2.html")));
    EXPECT_EQ(ReadFile(OnServer("own.txt")), "put there by hand");
    EXPECT_FALSE(ReadFile(OnServer(".ardok-published")).contains("b.jpg"));
}

#ifdef ARDOK_TEST_MODERN_FORMATS
// A gallery with web copies whose linked originals hold the place they were
// taken: told of and sent as they are; with --strip-location sent again as
// copies without it, which then stay (also on a plain publish) until the
// original changes. The user's files never change; exiftool reads the server.
TEST_F(PublishCommandTest, LocatedOriginalsAreToldOfOrGoAsCopiesWithoutTheirPlace) {
    if (!test::HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed";
    const QString gallery = local_.filePath("g");
    QDir().mkpath(gallery);
    const auto busy = [](int x, int y) { return test::Busy(x, y); };
    test::Metadata located;
    located.Exif = test::ExifTiff(1, 46, 14);
    test::PngOptions png;
    png.Meta = located;
    test::WriteFile(QDir(gallery).filePath("a.jpg").toStdString(),
                    test::LocatedJpeg(600, 400, busy));
    test::WriteFile(QDir(gallery).filePath("b.png").toStdString(),
                    test::MakePng(500, 300, busy, png));
    {
        std::vector<std::string> words = {"--web-copies", "--quiet", gallery.toStdString()};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        std::ostringstream out, err;
        ASSERT_EQ(RunCreateCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0)
            << err.str();
    }
    const QByteArray a = ReadFile(QDir(gallery).filePath("a.jpg"));
    const QByteArray b = ReadFile(QDir(gallery).filePath("b.png"));
    const QString onServer = root_.filePath("www/g");
    const std::string g = gallery.toStdString();
    const auto warned = [this](const char* name) {
        return err_.str().find(std::string("publish: warning: g/") + name +
                               " holds the place where it was taken (GPS)") != std::string::npos;
    };

    ASSERT_EQ(Run({"--cwd", "www", g}), 0) << err_.str();
    EXPECT_TRUE(warned("a.jpg") && warned("b.png")) << err_.str();
    EXPECT_EQ(ReadFile(onServer + "/a.jpg"), a);
    EXPECT_EQ(test::LocatedFiles(onServer).size(), 2u);
    Stored();

    // Nothing about to go: nothing to tell.
    ASSERT_EQ(Run({"--cwd", "www", g}), 0) << err_.str();
    EXPECT_EQ(Stored(), QStringList());
    EXPECT_EQ(err_.str().find("warning:"), std::string::npos) << err_.str();

    ASSERT_EQ(Run({"--cwd", "www", "--dry-run", "--strip-location", g}), 0) << err_.str();
    EXPECT_NE(out_.str().find("send g/a.jpg ("), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find(", a copy without the place it was taken)"), std::string::npos)
        << out_.str();
    EXPECT_EQ(Stored(), QStringList());

    ASSERT_EQ(Run({"--cwd", "www", "--strip-location", g}), 0) << err_.str();
    EXPECT_EQ(Stored(), (QStringList{"a.jpg", "b.png"}));
    EXPECT_EQ(test::LocatedFiles(onServer), (std::map<QString, QString>{}));
    EXPECT_EQ(err_.str().find("warning:"), std::string::npos) << err_.str();
    EXPECT_EQ(ReadFile(QDir(gallery).filePath("a.jpg")), a);
    EXPECT_EQ(ReadFile(QDir(gallery).filePath("b.png")), b);
    EXPECT_EQ(test::LocatedFiles(gallery).size(), 2u);
    const QByteArray copyOfA = ReadFile(onServer + "/a.jpg");
    EXPECT_NE(copyOfA, a);

    // The copies are in place: not sent again, with or without the option.
    for (const bool strip : {true, false}) {
        std::vector<std::string> words = {"--cwd", "www", g};
        if (strip)
            words.insert(words.begin(), "--strip-location");
        ASSERT_EQ(Run(words), 0) << err_.str();
        EXPECT_EQ(Stored(), QStringList()) << strip;
        EXPECT_EQ(test::LocatedFiles(onServer), (std::map<QString, QString>{})) << strip;
    }

    // The original changes (the same size, other pixels): its new copy goes.
    QByteArray changed = a;
    changed[changed.size() - 10] = char(changed[changed.size() - 10] ^ 0x55);
    WriteFile(QDir(gallery).filePath("a.jpg"), changed);
    ASSERT_EQ(Run({"--cwd", "www", "--strip-location", g}), 0) << err_.str();
    EXPECT_EQ(Stored(), QStringList{"a.jpg"});
    const QByteArray newCopy = ReadFile(onServer + "/a.jpg");
    EXPECT_NE(newCopy, copyOfA);
    EXPECT_EQ(newCopy.right(10), changed.right(10));
    EXPECT_EQ(test::LocatedFiles(onServer), (std::map<QString, QString>{}));
}
#endif

TEST_F(PublishCommandTest, UsageErrorsExitTwoAndFailuresOne) {
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    const Case cases[] = {
        {{"--connections", "9", Trip()}, "--connections is a number from 1 to 8"},
        {{"--connections", "0", Trip()}, "--connections is a number from 1 to 8"},
        {{local_.filePath("trip/a.jpg").toStdString()}, "is no folder"},
        {{"/"}, "the root of a disk is no gallery folder"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.words), 2) << c.message;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Stored(), QStringList());

    // A folder on the server where a page should go: that page fails, exit 1.
    ASSERT_TRUE(QDir(root_.path()).mkpath("www/trip/trip1.html"));
    EXPECT_EQ(Run({"--cwd", "www", Trip()}), 1);
    EXPECT_NE(err_.str().find("trip/trip1.html: "), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("1 failed"), std::string::npos) << err_.str();
}

// On a terminal the progress is one line written over and over, put aside for
// any other news; elsewhere (a log, a pipe) each file gets a plain line.
TEST(ConsolePublishReporterTest, ATerminalGetsOneUpdatingLineOtherOutputPlainLines) {
    PublishStep step;
    step.Shown = "trip/a.jpg";
    step.Size = 2500;
    const PublishProgress half{1, 4, 2500, 3 * 1000 * 1000, 42};
    const PublishProgress more{2, 4, 1500 * 1000, 3 * 1000 * 1000, 3725};
    struct Case {
        bool terminal;
        std::string expected;
    };
    const Case cases[] = {
        {true, "\r1 of 4 files, 2.5 kB of 3.0 MB, 0:42 left\x1b[K"
               "\r1 of 4 files, 2.5 kB of 3.0 MB, 0:42 left  trip/a.jpg\x1b[K"
               "\r\x1b[Kardok-folimar publish: the connection was lost (gone); connecting again"
               " in 2 s, try 2 of 5\n"
               "\r1 of 4 files, 2.5 kB of 3.0 MB, 0:42 left  trip/a.jpg\x1b[K"
               "\r2 of 4 files, 1.5 MB of 3.0 MB, 1:02:05 left  trip/a.jpg\x1b[K"
               "\r\x1b[K"},
        {false, "uploading trip/a.jpg (2500 bytes)\n"
                "ardok-folimar publish: the connection was lost (gone); connecting again"
                " in 2 s, try 2 of 5\n"
                "trip/a.jpg: uploaded\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        ConsolePublishReporter reporter(err, "publish");
        reporter.SetTerminal(c.terminal);
        reporter.Progress(half);
        reporter.SendStarted(step);
        reporter.Progress(half);
        reporter.Reconnecting({2, 5, 2, "gone"});
        reporter.SendDone(step, {});
        reporter.Progress(more);
        reporter.EndProgress();
        EXPECT_EQ(err.str(), c.expected) << c.terminal;
    }
}

} // namespace
} // namespace ardok
