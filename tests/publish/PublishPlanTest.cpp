// The plan of an upload, made from a local tree without any server.
#include "PublishPlan.h"
#include "FtpTestFiles.h"
#include "ModernFixtures.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace ardok {
namespace {

using test::WriteFile;

// trip/: an index with thumbnails, a picture page, a picture, thumbs/ with a
// piece of an unfinished run, a subfolder, a link inside and one leading out.
class PublishPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        WriteFile(Path("trip/trip.html"),
                  "<TD ALIGN=\"CENTER\"><A HREF=\"trip1.html\"><IMG SRC=\"thumbs/a.jpg.jpg\"");
        WriteFile(Path("trip/trip1.html"), "<IMG SRC=\"a.jpg\">");
        WriteFile(Path("trip/a.jpg"), "jpeg");
        WriteFile(Path("trip/thumbs/a.jpg.jpg"), "thumb");
        WriteFile(Path("trip/thumbs/.ardok-4242-1.tmp"), "half a thumbnail");
        WriteFile(Path("trip/big/b.gif"), "gif");
        WriteFile(Path("secret/id_rsa"), "key");
        ASSERT_EQ(::symlink("a.jpg", QFile::encodeName(Path("trip/same.jpg")).constData()), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(Path("secret/id_rsa")).constData(),
                            QFile::encodeName(Path("trip/x.jpg")).constData()),
                  0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QStringList Lines(const PublishPlan& plan) const {
        QStringList lines = plan.Describe();
        lines.replaceInStrings(dir_.path() + "/", "");
        return lines;
    }

    QTemporaryDir dir_;
};

TEST_F(PublishPlanTest, AFolderGoesFilesFirstThenItsFoldersLeavingOutWhatMustNotGo) {
    const PublishPlan plan = PlanUpload({Path("trip")}, "/www/site");
    EXPECT_EQ(Lines(plan), (QStringList{
                               "enter / (made where missing)",
                               "enter www (made where missing)",
                               "enter site (made where missing)",
                               "enter trip (made where missing)",
                               "send trip/a.jpg (4 bytes)",
                               "send trip/same.jpg (4 bytes)",
                               "send trip/trip.html (67 bytes)",
                               "send trip/trip1.html (17 bytes)",
                               "enter big (made where missing)",
                               "send trip/big/b.gif (3 bytes)",
                               "leave trip/big/",
                               "enter thumbs (made where missing)",
                               "send trip/thumbs/a.jpg.jpg (5 bytes)",
                               "leave trip/thumbs/",
                               "leave trip/",
                           }));
    EXPECT_EQ(plan.LeftOut,
              (QList<PlanNote>{{"trip/x.jpg", "a link that leads outside the folder"}}));
    EXPECT_TRUE(plan.Refused.isEmpty());
    EXPECT_TRUE(plan.Blocking.isEmpty());
    EXPECT_EQ(plan.FileCount(), 6);
}

TEST_F(PublishPlanTest, NamedFilesGoAsNamedAndAnIndexTakesItsThumbnails) {
    struct Case {
        const char* name;
        QStringList paths;
        QStringList lines;
        int refused, blocking, leftOut;
    };
    const Case cases[] = {
        {"an index with thumbnails",
         {"trip/trip.html"},
         {"send trip.html (67 bytes)", "enter thumbs (made where missing)",
          "send thumbs/a.jpg.jpg (5 bytes)", "leave thumbs/"},
         0,
         0,
         0},
        {"the thumbs folder named too goes once",
         {"trip/trip.html", "trip/thumbs"},
         {"send trip.html (67 bytes)", "enter thumbs (made where missing)",
          "send thumbs/a.jpg.jpg (5 bytes)", "leave thumbs/"},
         0,
         0,
         0},
        {"a picture page goes alone", {"trip/trip1.html"}, {"send trip1.html (17 bytes)"}, 0, 0, 0},
        {"a link named is sent as named", {"trip/x.jpg"}, {"send x.jpg (3 bytes)"}, 0, 0, 0},
        {"a missing file is refused, the rest goes",
         {"trip/gone.jpg", "trip/a.jpg"},
         {"send a.jpg (4 bytes)"},
         1,
         0,
         0},
        {"a pipe blocks the run", {"pipe", "trip/a.jpg"}, {"send a.jpg (4 bytes)"}, 0, 1, 0},
        {"a piece of a run named is left out", {"trip/thumbs/.ardok-4242-1.tmp"}, {}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        QStringList paths;
        for (const QString& path : c.paths)
            paths << Path(path);
        const PublishPlan plan = PlanUpload(paths);
        EXPECT_EQ(Lines(plan), c.lines) << c.name;
        EXPECT_EQ(plan.Refused.size(), c.refused) << c.name;
        EXPECT_EQ(plan.Blocking.size(), c.blocking) << c.name;
        EXPECT_EQ(plan.LeftOut.size(), c.leftOut) << c.name;
    }
    EXPECT_TRUE(PlanUpload({Path("pipe")}).Blocking.first().Why.contains("FIFO"));
}

// A JPEG's start with an EXIF block that holds a place: all the search reads.
QByteArray LocatedJpeg() {
    const std::string exif = std::string("Exif\0\0", 6) + ardok::test::ExifTiff(1, 46, 14);
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    jpeg += char((exif.size() + 2) >> 8);
    jpeg += char((exif.size() + 2) & 0xFF);
    jpeg += QByteArray(exif.data(), static_cast<int>(exif.size()));
    return jpeg + QByteArray("\xFF\xDA\x00\x02", 4);
}

// A gallery with web copies: the pages show them, link a.jpg, not the HEIC
// (browsers show none) nor "b c.png" (its originals not published, a page for
// phones); a.jpg holds the place it was taken.
class WebCopyPlanTest : public PublishPlanTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        WriteFile(Path("g/g1.html"), "<A HREF=\"a.jpg\"><IMG SRC=\"web/a.jpg.jpg\" WIDTH=\"9\"");
        WriteFile(Path("g/g2.html"), "<IMG SRC=\"web/phone.heic.jpg\" WIDTH=\"9\"");
        WriteFile(Path("g/g3.html"), "<img src=\"web/b%20c.png.jpg\" width=\"9\">");
        WriteFile(Path("g/a.jpg"), LocatedJpeg());
        WriteFile(Path("g/phone.heic"), "heic");
        WriteFile(Path("g/b c.png"), "png");
        WriteFile(Path("g/notes.txt"), "notes");
        WriteFile(Path("g/.htaccess"), "AddDefaultCharset windows-1250\n");
        for (const char* copy : {"a.jpg.jpg", "phone.heic.jpg", "b c.png.jpg"})
            WriteFile(Path(QString("g/web/") + copy), "copy");
    }
};

