// The client against a real server: Debian's pyftpdlib on loopback.
#include "FtpClient.h"
#include "FtpEventLog.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "FtpWait.h"
#include "QtPrinters.h"
#include "RemoteListing.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::FtpEventLog;
using test::FtpTestServer;
using test::ReadFile;
using test::WriteFile;

QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A server root of three folders and two files, and a local folder to upload from.
class FtpClientTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid() && local_.isValid());
        QDir root(root_.path());
        for (const char* folder : {"photos", "my photos", "empty"})
            root.mkdir(QString::fromUtf8(folder));
        WriteFile(root.filePath("index.html"), "<html></html>");
        WriteFile(root.filePath("my photos/inside.jpg"), "jpeg");
        WriteFile(root.filePath("b.jpg"), "b");
        server_ = std::make_unique<FtpTestServer>(
            "local_ftp_server.py", QStringList{root_.path(), "tester", "sečret pass"});
        ASSERT_NE(server_->Port(), 0) << "the FTP test server did not start";
        client_.SetHost(server_->HostField());
        client_.SetUser("tester");
        client_.SetPassword("sečret pass");
        client_.SetPassive(GetParam());
    }

    FtpResult Connect() {
        return WaitForFtp(client_, [&] { return client_.Connect(); });
    }
    // The entries of the current remote folder, as the upload window lists them.
    QStringList ListNames() {
        log_.Lines.clear();
        const FtpResult result = WaitForFtp(client_, [&] { return client_.List(); });
        EXPECT_TRUE(result.Ok) << result.Text.toStdString();
        QStringList names;
        for (const QString& line : log_.Lines) {
            if (const auto entry = ParseListingLine(line))
                names << (entry->IsFolder ? "dir " : "file ") + entry->Name;
        }
        names.sort();
        return names;
    }

    QTemporaryDir root_, local_;
    std::unique_ptr<FtpTestServer> server_;
    FtpClient client_;
    FtpEventLog log_{client_};
};

TEST_P(FtpClientTest, LogsInListsAndMovesBetweenFolders) {
    const FtpResult connected = Connect();
    ASSERT_TRUE(connected.Ok) << connected.Text.toStdString();
    EXPECT_TRUE(client_.IsConnected());
    EXPECT_EQ(log_.Events, QStringList{"connected"}); // a dotted address needs no look-up

    EXPECT_EQ(ListNames(), (QStringList{"dir empty", "dir my photos", "dir photos", "file b.jpg",
                                        "file index.html"}));
    EXPECT_EQ(log_.Events.mid(1), (QStringList{"start", "stop", "success 4"}));

    ASSERT_TRUE(WaitForFtp(client_, [&] { return client_.ChangeDir("my photos"); }).Ok);
    EXPECT_EQ(ListNames(), QStringList{"file inside.jpg"});
    ASSERT_TRUE(WaitForFtp(client_, [&] { return client_.ChangeDir(".."); }).Ok);
    EXPECT_EQ(ListNames().size(), 5);

    // Connect while connected does nothing.
    log_.Events.clear();
    EXPECT_TRUE(Connect().Ok);
    EXPECT_TRUE(log_.Events.isEmpty());

    const FtpResult missing = WaitForFtp(client_, [&] { return client_.ChangeDir("nowhere"); });
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Failure, FtpFailure::ServerReply);
    EXPECT_TRUE(missing.Text.startsWith("550")) << missing.Text.toStdString();
    EXPECT_EQ(log_.Events, QStringList{"failure 0"});
    EXPECT_TRUE(client_.IsConnected());

    ASSERT_TRUE(WaitForFtp(client_, [&] { return client_.MakeDir("new folder"); }).Ok);
    EXPECT_TRUE(QDir(root_.filePath("new folder")).exists());

    log_.Events.clear();
    EXPECT_TRUE(WaitForFtp(client_, [&] { return client_.Disconnect(); }).Ok);
    EXPECT_FALSE(client_.IsConnected());
    EXPECT_EQ(log_.Events, QStringList{"disconnected"});
}

TEST_P(FtpClientTest, UploadsByteForByteAndGoesOnAfterAMissingFile) {
    ASSERT_TRUE(Connect().Ok);
    const QByteArray bytes = RandomBytes(3 * 1024 * 1024 + 17);
    WriteFile(local_.filePath("čebela.jpg"), bytes);

    log_.Events.clear();
    const FtpResult missing = WaitForFtp(
        client_, [&] { return client_.Upload(local_.filePath("gone.jpg"), "gone.jpg"); });
    EXPECT_EQ(missing.Failure, FtpFailure::LocalFile);
    EXPECT_TRUE(log_.Events.isEmpty());

    const FtpResult sent = WaitForFtp(
        client_, [&] { return client_.Upload(local_.filePath("čebela.jpg"), "čebela.jpg"); });
    ASSERT_TRUE(sent.Ok) << sent.Text.toStdString();
    EXPECT_EQ(log_.Events, (QStringList{"start", "stop", "success 9"}));
    EXPECT_EQ(log_.LastSent, bytes.size());
    EXPECT_EQ(log_.LastTotal, bytes.size());
    EXPECT_EQ(ReadFile(root_.filePath("čebela.jpg")), bytes); // a UTF-8 name, every byte

    WriteFile(local_.filePath("empty.html"), "");
    const FtpResult empty = WaitForFtp(
        client_, [&] { return client_.Upload(local_.filePath("empty.html"), "empty.html"); });
    ASSERT_TRUE(empty.Ok) << empty.Text.toStdString();
    EXPECT_TRUE(QFile::exists(root_.filePath("empty.html")));
}

