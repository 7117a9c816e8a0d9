// Which index page the upload window checks, from the address kept for the
// gallery's folder, the last gallery and the folder the window shows.
#include "GalleryToCheck.h"

#include "FtpTestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::WriteFile;

void Touch(const QString& path, int secondsAgo) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                     QFileDevice::FileModificationTime);
}

TEST(GalleryToCheckTest, TheIndexComesFromTheLastGalleryElseTheNewestInTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString last = dir.filePath("made/trip #1.html");
    const QString shown = dir.filePath("shown");
    for (const char* file : {"made/trip #1.html", "made/trip #11.html", "shown/old.html",
                             "shown/old1.html", "shown/new.html", "shown/new01.html",
                             "shown/notes.html", "shown/page.html", "empty/a.jpg"})
        WriteFile(dir.filePath(file), "x");
    Touch(dir.filePath("shown/old.html"), 60);
    Touch(dir.filePath("shown/notes.html"), 0); // newest, but no gallery's index

    const struct {
        const char* typed;
        QString lastGallery;
        QString localFolder;
        const char* index;  // empty: nothing to check
        QString comparedIn; // the local folder sizes are compared with
    } cases[] = {
        {"https://example.org/trips/", last, shown, "https://example.org/trips/trip%20%231.html",
         dir.filePath("made")},
        {"example.org/trips", last, shown, "http://example.org/trips/trip%20%231.html",
         dir.filePath("made")},
        {"https://example.org/trips/?x=1#top", "", shown, "https://example.org/trips/new.html",
         shown},
        {"https://example.org/trips/", "", dir.filePath("empty"), "https://example.org/trips/",
         dir.filePath("empty")},
        // An index page's own address: compared where a page of its name is.
        {"https://example.org/trips/page.html", last, shown, "https://example.org/trips/page.html",
         shown},
        {"https://example.org/trips/TRIP.HTM", last, shown, "https://example.org/trips/TRIP.HTM",
         ""},
        {"", last, shown, "", ""},
        {"ftp://example.org/trips/", last, shown, "", ""},
        {"https:///trips/", last, shown, "", ""},
    };
    for (const auto& c : cases) {
        const GalleryToCheck gallery = FindGalleryToCheck(c.typed, c.lastGallery, c.localFolder);
        EXPECT_EQ(gallery.IndexPage.toString(QUrl::FullyEncoded).toStdString(), c.index) << c.typed;
        if (*c.index)
            EXPECT_EQ(gallery.LocalFolder.toStdString(), c.comparedIn.toStdString()) << c.typed;
        EXPECT_EQ(IsCheckableAddress(c.typed), *c.index != '\0') << c.typed;
    }
}

} // namespace
} // namespace ardok
