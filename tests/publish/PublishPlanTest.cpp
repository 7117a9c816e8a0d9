// The plan of an upload, made from a local tree without any server.
#include "PublishPlan.h"
#include "FtpTestFiles.h"
#include "ModernFixtures.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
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

// Folders first, the .htaccess, then every other file but the pages, the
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
         {"folder thumbs/ (made where missing)", "send .htaccess (31 bytes)",
          "send thumbs/a.jpg.jpg (5 bytes)", "send trip.html (67 bytes)"},
         0,
         0,
         0},
        {"the thumbs folder named too goes once",
         {"trip/trip.html", "trip/thumbs"},
         {"folder thumbs/ (made where missing)", "send .htaccess (31 bytes)",
          "send thumbs/a.jpg.jpg (5 bytes)", "send trip.html (67 bytes)"},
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
         {"folder thumbs/ (made where missing)", "send .htaccess (31 bytes)",
          "send a.jpg (4 bytes)", "send thumbs/a.jpg.jpg (5 bytes)",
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


// What a publish of a small gallery sends, removes and keeps, from what the
// server's listing and record say; no server needed.
class PublishRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        WriteFile(dir_.filePath("g/a.jpg"), "picture");
        WriteFile(dir_.filePath("g/g1.html"), "<IMG SRC=\"a.jpg\">");
        WriteFile(dir_.filePath("g/g.html"), "<A HREF=\"g1.html\">");
        local_ = ReadLocalGallery(dir_.filePath("g"));
        ASSERT_EQ(local_.Files.size(), 3);
        for (const LocalGalleryFile& file : local_.Files)
            files_[file.Record] = file;
    }
    // The server holds the file with size and time (seconds after the local one).
    RemoteItem Item(const QString& name, qint64 size, int later, bool exact = true) const {
        RemoteItem item;
        item.Name = name;
        item.Size = size;
        if (later != kNoTime)
            item.Modified = QDateTime::fromMSecsSinceEpoch(files_.at("a.jpg").Modified / 1000000)
                                .addSecs(later);
        item.ExactTime = exact;
        return item;
    }
    PublishedFile Entry(const QString& path, const QByteArray& digest = "d") const {
        const LocalGalleryFile& file = files_.at(path);
        return {path, file.Size, file.Modified, digest};
    }
    // One line a send and a removal: "a.jpg", "a.jpg hidden", "remove old.jpg".
    static QStringList Sends(const PublishPlan& plan) {
        QStringList lines;
        for (const PublishStep& step : plan.Steps)
            if (step.Type == PublishStep::Kind::Send)
                lines << step.Name + (step.Temporary.isEmpty() ? "" : " hidden") +
                             (step.ResumeFrom > 0 ? QString(" from %1").arg(step.ResumeFrom) : "") +
                             (step.WithoutLocation ? " without location" : "");
            else if (step.Type == PublishStep::Kind::Remove)
                lines << "remove " + step.Name + (step.Orphan ? "" : " piece");
        return lines;
    }
    static constexpr int kNoTime = 1 << 30;

    QTemporaryDir dir_;
    LocalGallery local_;
    std::map<QString, LocalGalleryFile> files_;
};

