// "ardok-folimar upload" against Debian's pyftpdlib on loopback.
#include "UploadCommand.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "LibraryPath.h"
#include "PhotoLocation.h"
#include "PictureFixtures.h"
#ifdef ARDOK_TEST_MODERN_FORMATS
#include "CreateCommand.h"
#include "LocatedPhotos.h"
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

using test::FtpTestServer;
using test::ReadFile;
using test::WriteFile;

class UploadCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid() && local_.isValid());
        server_ = std::make_unique<FtpTestServer>("local_ftp_server.py",
                                                  QStringList{root_.path(), "web", "pw"});
        ASSERT_NE(server_->Port(), 0);
        setenv("ARDOK_FOLIMAR_PASSWORD", "pw", 1);
    }
    void TearDown() override { unsetenv("ARDOK_FOLIMAR_PASSWORD"); }

    int Run(std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        out_.str({});
        err_.str({});
        return RunUploadCommand(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    std::string Host() const { return server_->HostField().toStdString(); }
    std::string Local(const char* name) const { return local_.filePath(name).toStdString(); }

    QTemporaryDir root_, local_;
    std::unique_ptr<FtpTestServer> server_;
    std::ostringstream out_, err_;
};

TEST_F(UploadCommandTest, SendsFilesAndFoldersIntoAFolderItMakes) {
    QByteArray picture(1500 * 1000, Qt::Uninitialized);
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 31 % 251);
    WriteFile(local_.filePath("gallery/index.html"), "<html>");
    WriteFile(local_.filePath("gallery/big/p1.jpg"), picture);
    WriteFile(local_.filePath("single.gif"), "GIF89a");
    QDir(root_.path()).mkdir("site"); // the first level exists, the second does not

    for (const bool passive : {false, true}) {
        std::vector<std::string> words = {"--host", Host(),  "--user",
                                          "web",    "--cwd", passive ? "/site/p" : "site/a"};
        if (passive)
            words.push_back("--passive");
        words.push_back(Local("gallery"));
        words.push_back(Local("single.gif"));
        ASSERT_EQ(Run(words), 0) << err_.str();
        const QString into = root_.filePath(passive ? "site/p/" : "site/a/");
        EXPECT_EQ(ReadFile(into + "gallery/index.html"), "<html>");
        EXPECT_EQ(ReadFile(into + "gallery/big/p1.jpg"), picture);
        EXPECT_EQ(ReadFile(into + "single.gif"), "GIF89a");
        EXPECT_NE(err_.str().find("gallery/big/p1.jpg"), std::string::npos) << err_.str();
    }
}

// An index page with thumbnails takes its thumbs folder along, once, also when
// the folder is given as well; a page without thumbnails goes alone. The same
// in a folder of names no one code page holds (Windows' narrow names, in the
// ANSI code page, would lose them).
TEST_F(UploadCommandTest, AnIndexWithThumbnailsTakesItsThumbnailFolderAlong) {
    for (const QString& trip : {QString("trip"), QString::fromUtf8("Žaba in čmrlj ✓ 日本")}) {
        const QString in = local_.filePath(trip) + '/';
        WriteFile(in + "trip.html",
                  "<TD ALIGN=\"CENTER\"><A HREF=\"trip1.html\"><IMG SRC=\"thumbs/a.jpg.jpg\"");
        WriteFile(in + "trip1.html", "<IMG SRC=\"a.jpg\">");
        WriteFile(in + "thumbs/a.jpg.jpg", "thumbnail");
        const std::string page = (in + "trip.html").toStdString();
        const std::string to = trip == "trip" ? "" : "-unicode";

        ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "one" + to, page}), 0)
            << err_.str();
        EXPECT_EQ(
            ReadFile(root_.filePath(QString::fromStdString("one" + to + "/trip.html"))).left(4),
            "<TD ");
        EXPECT_EQ(
            ReadFile(root_.filePath(QString::fromStdString("one" + to + "/thumbs/a.jpg.jpg"))),
            "thumbnail");

        ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "two" + to, page,
                       (in + "thumbs").toStdString()}),
                  0)
            << err_.str();
        EXPECT_EQ(
            ReadFile(root_.filePath(QString::fromStdString("two" + to + "/thumbs/a.jpg.jpg"))),
            "thumbnail");

        ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "three" + to,
                       (in + "trip1.html").toStdString()}),
                  0)
            << err_.str();
        EXPECT_FALSE(
            QDir(root_.filePath(QString::fromStdString("three" + to + "/thumbs"))).exists());
    }
}

