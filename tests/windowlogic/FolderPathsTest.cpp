#include "FolderPaths.h"

#include "QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace ardok {
namespace {

TEST(FolderPathsTest, AFolderIsInsideItsRootAndTheFoldersAboveIt) {
    struct Case {
        const char* Folder;
        const char* Root;
        bool Inside;
    };
    const Case cases[] = {
        {"/home/ana/trip", "/home/ana", true},
        {"/home/ana", "/home/ana", true},
        {"/home/anabel", "/home/ana", false}, // a longer name is no folder below
        {"/home", "/home/ana", false},
        {"/home/ana", "/", true},
        {"/", "/", true},
        {"C:/Pictures", "C:/", true}, // a drive's root ends in its separator
        {"D:/Pictures", "C:/", false},
        {"/media/stick/dcim", "/media/stick", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInside(c.Folder, c.Root), c.Inside) << c.Folder << " in " << c.Root;
}

TEST(FolderPathsTest, ATypedFolderIsReadAgainstTheShownFolderAndHome) {
    struct Case {
        const char* Typed;
        QString Expected;
    };
    const Case cases[] = {
        {"/srv/pictures", "/srv/pictures"},
        {"  /srv/pictures/  ", "/srv/pictures"},
        {"trip", "/data/photos/trip"},
        {"../music", "/data/music"},
        {"./trip/../2026", "/data/photos/2026"},
        {"~", "/home/ana"},
        {"~/Pictures", "/home/ana/Pictures"},
        {"~ana", "/data/photos/~ana"}, // another user's home is not guessed
        {"a~/b", "/data/photos/a~/b"},
        {"", ""},
        {"   ", ""},
    };
    // On Windows the folders are on a drive, and a path from the root is on the
    // shown folder's drive.
#ifdef _WIN32
    const QString drive = "C:";
#else
    const QString drive;
#endif
    for (const Case& c : cases)
        EXPECT_EQ(TypedFolder(c.Typed, drive + "/data/photos", drive + "/home/ana"),
                  c.Expected.isEmpty() ? QString() : drive + c.Expected)
            << c.Typed;
}

TEST(FolderPathsTest, TheVolumeOfAFolderIsTheLongestRootThatHoldsIt) {
    const QStringList roots{"/", "/media/stick", "/media/stick2", "/home"};
    struct Case {
        const char* Folder;
        int Volume;
    };
    const Case cases[] = {
        {"/media/stick/dcim", 1}, {"/media/stick2", 2}, {"/media/stickers", 0},
        {"/home/ana", 3},         {"/etc", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeOfFolder(c.Folder, roots), c.Volume) << c.Folder;
    // Without the root among them, a folder on none of them shows the first.
    EXPECT_EQ(VolumeOfFolder("/etc", {"/media/stick", "/home"}), 0);
    EXPECT_EQ(VolumeOfFolder("/etc", {}), -1);
}

TEST(FolderPathsTest, ChoosingAVolumeGoesBackWhereTheUserLastWasOnIt) {
    LastFolderOfVolume last;
    EXPECT_EQ(last.Back("/media/stick", "/home/ana"), "");
    last.Remember("/media/stick", "/media/stick/dcim");
    last.Remember("/", "/home/ana");
    last.Remember("/media/stick", "/media/stick/dcim/100");
    EXPECT_EQ(last.Back("/media/stick", "/home/ana"), "/media/stick/dcim/100");
    EXPECT_EQ(last.Back("/", "/media/stick/dcim/100"), "/home/ana");
    // Already there: the volume's root is gone to instead.
    EXPECT_EQ(last.Back("/", "/home/ana"), "");
}

TEST(FolderPathsTest, TheFoldersAboveAFolderReachTheRoot) {
    EXPECT_EQ(FolderAndAbove("/home/ana/trip"),
              (QStringList{"/home/ana/trip", "/home/ana", "/home", QDir::rootPath()}));
    EXPECT_EQ(FolderAndAbove("/"), QStringList{QDir::rootPath()});
}

} // namespace
} // namespace ardok