TEST_F(WebCopyPlanTest, WebCopiesGoBeforeThePagesAndUnlinkedPicturesStayBehind) {
    const PublishPlan folder = PlanUpload({Path("g")});
    EXPECT_EQ(Lines(folder), (QStringList{
                                 "enter g (made where missing)",
                                 "send g/.htaccess (31 bytes)",
                                 "enter web (made where missing)",
                                 "send g/web/a.jpg.jpg (4 bytes)",
                                 "send g/web/b c.png.jpg (4 bytes)",
                                 "send g/web/phone.heic.jpg (4 bytes)",
                                 "leave g/web/",
                                 "send g/a.jpg (168 bytes)",
                                 "send g/g1.html (50 bytes)",
                                 "send g/g2.html (39 bytes)",
                                 "send g/g3.html (39 bytes)",
                                 "send g/notes.txt (5 bytes)",
                                 "leave g/",
                             }));
    EXPECT_EQ(folder.KeptBack,
              (QList<PlanNote>{
                  {"g/b c.png", "its page shows its web copy and does not link it"},
                  {"g/phone.heic", "its page shows its web copy and does not link it"},
              }));
    ASSERT_EQ(folder.Located, QList<int>{7});
    EXPECT_EQ(folder.Steps[7].Shown, "g/a.jpg");

    // Named: the .htaccess and the web folder first, then the files as named.
    PublishPlan named =
        PlanUpload({Path("g/g1.html"), Path("g/g2.html"), Path("g/a.jpg"), Path("g/phone.heic")});
    EXPECT_EQ(Lines(named), (QStringList{
                                "send .htaccess (31 bytes)",
                                "enter web (made where missing)",
                                "send web/a.jpg.jpg (4 bytes)",
                                "send web/b c.png.jpg (4 bytes)",
                                "send web/phone.heic.jpg (4 bytes)",
                                "leave web/",
                                "send g1.html (50 bytes)",
                                "send g2.html (39 bytes)",
                                "send a.jpg (168 bytes)",
                            }));
    EXPECT_EQ(named.KeptBack.size(), 1);
    ASSERT_EQ(named.Located, QList<int>{8});

    // The located original left out, as the window's box may ask.
    named.KeepBack(named.Located, "holds its place");
    EXPECT_EQ(named.FileCount(), 6);
    EXPECT_TRUE(named.Located.isEmpty());
    EXPECT_EQ(named.KeptBack.last(), (PlanNote{"a.jpg", "holds its place"}));

    // Without a page, a picture goes as named, and its place is not looked at.
    const PublishPlan alone = PlanUpload({Path("g/a.jpg"), Path("g/phone.heic")});
    EXPECT_EQ(alone.FileCount(), 2);
    EXPECT_TRUE(alone.Located.isEmpty());
}

// The server's settings for a folder (.htaccess) are hidden, yet the pages need
// them: they go first, named or not, and only with pages.
TEST_F(PublishPlanTest, AFoldersHtaccessGoesFirstWithItsPages) {
    WriteFile(Path("trip/.htaccess"), "AddDefaultCharset windows-1250\n");
    WriteFile(Path("trip/(copy) a.jpg"), "jpeg"); // sorts before the dot
    const struct {
        const char* name;
        QStringList paths;
        QStringList lines; // the folder: how its plan starts
    } cases[] = {
        {"pages named",
         {"trip/a.jpg", "trip/trip1.html"},
         {"send .htaccess (31 bytes)", "send a.jpg (4 bytes)", "send trip1.html (17 bytes)"}},
        {"named after the pages",
         {"trip/trip1.html", "trip/.htaccess"},
         {"send .htaccess (31 bytes)", "send trip1.html (17 bytes)"}},
        {"pictures only", {"trip/a.jpg"}, {"send a.jpg (4 bytes)"}},
        {"the folder",
         {"trip"},
         {"enter trip (made where missing)", "send trip/.htaccess (31 bytes)",
          "send trip/(copy) a.jpg (4 bytes)", "send trip/a.jpg (4 bytes)"}},
    };
    for (const auto& c : cases) {
        QStringList paths;
        for (const QString& path : c.paths)
            paths << Path(path);
        QStringList lines = Lines(PlanUpload(paths));
        if (c.paths == QStringList{"trip"})
            lines = lines.mid(0, c.lines.size());
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

} // namespace
} // namespace ardok