// A photo that holds the place where it was taken (here in its XMP packet), in
// a folder of names no one code page holds: with --strip-location a copy
// without the place is sent, and the user's photo stays as it was.
TEST_F(UploadCommandTest, PhotosOfAnyNameLoseTheirPlaceWhenAsked) {
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                            "<rdf:Description xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                            "exif:GPSLatitude=\"46,3.5N\" exif:GPSLongitude=\"14,30.25E\"/>"
                            "</rdf:RDF></x:xmpmeta>";
    const test::Bytes plain =
        test::MakeJpeg(40, 30, [](int x, int y) { return test::Quadrants(x, y, 40, 30); });
    QByteArray photo(reinterpret_cast<const char*>(plain.data()), 2);
    photo += "\xFF\xE1";
    photo += static_cast<char>((xmp.size() + 2) >> 8);
    photo += static_cast<char>((xmp.size() + 2) & 0xFF);
    photo += QByteArray::fromStdString(xmp);
    photo += QByteArray(reinterpret_cast<const char*>(plain.data()) + 2,
                        static_cast<qsizetype>(plain.size() - 2));
    const QString folder = QString::fromUtf8("Žaba in čmrlj ✓ 日本");
    const QString name = QString::fromUtf8("Čmrlj ✓.jpg");
    const QString path = local_.filePath(folder + '/' + name);
    WriteFile(path, photo);
    ASSERT_TRUE(HoldsLocation(ToLibraryPath(path)));

    ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "sent", path.toStdString()}), 0)
        << err_.str();
    EXPECT_EQ(ReadFile(root_.filePath("sent/" + name)), photo);

    ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "stripped", "--strip-location",
                   path.toStdString()}),
              0)
        << err_.str();
    EXPECT_NE(err_.str().find(name.toStdString() + " holds the place where it was taken: a copy "
                                                   "without it is sent"),
              std::string::npos)
        << err_.str();
    const QString stripped = root_.filePath("stripped/" + name);
    ASSERT_TRUE(QFile::exists(stripped));
    EXPECT_FALSE(HoldsLocation(ToLibraryPath(stripped)));
    EXPECT_EQ(ReadFile(path), photo);
}

#ifdef ARDOK_TEST_MODERN_FORMATS
using test::LocatedFiles;

// A gallery with web copies of photos that hold the place they were taken:
// on the server only the originals its pages link hold it, and each is told
// of; with --strip-location none does, and the user's files stay as they were.
TEST_F(UploadCommandTest, OnlyTheLinkedOriginalsTakeTheirLocationAlong) {
    if (!test::HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed";
    test::Metadata located;
    located.Exif = test::ExifTiff(1, 46, 14);
    const auto busy = [](int x, int y) { return test::Busy(x, y); };
    const test::Bytes jpeg = test::LocatedJpeg(900, 600, busy);
    test::PngOptions png;
    png.Meta = located;
    test::WebpOptions webp;
    webp.Meta = located;
    test::HeifOptions heif;
    heif.Meta = located;
    const QString gallery = local_.filePath("g");
    QDir().mkpath(gallery);
    const auto write = [&](const char* name, const test::Bytes& bytes) {
        test::WriteFile(QDir(gallery).filePath(name).toStdString(), bytes);
    };
    write("a.jpg", jpeg);
    write("b.png", test::MakePng(700, 500, busy, png));
    write("c.webp", test::MakeWebp(700, 500, busy, webp));
    const test::Bytes heic = test::MakeHeif(704, 512, busy, heif);
    ASSERT_FALSE(heic.empty()) << "no HEVC encoder for the fixture";
    write("d.heic", heic);
    const QByteArray original = ReadFile(QDir(gallery).filePath("a.jpg"));

    const auto create = [&](std::vector<std::string> words) {
        words.push_back(gallery.toStdString());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        std::ostringstream out, err;
        ASSERT_EQ(RunCreateCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0)
            << err.str();
    };
    create({"--web-copies", "--thumbnails", "--quiet"});
    ASSERT_EQ(LocatedFiles(gallery).size(), 4u); // the four originals, nothing made

    ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "sent", Local("g")}), 0)
        << err_.str();
    const QString sent = root_.filePath("sent/g");
    EXPECT_TRUE(QFile::exists(sent + "/web/d.heic.jpg"));
    EXPECT_TRUE(QFile::exists(sent + "/thumbs/d.heic.jpg"));
    EXPECT_FALSE(QFile::exists(sent + "/d.heic")); // no page links it
    std::map<QString, QString> onServer = LocatedFiles(sent);
    EXPECT_EQ(onServer.size(), 3u);
    for (const char* name : {"a.jpg", "b.png", "c.webp"}) {
        EXPECT_TRUE(onServer.count(name)) << name;
        EXPECT_NE(err_.str().find(std::string("warning: g/") + name +
                                  " holds the place where it was taken (GPS)"),
                  std::string::npos)
            << err_.str();
    }
    EXPECT_EQ(ReadFile(sent + "/a.jpg"), original); // sent as it is

    ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "stripped", "--strip-location",
                   Local("g")}),
              0)
        << err_.str();
    const QString stripped = root_.filePath("stripped/g");
    for (const char* name : {"a.jpg", "b.png", "c.webp", "web/a.jpg.jpg", "untitled1.html"})
        EXPECT_TRUE(QFile::exists(stripped + "/" + name)) << name;
    EXPECT_EQ(LocatedFiles(stripped), (std::map<QString, QString>{}));
    EXPECT_EQ(err_.str().find("warning:"), std::string::npos) << err_.str();
    EXPECT_EQ(ReadFile(QDir(gallery).filePath("a.jpg")), original);
    EXPECT_EQ(LocatedFiles(gallery).size(), 4u);

    // Originals not published: none goes, and the web copies still do.
    create({"--web-copies", "--no-originals", "--quiet"});
    ASSERT_EQ(Run({"--host", Host(), "--user", "web", "--cwd", "copies", Local("g")}), 0)
        << err_.str();
    const QString copies = root_.filePath("copies/g");
    EXPECT_TRUE(QFile::exists(copies + "/web/a.jpg.jpg"));
    for (const char* name : {"a.jpg", "b.png", "c.webp", "d.heic"})
        EXPECT_FALSE(QFile::exists(copies + "/" + name)) << name;
    EXPECT_EQ(LocatedFiles(copies), (std::map<QString, QString>{}));
}
#endif

