// One plan published through every kind of connection to a real server on
// loopback: pyftpdlib (FTP), vsftpd (FTP over TLS with session reuse demanded)
// and OpenSSH's sshd (SFTP); the tree arrives byte for byte.
#include "Publisher.h"
#include "Connection.h"
#include "ConnectionWait.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "PublishPlan.h"
#include "PublishTestServers.h"
#include "QtPrinters.h"
#include "SshTestServer.h"
#include "TestCertificates.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace ardok {
namespace {

using test::FilesBelow;
using test::FtpTestServer;
using test::PublishServer;
using test::ReadFile;
using test::SshTestServer;
using test::TestCertificates;
using test::WriteFile;

// Keeps what the Publisher tells, one line each.
class RecordingReporter : public PublishReporter {
public:
    QStringList Lines;
    bool AcceptPeer(const PeerIdentity& peer) override {
        Lines << "asked " + peer.Fingerprint;
        return true;
    }
    void LeftOut(const PlanNote& note) override { Lines << "left out " + note.Shown; }
    void FolderFailed(const PublishStep& step, const FtpResult&) override {
        Lines << "folder failed " + step.Shown;
    }
    void SendDone(const PublishStep& step, const FtpResult& result) override {
        Lines << (result.Ok ? "sent " : "failed ") + step.Shown;
    }
    void NotSent(const PublishStep& step) override { Lines << "not sent " + step.Shown; }
};

// Every file below root with what it holds, by path.
class PublisherTest : public ::testing::TestWithParam<PublishServer> {
protected:
    void SetUp() override {
        if (GetParam() != PublishServer::Pyftpdlib && geteuid() != 0)
            GTEST_SKIP() << "vsftpd and sshd run as a test user of their own only as root";
        ASSERT_TRUE(local_.isValid());
        QRandomGenerator random(3);
        QByteArray picture(2 * 1024 * 1024 + 5, Qt::Uninitialized);
        for (char& c : picture)
            c = static_cast<char>(random.bounded(256));
        WriteFile(local_.filePath("trip/trip.html"),
                  "<A HREF=\"trip1.html\"><IMG SRC=\"thumbs/a.jpg.jpg\"");
        WriteFile(local_.filePath("trip/trip1.html"), "<IMG SRC=\"a.jpg\">");
        WriteFile(local_.filePath("trip/a.jpg"), picture);
        WriteFile(local_.filePath("trip/empty.gif"), "");
        WriteFile(local_.filePath("trip/thumbs/a.jpg.jpg"), "thumb");
        WriteFile(local_.filePath("trip/thumbs/.ardok-4242-1.tmp"), "half");
        WriteFile(local_.filePath("trip/more/deeper/c.jpg"), "c");
    }

    // Starts the server; the connection's options point at it.
    void StartServer() {
        options_.User = "webuser";
        options_.Password = "pw";
        switch (GetParam()) {
        case PublishServer::Pyftpdlib:
            ftp_ = std::make_unique<FtpTestServer>("local_ftp_server.py",
                                                   QStringList{root_.path(), "webuser", "pw"});
            options_.Protocol = PublishProtocol::Ftp;
            options_.HostField = ftp_->HostField();
            serverRoot_ = root_.path();
            break;
        case PublishServer::Vsftpd: {
            pair_ = certificates_.SelfSigned("vsftpd");
            ftp_ = std::make_unique<FtpTestServer>(
                "isolated_server.py", QStringList{"vsftpd", work_.path(), root_.path(), "webuser",
                                                  "pw", pair_.Cert, pair_.Key, "reuse"});
            options_.Protocol = PublishProtocol::FtpTlsRequired;
            options_.HostField = ftp_->HostField();
            options_.CertificatesFile = work_.filePath("ftps-certificates");
            options_.Passive = true;
            serverRoot_ = root_.path();
            break;
        }
        case PublishServer::Sshd:
            ASSERT_TRUE(ssh_.Start());
            options_.Protocol = PublishProtocol::Sftp;
            options_.HostField = ssh_.HostField();
            options_.Password = SshTestServer::kPassword;
            options_.KnownHostsFile = work_.filePath("known_hosts");
            options_.SshConfigFile = work_.filePath("no-config");
            serverRoot_ = ssh_.Root();
            break;
        }
        if (ftp_)
            ASSERT_NE(ftp_->Port(), 0);
    }

    PublishSummary Publish(Publisher& publisher, const PublishPlan& plan) {
        QEventLoop loop;
        PublishSummary summary;
        publisher.Run(plan, [&](const PublishSummary& s) {
            summary = s;
            loop.quit();
        });
        if (publisher.IsRunning())
            loop.exec();
        return summary;
    }
    FtpResult LogIn(Publisher& publisher) {
        QEventLoop loop;
        FtpResult result;
        bool done = false;
        publisher.LogIn([&](const FtpResult& r) {
            result = r;
            done = true;
            loop.quit();
        });
        if (!done)
            loop.exec();
        return result;
    }

    QTemporaryDir local_, root_, work_;
    TestCertificates certificates_;
    TestCertificates::Pair pair_;
    SshTestServer ssh_;
    std::unique_ptr<FtpTestServer> ftp_;
    ConnectionOptions options_;
    QString serverRoot_;
};

TEST_P(PublisherTest, AGalleryTreeArrivesByteForByte) {
    StartServer();
    const auto connection = MakeConnection(options_.Protocol);
    connection->SetOptions(options_);
    RecordingReporter reporter;
    Publisher publisher(*connection, reporter);

    // An unknown certificate or host key is asked about once, then remembered.
    const FtpResult in = LogIn(publisher);
    ASSERT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_EQ(reporter.Lines.size(), GetParam() == PublishServer::Pyftpdlib ? 0 : 1)
        << reporter.Lines.join('|').toStdString();
    EXPECT_EQ(connection->Encryption().isEmpty(), GetParam() == PublishServer::Pyftpdlib);
    reporter.Lines.clear();

    const PublishPlan plan = PlanUpload({local_.filePath("trip")}, "www/site");
    const PublishSummary summary = Publish(publisher, plan);
    EXPECT_EQ(summary.Failed, 0) << reporter.Lines.join('|').toStdString();
    EXPECT_EQ(summary.Sent, 6);
    EXPECT_FALSE(summary.Lost);
    auto expected = FilesBelow(local_.path());
    expected.erase("trip/thumbs/.ardok-4242-1.tmp");
    EXPECT_EQ(FilesBelow(serverRoot_ + "/www/site"), expected);

    // The session is back where it started: the same plan again finds its
    // folders there and replaces the files.
    EXPECT_EQ(Publish(publisher, plan).Failed, 0) << reporter.Lines.join('|').toStdString();
    EXPECT_TRUE(WaitFor(*connection, [&] { return connection->LogOut(); }).Ok);

    // Logged out: every file fails, nothing hangs.
    const PublishSummary offline = Publish(publisher, PlanUpload({local_.filePath("trip/a.jpg")}));
    EXPECT_EQ(offline.Failed, 1);

    // Logged in again, the remembered certificate or key is taken without a question.
    reporter.Lines.clear();
    ASSERT_TRUE(LogIn(publisher).Ok);
    EXPECT_TRUE(reporter.Lines.isEmpty()) << reporter.Lines.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, PublisherTest,
                         ::testing::Values(PublishServer::Pyftpdlib, PublishServer::Vsftpd,
                                           PublishServer::Sshd),
                         test::PublishServerName);

} // namespace
} // namespace ardok
