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
        WriteFile(Path("trip/.ardok-published"), "a record that came along in a copy");
        WriteFile(Path("trip/.htaccess"), "AddDefaultCharset windows-1250\n");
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

// Folders first, then every file but the pages (the .htaccess among them), the
// picture pages, the index last: a visitor never gets a page before its pictures.
TEST_F(PublishPlanTest, AFolderGoesPicturesFirstThenPagesTheIndexLastLeavingOutWhatMustNotGo) {
    const PublishPlan plan = PlanUpload({Path("trip")}, "/www/site");
    EXPECT_EQ(Lines(plan), (QStringList{
                               "folder /www (made where missing)",
                               "folder /www/site (made where missing)",
                               "folder trip/ (made where missing)",
                               "folder trip/big/ (made where missing)",
                               "folder trip/thumbs/ (made where missing)",
                               "send trip/.htaccess (31 bytes)",
                               "send trip/a.jpg (4 bytes)",
                               "send trip/same.jpg (4 bytes)",
                               "send trip/big/b.gif (3 bytes)",
                               "send trip/thumbs/a.jpg.jpg (5 bytes)",
                               "send trip/trip1.html (17 bytes)",
                               "send trip/trip.html (67 bytes)",
                           }));
    EXPECT_EQ(plan.Steps[5].Folder, (QStringList{"/", "www", "site", "trip"}));
    EXPECT_EQ(plan.Steps[8].Folder, (QStringList{"/", "www", "site", "trip", "big"}));
    EXPECT_EQ(plan.LeftOut,
              (QList<PlanNote>{{"trip/x.jpg", "a link that leads outside the folder"}}));
    EXPECT_TRUE(plan.Refused.isEmpty());
    EXPECT_TRUE(plan.Blocking.isEmpty());
    EXPECT_EQ(plan.FileCount(), 7);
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
         {"folder thumbs/ (made where missing)", "send thumbs/a.jpg.jpg (5 bytes)",
          "send .htaccess (31 bytes)", "send trip.html (67 bytes)"},
         0,
         0,
         0},
        {"the thumbs folder named too goes once",
         {"trip/trip.html", "trip/thumbs"},
         {"folder thumbs/ (made where missing)", "send thumbs/a.jpg.jpg (5 bytes)",
          "send .htaccess (31 bytes)", "send trip.html (67 bytes)"},
         0,
         0,
         0},
        {"a picture page takes the folder's .htaccess, which goes first",
         {"trip/trip1.html"},
         {"send .htaccess (31 bytes)", "send trip1.html (17 bytes)"},
         0,
         0,
         0},
        {"pictures go before the pages named first",
         {"trip/trip.html", "trip/trip1.html", "trip/a.jpg"},
         {"folder thumbs/ (made where missing)", "send a.jpg (4 bytes)",
          "send thumbs/a.jpg.jpg (5 bytes)", "send .htaccess (31 bytes)",
          "send trip1.html (17 bytes)", "send trip.html (67 bytes)"},
         0,
         0,
         0},
        {"a link named is sent as named", {"trip/x.jpg"}, {"send x.jpg (3 bytes)"}, 0, 0, 0},
        {"a missing file is refused, the rest goes",
         {"trip/gone.jpg", "trip/a.jpg"},
         {"send a.jpg (4 bytes)"},
         1,
         0,
         0},
        {"a pipe blocks the run", {"pipe", "trip/a.jpg"}, {"send a.jpg (4 bytes)"}, 0, 1, 0},
        {"a piece of a run named is left out", {"trip/thumbs/.ardok-4242-1.tmp"}, {}, 0, 0, 1},
        {"the program's own record named is left out", {"trip/.ardok-published"}, {}, 0, 0, 1},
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

} // namespace
} // namespace ardok
