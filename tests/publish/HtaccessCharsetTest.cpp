#include "HtaccessCharset.h"

#include "FtpTestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::ReadFile;
using test::WriteFile;

TEST(HtaccessCharsetTest, PutsTheLineInAndKeepsEveryOtherLine) {
    const struct {
        const char* Name;
        QByteArray Before; // "<none>": no file
        const char* Charset;
        QByteArray After;
    } cases[] = {
        {"no file yet", "<none>", "windows-1250", "AddDefaultCharset windows-1250\n"},
        {"other lines", "Options -Indexes\n", "windows-1250",
         "Options -Indexes\nAddDefaultCharset windows-1250\n"},
        {"no last line end", "Options -Indexes", "UTF-8",
         "Options -Indexes\nAddDefaultCharset UTF-8\n"},
        {"a line to replace and one to drop, CR LF kept",
         "Options -Indexes\r\n  AddDefaultCharset UTF-8\r\nRewriteEngine On\r\n"
         "adddefaultcharset Off\r\n",
         "windows-1250",
         "Options -Indexes\r\nAddDefaultCharset windows-1250\r\nRewriteEngine On\r\n"},
        {"a longer directive's name is another directive", "AddDefaultCharsetX on\n",
         "windows-1250", "AddDefaultCharsetX on\nAddDefaultCharset windows-1250\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(".htaccess");
        if (c.Before != "<none>")
            WriteFile(path, c.Before);
        const HtaccessWritten written = WriteHtaccessCharset(folder.path(), c.Charset);
        EXPECT_TRUE(written.Ok) << c.Name << ": " << written.Error.toStdString();
        EXPECT_EQ(written.Path, path);
        EXPECT_EQ(ReadFile(path), c.After) << c.Name;
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{".htaccess"})
            << c.Name << ": a temporary file left behind";
    }
}

TEST(HtaccessCharsetTest, RefusesWhatIsNoCharsetNameAndWhatIsNoFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* charset :
         {"", "UTF-8\nRewriteRule ^ http://elsewhere/", "utf 8", "\"UTF-8\""}) {
        const HtaccessWritten written = WriteHtaccessCharset(folder.path(), charset);
        EXPECT_FALSE(written.Ok) << charset;
        EXPECT_FALSE(written.Error.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(".htaccess")));

    QDir(folder.path()).mkdir(".htaccess");
    EXPECT_FALSE(WriteHtaccessCharset(folder.path(), "windows-1250").Ok);
    EXPECT_TRUE(QFileInfo(folder.filePath(".htaccess")).isDir());
    EXPECT_FALSE(WriteHtaccessCharset(folder.filePath("missing"), "windows-1250").Ok);
}

TEST(HtaccessCharsetTest, AnUploadOfPagesTakesTheirFoldersHtaccessAlong) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* file : {"trip/trip.html", "trip/trip1.HTM", "trip/a.jpg", "trip/.htaccess",
                             "plain/plain.html", "pictures/.htaccess", "pictures/b.jpg"})
        WriteFile(root.filePath(file), "x");
    const QString htaccess = root.filePath("trip/.htaccess");
    EXPECT_EQ(
        HtaccessFilesToSend({root.filePath("trip/trip.html"), root.filePath("trip/trip1.HTM"),
                             root.filePath("plain/plain.html"), root.filePath("pictures/b.jpg")}),
        QStringList{htaccess});
    EXPECT_TRUE(HtaccessFilesToSend({root.filePath("trip/trip.html"), htaccess}).isEmpty());
    EXPECT_TRUE(HtaccessFilesToSend({root.filePath("trip/a.jpg")}).isEmpty());
}

} // namespace
} // namespace ardok