TEST_F(PublishRulesTest, TheRecordDecidesWhereTheServerAgreesElseTheListing) {
    const qint64 picture = files_.at("a.jpg").Size;
    const qint64 page = files_.at("g1.html").Size;
    const qint64 index = files_.at("g.html").Size;
    struct Case {
        const char* name;
        QList<RemoteItem> server;
        QList<PublishedFile> record; // none: no record
        QMap<QString, QByteArray> digests;
        QStringList sends;
    };
    const QString a = files_.at("a.jpg").Path;
    const Case cases[] = {
        {"nothing there: pictures, then pages, the index last; pages hidden", {}, {}, {},
         {"a.jpg", "g1.html hidden", "g.html hidden"}},
        {"no record: same size and not older is in place",
         {Item("a.jpg", picture, 0), Item("g1.html", page, 60), Item("g.html", index, 60)}, {}, {},
         {}},
        {"no record: older, another size or no time is sent, replacing files hidden",
         {Item("a.jpg", picture, -60), Item("g1.html", page + 1, 60), Item("g.html", index, kNoTime)},
         {}, {}, {"a.jpg hidden", "g1.html hidden", "g.html hidden"}},
        {"the record says unchanged though the server's time is older",
         {Item("a.jpg", picture, -600), Item("g1.html", page, -600), Item("g.html", index, -600),
          Item(".ardok-published", 10, 0)},
         {Entry("a.jpg"), Entry("g1.html"), Entry("g.html")}, {}, {}},
        {"a file written again with the same bytes is in place, other bytes are sent",
         {Item("a.jpg", picture, -600), Item("g1.html", page, -600), Item("g.html", index, -600),
          Item(".ardok-published", 10, 0)},
         {{"a.jpg", picture, 1, "d"}, {"g1.html", page, 1, "x"}, Entry("g.html")},
         {{a, "d"}, {files_.at("g1.html").Path, "y"}}, {"g1.html hidden"}},
        {"a server that disagrees with the record: the listing decides",
         {Item("a.jpg", picture + 5, 0), Item("g1.html", page, -600), Item("g.html", index, 0),
          Item(".ardok-published", 10, -1200)},
         {Entry("a.jpg"), Entry("g1.html"), Entry("g.html")}, {}, {"a.jpg hidden", "g1.html hidden"}},
        {"orphans of the record go as removals, files it never named stay, stale pieces go",
         {Item("a.jpg", picture, 0), Item("g1.html", page, 0), Item("g.html", index, 0),
          Item("old.jpg", 3, 0), Item("own.txt", 3, 0), Item(".ardok-0123456789abcdef.part", 3, 0),
          Item(".ardok-published", 10, 0)},
         {Entry("a.jpg"), Entry("g1.html"), Entry("g.html"), {"old.jpg", 3, 1, "o"}}, {},
         {"remove old.jpg", "remove .ardok-0123456789abcdef.part piece"}},
        {"a piece of this very file goes on from its size",
         {Item(TemporaryName("g1.html", page, files_.at("g1.html").Modified), 4, 0)}, {}, {},
         {"a.jpg", "g1.html hidden from 4", "g.html hidden"}},
    };
    for (const Case& c : cases) {
        ServerGallery server;
        server.Exists = true;
        for (const RemoteItem& item : c.server) {
            server.Files.insert(item.Name, item);
            if (item.Name == kPublishRecordName)
                server.RecordTime = item.Modified;
        }
        if (!c.record.isEmpty()) {
            PublishRecord record;
            for (const PublishedFile& file : c.record)
                record.Files.insert(file.Path, file);
            server.Record = record;
        }
        const PublishPlan plan = PlanPublish(local_, "www", server, c.digests);
        EXPECT_EQ(Sends(plan), c.sends) << c.name;
        EXPECT_EQ(plan.UpToDate, 3 - plan.FileCount()) << c.name;
    }

    // A listing's rough time a few hours ahead may be the server's time zone:
    // the exact time is asked for; a day ahead is newer in any zone.
    ServerGallery rough;
    rough.Files.insert("a.jpg", Item("a.jpg", picture, 3600, false));
    rough.Files.insert("g.html", Item("g.html", index, 24 * 3600, false));
    EXPECT_EQ(FilesToStat(local_, rough), QStringList{"a.jpg"});
}