// Pages that show web copies and link no original: the originals stay
// behind, and the line that says how many names them, the first ten of them.
TEST_F(UploadCommandTest, PicturesThatStayBehindAreNamedTenAtMost) {
    const struct {
        int Pictures;
        const char* Told;
    } cases[] = {
        {1,
         "1 picture stays behind: the pages show web copies and do not link them (g1/p01.jpg)\n"},
        {10,
         "10 pictures stay behind: the pages show web copies and do not link them (g10/p01.jpg, "
         "g10/p02.jpg, g10/p03.jpg, g10/p04.jpg, g10/p05.jpg, g10/p06.jpg, g10/p07.jpg, "
         "g10/p08.jpg, g10/p09.jpg, g10/p10.jpg)\n"},
        {12,
         "12 pictures stay behind: the pages show web copies and do not link them (g12/p01.jpg, "
         "g12/p02.jpg, g12/p03.jpg, g12/p04.jpg, g12/p05.jpg, g12/p06.jpg, g12/p07.jpg, "
         "g12/p08.jpg, g12/p09.jpg, g12/p10.jpg, \u2026)\n"},
    };
    for (const auto& c : cases) {
        const QString gallery = local_.filePath(QString("g%1").arg(c.Pictures));
        for (int i = 1; i <= c.Pictures; ++i) {
            const QString picture = QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
            WriteFile(gallery + QString("/untitled%1.html").arg(i),
                      "<IMG SRC=\"web/" + picture.toUtf8() + ".jpg\" WIDTH=\"9\"");
            WriteFile(gallery + "/" + picture, "original");
            WriteFile(gallery + "/web/" + picture + ".jpg", "web copy");
        }
        ASSERT_EQ(Run({"--host", Host(), "--user", "web", gallery.toStdString()}), 0) << err_.str();
        EXPECT_NE(err_.str().find(std::string("ardok-folimar upload: ") + c.Told),
                  std::string::npos)
            << err_.str();
        EXPECT_EQ(err_.str().find("warning"), std::string::npos) << err_.str();
        EXPECT_TRUE(QFile::exists(root_.filePath(QString("g%1/web/p01.jpg.jpg").arg(c.Pictures))));
        EXPECT_FALSE(QFile::exists(root_.filePath(QString("g%1/p01.jpg").arg(c.Pictures))));
    }
}

