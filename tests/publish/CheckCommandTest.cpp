// "ardok-folimar check" against a gallery made by the create command and served
// on loopback.
#include "CheckCommand.h"

#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "HtaccessCharset.h"
#include "HttpTestServer.h"
#include "PublishedGallery.h"
#include "UploadCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

using test::FtpTestServer;
using test::HttpTestServer;
using test::PublishedGallery;
using test::ReadFile;
using test::WriteFile;

struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};

Outcome RunCheck(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    std::ostringstream out, err;
    Outcome outcome;
    outcome.Code = RunCheckCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gallery_.Made()); }
    std::string Index(const HttpTestServer& server) const {
        return gallery_.Index(server.Address("/")).toString(QUrl::FullyEncoded).toStdString();
    }
    PublishedGallery gallery_;
};

TEST_F(CheckCommandTest, ASoundGalleryExitsWithZero) {
    HttpTestServer server(gallery_.WebRoot());
    ASSERT_NE(server.Port(), 0);
    const Outcome outcome = RunCheck({Index(server), "--folder", gallery_.Folder().toStdString()});
    EXPECT_EQ(outcome.Code, 0) << outcome.Out << outcome.Err;
    EXPECT_EQ(outcome.Out, "Files checked: " + std::to_string(gallery_.Files().size()) +
                               ", problems found: 0.\n");
}

TEST_F(CheckCommandTest, ListsEachProblemWithItsRemedyAndExitsWithOne) {
    QFile::remove(gallery_.Served("lanterns.jpg"));
    HttpTestServer server(gallery_.WebRoot(), {"--page-charset", "utf-8"});
    ASSERT_NE(server.Port(), 0);
    const std::string folder = gallery_.Folder().toStdString();
    const Outcome outcome = RunCheck({"--folder", folder, Index(server)});
    EXPECT_EQ(outcome.Code, 1) << outcome.Err;
    const std::string base = server.Address("/trip/").toString().toStdString();
    EXPECT_TRUE(Has(outcome.Out, base + "lanterns.jpg: missing: HTTP 404")) << outcome.Out;
    EXPECT_TRUE(Has(outcome.Out, "(linked from trip #1 & more")) << outcome.Out;
    EXPECT_TRUE(Has(outcome.Out, "the server labels it charset=utf-8, but the page is written in "
                                 "windows-1250"))
        << outcome.Out;
    EXPECT_TRUE(Has(outcome.Out, "Upload the missing files again")) << outcome.Out;
    EXPECT_TRUE(Has(outcome.Out, "with the line \"AddDefaultCharset windows-1250\""))
        << outcome.Out;
    EXPECT_FALSE(QFile::exists(gallery_.Folder() + "/.htaccess")) << "written unasked";

    // On request the line goes into the gallery folder, for the next upload.
    const Outcome fixing =
        RunCheck({Index(server), "--folder", folder, "--write-htaccess", "--language", "sl"});
    EXPECT_EQ(fixing.Code, 1);
    EXPECT_EQ(ReadFile(gallery_.Folder() + "/.htaccess"), "AddDefaultCharset windows-1250\n");
    EXPECT_TRUE(Has(fixing.Out, "manjka: HTTP 404")) << fixing.Out;
    EXPECT_TRUE(Has(fixing.Out, "zdaj vsebuje vrstico: AddDefaultCharset windows-1250"))
        << fixing.Out;
}

TEST_F(CheckCommandTest, AnHtaccessThatCannotBeWrittenIsAFailure) {
    HttpTestServer server(gallery_.WebRoot(), {"--page-charset", "utf-8"});
    ASSERT_NE(server.Port(), 0);
    QDir(gallery_.Folder()).mkdir(".htaccess"); // a folder where the file should be
    const Outcome outcome =
        RunCheck({Index(server), "--folder", gallery_.Folder().toStdString(), "--write-htaccess"});
    EXPECT_EQ(outcome.Code, 1);
    EXPECT_TRUE(Has(outcome.Err, "cannot write")) << outcome.Err;
}

// Published by the upload command to an FTP server whose folder is also served
// over HTTP: the check agrees, and the .htaccess went along although hidden.
TEST_F(CheckCommandTest, AGalleryUploadedAsAFolderChecksCleanWithItsHtaccess) {
    ASSERT_TRUE(WriteHtaccessCharset(gallery_.Folder(), "windows-1250").Ok);
    FtpTestServer ftp("local_ftp_server.py", {gallery_.WebRoot(), "web", "pw"});
    ASSERT_NE(ftp.Port(), 0);
    setenv("ARDOK_FOLIMAR_PASSWORD", "pw", 1);
    std::vector<std::string> words = {
        "--host",    ftp.HostField().toStdString(),  "--user", "web", "--passive", "--cwd",
        "published", gallery_.Folder().toStdString()};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    std::ostringstream out, err;
    ASSERT_EQ(RunUploadCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0)
        << err.str();
    unsetenv("ARDOK_FOLIMAR_PASSWORD");

    const QString folderName = QFileInfo(gallery_.Folder()).fileName();
    const QString served = gallery_.WebRoot() + "/published/" + folderName;
    EXPECT_EQ(ReadFile(served + "/.htaccess"), "AddDefaultCharset windows-1250\n");
    HttpTestServer http(gallery_.WebRoot());
    ASSERT_NE(http.Port(), 0);
    const QUrl index = PublishedGallery::IndexIn(
        http.Address("/published/" + QUrl::toPercentEncoding(folderName) + "/"));
    const Outcome outcome = RunCheck({index.toString(QUrl::FullyEncoded).toStdString(), "--folder",
                                      gallery_.Folder().toStdString()});
    EXPECT_EQ(outcome.Code, 0) << outcome.Out << outcome.Err;

    // A picture lost on the server is the one line.
    QFile::remove(served + "/tiles.gif");
    const Outcome broken = RunCheck({index.toString(QUrl::FullyEncoded).toStdString()});
    EXPECT_EQ(broken.Code, 1);
    EXPECT_TRUE(Has(broken.Out, "/tiles.gif: missing: HTTP 404")) << broken.Out;
}

TEST(CheckCommandUsageTest, WrongWordsExitWithTwoAndHelpWithZero) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("file.txt").toStdString();
    WriteFile(QString::fromStdString(file), "not a folder");
    const std::string url = "http://127.0.0.1:9/trip/trip.html";
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {url, "http://127.0.0.1:9/other.html"},
        {"ftp://example.org/trip.html"},
        {"trip.html"},
        {"http://"},
        {url, "--folder"},
        {url, "--folder", file},
        {url, "--folder", folder.filePath("missing").toStdString()},
        {url, "--write-htaccess"},
        {url, "--language", "fr"},
        {url, "--frobnicate"},
    };
    for (const auto& words : wrong) {
        const Outcome outcome = RunCheck(words);
        EXPECT_EQ(outcome.Code, 2) << (words.empty() ? "(none)" : words.back());
        EXPECT_TRUE(Has(outcome.Err, "Try 'ardok-folimar check --help'")) << outcome.Err;
        EXPECT_TRUE(outcome.Out.empty());
    }
    const Outcome help = RunCheck({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_TRUE(Has(help.Out, "Usage: ardok-folimar check URL [--folder FOLDER]")) << help.Out;
}

} // namespace
} // namespace ardok