// An original that holds the place it was taken: a copy without it, once on
// the server, stays there while the original is as the record says, whatever
// this publish is asked; the original itself goes again as such a copy when
// asked; left out, it is an orphan only where an earlier publish sent it.
TEST_F(PublishRulesTest, ALocatedOriginalFollowsTheChoiceAndTheRecordOfItsCopy) {
    local_.Located.insert("a.jpg");
    const qint64 picture = files_.at("a.jpg").Size;
    const qint64 copy = picture - 2;
    const RemoteItem page = Item("g1.html", files_.at("g1.html").Size, 0);
    const RemoteItem index = Item("g.html", files_.at("g.html").Size, 0);
    const RemoteItem record = Item(".ardok-published", 10, 60);
    PublishedFile asCopy = Entry("a.jpg");
    asCopy.CopySize = copy;
    PublishedFile changedCopy = asCopy;
    changedCopy.Modified = 1;
    changedCopy.Sha256 = "of the bytes before";
    const QList<PublishedFile> pages = {Entry("g1.html"), Entry("g.html")};
    struct Case {
        const char* name;
        qint64 onServer; // a.jpg's size there; -1: not there
        std::optional<PublishedFile> entry;
        bool strip;
        bool leaveOut;
        QStringList sends;
        int located; // sends that would hand the place out
    };
    const Case cases[] = {
        {"new, as it is: told of", -1, {}, false, false, {"a.jpg"}, 1},
        {"new, stripped", -1, {}, true, false, {"a.jpg without location"}, 0},
        {"there as it is, asked again as it is: stays", picture, Entry("a.jpg"), false, false, {}, 0},
        {"there as it is, now stripped: goes again", picture, Entry("a.jpg"), true, false,
         {"a.jpg hidden without location"}, 0},
        {"its copy there, stripped again: stays", copy, asCopy, true, false, {}, 0},
        {"its copy there, not stripped this time: stays", copy, asCopy, false, false, {}, 0},
        {"its copy there, the original changed: goes again", copy, changedCopy, true, false,
         {"a.jpg hidden without location"}, 0},
        {"its copy there, the original changed, not stripped: goes as it is", copy, changedCopy,
         false, false, {"a.jpg hidden"}, 1},
        {"the server's file is not the copy recorded: only the record could tell a copy", picture,
         asCopy, true, false, {"a.jpg hidden without location"}, 0},
        {"not in the record, same size: only a plain publish takes it as in place", picture, {}, false,
         false, {}, 0},
        {"not in the record, stripped: sent", picture, {}, true, false, {"a.jpg hidden without location"},
         0},
        {"left out, sent by an earlier publish: an orphan", picture, Entry("a.jpg"), false, true,
         {"remove a.jpg"}, 0},
        {"left out, never sent by a publish: stays", picture, {}, false, true, {}, 0},
        {"left out, not there: nothing", -1, {}, false, true, {}, 0},
    };
    for (const Case& c : cases) {
        ServerGallery server;
        server.Exists = true;
        server.Files.insert(page.Name, page);
        server.Files.insert(index.Name, index);
        if (c.onServer >= 0)
            server.Files.insert("a.jpg", Item("a.jpg", c.onServer, 0));
        PublishRecord kept;
        for (const PublishedFile& file : pages)
            kept.Files.insert(file.Path, file);
        if (c.entry)
            kept.Files.insert(c.entry->Path, *c.entry);
        server.Files.insert(record.Name, record);
        server.RecordTime = record.Modified;
        server.Record = kept;
        LocationChoice choice;
        choice.StripLocation = c.strip;
        if (c.leaveOut)
            choice.LeaveOut.insert("a.jpg");
        const PublishPlan plan =
            PlanPublish(local_, "www", server, {{files_.at("a.jpg").Path, "d"}}, choice);
        EXPECT_EQ(Sends(plan), c.sends) << c.name;
        EXPECT_EQ(plan.Located.size(), c.located) << c.name;
        for (const int i : plan.Located)
            EXPECT_EQ(plan.Steps[i].Name, "a.jpg") << c.name;
        EXPECT_EQ(plan.KeptBack.size(), c.leaveOut ? 1 : 0) << c.name;
        // Kept as it was: the copy's entry still tells the copy.
        if (c.sends.isEmpty() && c.entry)
            EXPECT_EQ(plan.Kept.Files.value("a.jpg"), *c.entry) << c.name;
    }
    // A piece of the copy is never continued with the file itself.
    const LocalGalleryFile& a = files_.at("a.jpg");
    EXPECT_NE(TemporaryName("a.jpg", a.Size, a.Modified, true),
              TemporaryName("a.jpg", a.Size, a.Modified, false));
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
                                 "folder g/ (made where missing)",
                                 "folder g/web/ (made where missing)",
                                 "send g/.htaccess (31 bytes)",
                                 "send g/web/a.jpg.jpg (4 bytes)",
                                 "send g/web/b c.png.jpg (4 bytes)",
                                 "send g/web/phone.heic.jpg (4 bytes)",
                                 "send g/a.jpg (168 bytes)",
                                 "send g/notes.txt (5 bytes)",
                                 "send g/g1.html (50 bytes)",
                                 "send g/g2.html (39 bytes)",
                                 "send g/g3.html (39 bytes)",
                             }));
    EXPECT_EQ(folder.KeptBack,
              (QList<PlanNote>{
                  {"g/b c.png", "its page shows its web copy and does not link it"},
                  {"g/phone.heic", "its page shows its web copy and does not link it"},
              }));
    ASSERT_EQ(folder.Located, QList<int>{6});
    EXPECT_EQ(folder.Steps[6].Shown, "g/a.jpg");

    // Named: the .htaccess and the web folder first, then the pictures, the pages.
    PublishPlan named =
        PlanUpload({Path("g/g1.html"), Path("g/g2.html"), Path("g/a.jpg"), Path("g/phone.heic")});
    EXPECT_EQ(Lines(named), (QStringList{
                                "folder web/ (made where missing)",
                                "send .htaccess (31 bytes)",
                                "send web/a.jpg.jpg (4 bytes)",
                                "send web/b c.png.jpg (4 bytes)",
                                "send web/phone.heic.jpg (4 bytes)",
                                "send a.jpg (168 bytes)",
                                "send g1.html (50 bytes)",
                                "send g2.html (39 bytes)",
                            }));
    EXPECT_EQ(named.KeptBack.size(), 1);
    ASSERT_EQ(named.Located, QList<int>{5});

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
         {"folder trip/ (made where missing)", "folder trip/big/ (made where missing)",
          "folder trip/thumbs/ (made where missing)", "send trip/.htaccess (31 bytes)",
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

// The record reads back what it wrote, a copy sent without location too; a
// line whose copy field makes no sense is left out, the rest still read.
TEST(PublishRecordTest, ReadsBackWhatItWroteAndDropsNonsense) {
    PublishRecord record;
    record.Files.insert("a b.jpg", {"a b.jpg", 12, 34, QByteArray(32, 'x'), 10});
    record.Files.insert("thumbs/t.jpg", {"thumbs/t.jpg", 5, 6, QByteArray(), -1});
    const QByteArray text = RecordText(record);
    EXPECT_TRUE(text.contains("\twithout-location=10\n")) << text.toStdString();
    EXPECT_EQ(ReadRecord(text), record);

    const QByteArray bad[] = {"without-location=", "without-location=-3", "without-location=x",
                              "copy=10"};
    for (const QByteArray& field : bad) {
        const std::optional<PublishRecord> read =
            ReadRecord(text + "1\t2\t-\tc.jpg\t" + field + "\n");
        ASSERT_TRUE(read) << field.toStdString();
        EXPECT_EQ(*read, record) << field.toStdString();
    }
}

} // namespace
} // namespace ardok