// A password of letters beyond the ANSI code page, given in the environment,
// logs in: Windows' narrow environment would hand over "?" for them.
TEST_F(UploadCommandTest, APasswordOfAnyLettersFromTheEnvironmentLogsIn) {
    const QString password = QString::fromUtf8("geslo čž ✓ 日本");
    FtpTestServer server("local_ftp_server.py", QStringList{root_.path(), "web", password});
    ASSERT_NE(server.Port(), 0);
#ifdef _WIN32
    _wputenv_s(L"ARDOK_FOLIMAR_PASSWORD", password.toStdWString().c_str());
#else
    setenv("ARDOK_FOLIMAR_PASSWORD", password.toUtf8().constData(), 1);
#endif
    WriteFile(local_.filePath("a.gif"), "GIF89a");
    ASSERT_EQ(Run({"--host", server.HostField().toStdString(), "--user", "web", Local("a.gif")}), 0)
        << err_.str();
    EXPECT_EQ(ReadFile(root_.filePath("a.gif")), "GIF89a");
}

TEST_F(UploadCommandTest, ReportsEachFailureAndExitsWithOne) {
    WriteFile(local_.filePath("good.jpg"), "good");
    EXPECT_EQ(Run({"--host", Host(), "--user", "web", Local("missing.jpg"), Local("good.jpg")}), 1);
    EXPECT_NE(err_.str().find("missing.jpg: no such file or folder"), std::string::npos)
        << err_.str();
    EXPECT_EQ(ReadFile(root_.filePath("good.jpg")), "good");

    setenv("ARDOK_FOLIMAR_PASSWORD", "wrong", 1);
    EXPECT_EQ(Run({"--host", Host(), "--user", "web", Local("good.jpg")}), 1);
    EXPECT_NE(err_.str().find("530"), std::string::npos) << err_.str(); // the server's reply

    EXPECT_EQ(Run({"--host", "no-such-host.invalid:2121", "--user", "web", Local("good.jpg")}), 1);
    EXPECT_NE(err_.str().find("Invalid host: \"no-such-host.invalid\": "), std::string::npos)
        << err_.str(); // the name as typed, then the resolver's reason
}

// A file name cannot steer the terminal: its control characters are shown escaped.
// (Windows allows none in the names of files: there only a missing one has them.)
TEST_F(UploadCommandTest, ControlCharactersOfNamesAreShownEscaped) {
#ifndef _WIN32
    WriteFile(local_.filePath("a\x1b]2;owned\x07.jpg"), "good");
#endif
    EXPECT_EQ(Run({"--host", Host(), "--user", "web", Local("a\x1b]2;owned\x07.jpg"),
                   Local("gone\x1b[2J.jpg")}),
              1);
    const std::string err = err_.str();
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_EQ(err.find('\x07'), std::string::npos) << err;
#ifdef _WIN32
    // Windows calls such a name invalid rather than missing.
    EXPECT_NE(err.find("gone\\x1b[2J.jpg: "), std::string::npos) << err;
#else
    EXPECT_NE(err.find("gone\\x1b[2J.jpg: no such file or folder"), std::string::npos) << err;
#endif
#ifndef _WIN32
    EXPECT_NE(err.find("uploading a\\x1b]2;owned\\x07.jpg ("), std::string::npos) << err;
    EXPECT_EQ(ReadFile(root_.filePath("a\x1b]2;owned\x07.jpg")), "good");
#endif
}

TEST_F(UploadCommandTest, HelpThatCannotBePrintedExitsOne) {
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    std::string word = "--help";
    char* argv[] = {word.data(), nullptr};
    EXPECT_EQ(RunUploadCommand(1, argv, full, err_), 1);
    EXPECT_NE(err_.str().find("cannot write to standard output"), std::string::npos);
}

#ifndef _WIN32
// Named pipes and symbolic links as Linux has them (on Windows, QFile::link
// makes shell links, which are files).
//
// Named among the files, a pipe or a device stops the run before it connects.
TEST_F(UploadCommandTest, OnlyRegularFilesAreSent) {
    WriteFile(local_.filePath("good.jpg"), "good");
    test::NamedPipe pipe(local_.filePath("pipe.jpg"));
    ASSERT_TRUE(pipe.Made());
    for (const std::string& odd : {Local("pipe.jpg"), std::string("/dev/null")}) {
        EXPECT_EQ(Run({"--host", Host(), "--user", "web", Local("good.jpg"), odd}), 1) << odd;
        EXPECT_NE(err_.str().find(odd + ": not a regular file"), std::string::npos) << err_.str();
        EXPECT_FALSE(QFile::exists(root_.filePath("good.jpg"))) << odd;
        EXPECT_EQ(err_.str().find("uploading"), std::string::npos) << err_.str();
    }
}