TEST_P(FtpClientTest, RefusesWhatCannotBeSentAndWhatIsNotConnected) {
    WriteFile(local_.filePath("a.jpg"), "a");
    const FtpResult offline =
        WaitForFtp(client_, [&] { return client_.Upload(local_.filePath("a.jpg"), "a.jpg"); });
    EXPECT_EQ(offline.Failure, FtpFailure::NotConnected);
    EXPECT_EQ(offline.Text, "Not Connected");
    EXPECT_EQ(WaitForFtp(client_, [&] { return client_.List(); }).Text, "Not Connected");
    EXPECT_TRUE(log_.Events.isEmpty());

    ASSERT_TRUE(Connect().Ok);
    log_.Events.clear();
    for (const QString& name :
         {QString("x\r\nDELE b.jpg"), QString("x\nMKD y"), QString("x") + QChar(0) + "y"}) {
        EXPECT_EQ(WaitForFtp(client_, [&] { return client_.ChangeDir(name); }).Failure,
                  FtpFailure::UnsafeName);
        EXPECT_EQ(WaitForFtp(client_, [&] { return client_.MakeDir(name); }).Failure,
                  FtpFailure::UnsafeName);
        EXPECT_EQ(
            WaitForFtp(client_, [&] { return client_.Upload(local_.filePath("a.jpg"), name); })
                .Failure,
            FtpFailure::UnsafeName);
    }
    EXPECT_TRUE(log_.Events.isEmpty());
    EXPECT_TRUE(QFile::exists(root_.filePath("b.jpg")));

    // Only regular files are read: a pipe would block, a device never end.
    QStringList odd{local_.path()};
#ifndef _WIN32
    test::NamedPipe pipe(local_.filePath("pipe.jpg"));
    ASSERT_TRUE(pipe.Made());
    odd << local_.filePath("pipe.jpg") << QString("/dev/null");
#endif
    for (const QString& path : odd) {
        const FtpResult refused =
            WaitForFtp(client_, [&] { return client_.Upload(path, "x.jpg"); });
        EXPECT_EQ(refused.Failure, FtpFailure::LocalFile) << path.toStdString();
        EXPECT_TRUE(refused.Text.contains(path + ": not a regular file"))
            << refused.Text.toStdString();
    }
    EXPECT_TRUE(log_.Events.isEmpty());
    EXPECT_FALSE(QFile::exists(root_.filePath("x.jpg")));
    EXPECT_EQ(ListNames().size(), 5);
}

TEST_P(FtpClientTest, ReportsAWrongPasswordAndAnUnknownHost) {
    client_.SetPassword("wrong");
    const FtpResult refused = Connect();
    EXPECT_EQ(refused.Failure, FtpFailure::ConnectionFailed);
    EXPECT_EQ(log_.Events, QStringList{"connection failed"});
    EXPECT_TRUE(log_.Detail.startsWith("530 ")) << log_.Detail.toStdString(); // the server's reply
    EXPECT_EQ(refused.Text, log_.Detail);
    EXPECT_FALSE(client_.IsConnected());

    // An unknown name and a malformed field: the name as typed, and why.
    for (const QString& typed : {QString("no-such-host.invalid"), QString("NoSuch.invalid:2121"),
                                 QString("host.invalid:99999")}) {
        log_.Events.clear();
        client_.SetHost(typed);
        const FtpResult unknown = Connect();
        EXPECT_EQ(unknown.Failure, FtpFailure::InvalidHost);
        EXPECT_EQ(log_.Events, QStringList{"invalid host"});
        const QString name = typed.endsWith("99999") ? typed : typed.section(':', 0, 0);
        EXPECT_TRUE(log_.Detail.startsWith('"' + name + "\": ")) << log_.Detail.toStdString();
        EXPECT_GT(log_.Detail.size(), name.size() + 4) << log_.Detail.toStdString();
        EXPECT_TRUE(unknown.Text.contains(log_.Detail)) << unknown.Text.toStdString();
    }

    // A name that resolves: its first address (::1) refuses, the next one answers.
    log_.Events.clear();
    client_.SetHost(QStringLiteral("localhost:%1").arg(server_->Port()));
    client_.SetPassword("sečret pass");
    ASSERT_TRUE(Connect().Ok);
    EXPECT_EQ(log_.Events, (QStringList{"resolved", "connected"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpClientTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

} // namespace
} // namespace ardok
