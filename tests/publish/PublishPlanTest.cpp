// The plan of an upload, made from a local tree without any server.
#include "PublishPlan.h"
#include "FtpTestFiles.h"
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