// A folder's links are followed only to regular files inside it; anything else
// it holds that is no regular file is left out with a warning. A file named on
// the command line is sent as named, link or not.
TEST_F(UploadCommandTest, AFolderNeverSendsWhatItsLinksReachOutsideIt) {
    WriteFile(local_.filePath("secret/id_rsa"), "private key");
    WriteFile(local_.filePath("trip/a.jpg"), "picture a");
    WriteFile(local_.filePath("trip/sub/b.jpg"), "picture b");
    struct Link {
        const char* name;
        const char* target;
    };
    for (const Link& link :
         {Link{"trip/key.jpg", "../secret/id_rsa"}, Link{"trip/sub/key.jpg", "../../secret/id_rsa"},
          Link{"trip/abs.jpg", nullptr}, Link{"trip/secrets", "../secret"},
          Link{"trip/gone.jpg", "nowhere.jpg"}, Link{"trip/same.jpg", "a.jpg"},
          Link{"trip/sub/up.jpg", "../a.jpg"}, Link{"trip/here", "sub"}}) {
        const QString target =
            link.target ? QString::fromUtf8(link.target) : local_.filePath("secret/id_rsa");
        ASSERT_TRUE(QFile::link(target, local_.filePath(link.name))) << link.name;
    }
    test::NamedPipe pipe(local_.filePath("trip/pipe.jpg"));
    ASSERT_TRUE(pipe.Made());
    ASSERT_TRUE(QFile::link("secret/id_rsa", local_.filePath("named.jpg")));

    ASSERT_EQ(Run({"--host", Host(), "--user", "web", Local("trip"), Local("named.jpg")}), 0)
        << err_.str();
    EXPECT_EQ(ReadFile(root_.filePath("trip/a.jpg")), "picture a");
    EXPECT_EQ(ReadFile(root_.filePath("trip/sub/b.jpg")), "picture b");
    EXPECT_EQ(ReadFile(root_.filePath("trip/same.jpg")), "picture a");
    EXPECT_EQ(ReadFile(root_.filePath("trip/sub/up.jpg")), "picture a");
    EXPECT_EQ(ReadFile(root_.filePath("named.jpg")), "private key");
    EXPECT_EQ(QDir(root_.filePath("trip")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"a.jpg", "same.jpg", "sub"}));
    EXPECT_EQ(QDir(root_.filePath("trip/sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"b.jpg", "up.jpg"}));
    for (const char* warned : {"trip/key.jpg: not sent, a link that leads outside the folder",
                               "trip/sub/key.jpg: not sent, a link that leads outside",
                               "trip/abs.jpg: not sent, a link that leads outside",
                               "trip/secrets: not sent, a link that leads outside",
                               "trip/gone.jpg: not sent, a link to nothing",
                               "trip/pipe.jpg: not sent, not a regular file (a FIFO)"})
        EXPECT_NE(err_.str().find(warned), std::string::npos) << warned << "\n" << err_.str();
}
#endif

TEST_F(UploadCommandTest, BadUsageExitsWithTwoAndThePasswordIsNeverAWord) {
    WriteFile(local_.filePath("good.jpg"), "good");
    const std::vector<std::vector<std::string>> refused = {
        {"--host", Host(), "--user", "web", "--password", "pw", Local("good.jpg")},
        {"--host", Host(), "--user", "web", "--password=pw", Local("good.jpg")},
        {"--user", "web", Local("good.jpg")},
        {"--host", Host(), "--user", "web"},
        {"--host", "127.0.0.1:99999", "--user", "web", Local("good.jpg")},
        {"--host", "[::1", "--user", "web", Local("good.jpg")},
    };
    for (const auto& words : refused)
        EXPECT_EQ(Run(words), 2) << words[1] << " " << words[2];
    EXPECT_NE(err_.str().find("[::1"), std::string::npos) << err_.str();

    // Without the variable and without a terminal there is nothing to ask.
    unsetenv("ARDOK_FOLIMAR_PASSWORD");
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    EXPECT_EQ(Run({"--host", Host(), "--user", "web", Local("good.jpg")}), 2);
    EXPECT_NE(err_.str().find("ARDOK_FOLIMAR_PASSWORD"), std::string::npos);
    EXPECT_FALSE(QFile::exists(root_.filePath("good.jpg")));
}

} // namespace
} // namespace ardok
