// SFTP against OpenSSH's sshd on loopback: logging in by key, by agent and by
// password, host keys unknown, changed and trusted, and the folder commands.
#include "SftpConnection.h"
#include "ConnectionWait.h"
#include "FtpTestFiles.h"
#include "NarrowFileName.h"
#include "QtPrinters.h"
#include "RemoteListing.h"
#include "SshTestServer.h"
#include "TestServerProcess.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace ardok {
namespace {

using test::ReadFile;
using test::RunTestTool;
using test::SshTestServer;
using test::TestServerProcess;
using test::WriteFile;

// Starts a script of the test servers (under Wine on the Linux side) and
// returns the first line it prints.
QByteArray StartScript(TestServerProcess& process, const QStringList& words) {
    if (!process.Start(words, TestServerProcess::Errors::Forwarded))
        return QByteArray();
    QIODevice& lines = process.Lines();
    while (!lines.canReadLine())
        if (!lines.waitForReadyRead(60000))
            return QByteArray();
    return lines.readLine().trimmed();
}

class SftpConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "sshd runs as a test user of its own only as root";
        ASSERT_TRUE(server_.Start()) << "sshd did not start";
        savedHome_ = qgetenv("HOME");
        savedAgent_ = qgetenv("SSH_AUTH_SOCK");
        qputenv("HOME", server_.Home().toUtf8()); // never the real ~/.ssh
        qunsetenv("SSH_AUTH_SOCK");
        options_.Protocol = PublishProtocol::Sftp;
        options_.HostField = server_.HostField();
        options_.User = SshTestServer::kUser;
#ifdef _WIN32
        // The program looks for them in the user's profile, which HOME does not
        // move; a test never writes there.
        options_.KnownHostsFile = server_.KnownHosts();
        options_.SshConfigFile = server_.Home() + "/.ssh/config";
#endif
        WriteFile(server_.KnownHosts(), server_.KnownHostsLine());
        connection_.SetSecretQuestion([this](Connection::Secret secret, const QString& about) {
            asked_ << QStringLiteral("%1 %2").arg(
                secret == Connection::Secret::Password ? "password" : "passphrase", about);
            return answer_;
        });
    }
    void TearDown() override {
        agent_.Stop(TestServerProcess::Ending::InputClosed);
        if (!savedHome_.isNull())
            qputenv("HOME", savedHome_);
        if (!savedAgent_.isNull())
            qputenv("SSH_AUTH_SOCK", savedAgent_);
    }

    FtpResult LogIn() {
        connection_.SetOptions(options_);
        return WaitFor(connection_, [&] { return connection_.LogIn(); });
    }
    QStringList Names() {
        QStringList names;
        const auto wired =
            QObject::connect(&connection_, &Connection::Item, [&](const RemoteItem& item) {
                names << (item.IsFolder ? "dir " : "file ") + item.Name;
            });
        EXPECT_TRUE(WaitFor(connection_, [&] { return connection_.List(); }).Ok);
        QObject::disconnect(wired);
        names.sort();
        return names;
    }

    SshTestServer server_;
    SftpConnection connection_;
    ConnectionOptions options_;
    QStringList asked_;
    std::optional<QString> answer_;
    TestServerProcess agent_;
    QByteArray savedHome_, savedAgent_;
    QTemporaryDir local_;
};

// The key where OpenSSH looks for it: found there (on Windows the user's
// profile, which a test does not write to, so there it is named).
void UsualKey(SshTestServer& server, ConnectionOptions& options) {
    server.MakeKey(server.Home() + "/.ssh/id_ed25519", "");
#ifdef _WIN32
    options.IdentityFile = server.Home() + "/.ssh/id_ed25519";
#else
    (void)options;
#endif
}

TEST_F(SftpConnectionTest, ByKeyTheFolderCommandsWork) {
    UsualKey(server_, options_);
    const FtpResult in = LogIn();
    ASSERT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_TRUE(connection_.IsConnected());
    EXPECT_TRUE(connection_.Encryption().startsWith("SSH"))
        << connection_.Encryption().toStdString();
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_EQ(connection_.Peer().Fingerprint, server_.Fingerprint());

    ASSERT_TRUE(WaitFor(connection_, [&] { return connection_.MakeDir("site"); }).Ok);
    EXPECT_FALSE(WaitFor(connection_, [&] { return connection_.MakeDir("site"); }).Ok);
    ASSERT_TRUE(WaitFor(connection_, [&] { return connection_.ChangeDir("site"); }).Ok);
    QByteArray big(3 * 1024 * 1024 + 11, Qt::Uninitialized);
    QRandomGenerator random(5);
    for (char& c : big)
        c = static_cast<char>(random.bounded(256));
    WriteFile(local_.filePath("big.jpg"), big);
    WriteFile(local_.filePath("empty.html"), "");
    qint64 lastSent = -1;
    const auto wired = QObject::connect(&connection_, &Connection::Progress,
                                        [&](qint64 sent, qint64) { lastSent = sent; });
    ASSERT_TRUE(WaitFor(connection_, [&] {
                    return connection_.Send(local_.filePath("big.jpg"), "čebela.jpg");
                }).Ok);
    QObject::disconnect(wired);
    EXPECT_EQ(lastSent, big.size());
    EXPECT_EQ(ReadFile(server_.Root() + "/site/čebela.jpg"), big);
    ASSERT_TRUE(WaitFor(connection_, [&] {
                    return connection_.Send(local_.filePath("empty.html"), "e.html");
                }).Ok);
    EXPECT_EQ(Names(), (QStringList{"file e.html", "file čebela.jpg"}));

    // From an offset on: only the rest is sent.
    WriteFile(local_.filePath("half.jpg"), big.left(1000));
    ASSERT_TRUE(WaitFor(connection_, [&] {
                    return connection_.Send(local_.filePath("half.jpg"), "half.jpg");
                }).Ok);
    ASSERT_TRUE(WaitFor(connection_, [&] {
                    return connection_.Send(local_.filePath("big.jpg"), "half.jpg", 1000);
                }).Ok);
    EXPECT_EQ(ReadFile(server_.Root() + "/site/half.jpg"), big);

    ASSERT_TRUE(WaitFor(connection_, [&] { return connection_.Rename("e.html", "f.html"); }).Ok);
    ASSERT_TRUE(WaitFor(connection_, [&] { return connection_.Remove("half.jpg"); }).Ok);
    EXPECT_EQ(Names(), (QStringList{"file f.html", "file čebela.jpg"}));
    const FtpResult missing =
        WaitFor(connection_, [&] { return connection_.ChangeDir("nowhere"); });
    EXPECT_EQ(missing.Failure, FtpFailure::ServerReply);
    EXPECT_TRUE(missing.Text.contains("nowhere")) << missing.Text.toStdString();
    EXPECT_TRUE(WaitFor(connection_, [&] { return connection_.ChangeDir(".."); }).Ok);
    EXPECT_TRUE(Names().contains("dir site"));
    EXPECT_EQ(WaitFor(connection_, [&] { return connection_.MakeDir("a\nb"); }).Failure,
              FtpFailure::UnsafeName);

    EXPECT_TRUE(WaitFor(connection_, [&] { return connection_.LogOut(); }).Ok);
    EXPECT_FALSE(connection_.IsConnected());
    EXPECT_EQ(WaitFor(connection_, [&] { return connection_.List(); }).Failure,
              FtpFailure::NotConnected);
}

// The agent holds a key that lies nowhere OpenSSH looks; the agent is found
// through the socket SSH_AUTH_SOCK names.
TEST_F(SftpConnectionTest, ByTheAgent) {
    const QString agentKey = local_.filePath("agent_key");
    server_.MakeKey(agentKey, "");
    const QString socket = local_.filePath("agent.sock");
    ASSERT_EQ(StartScript(agent_, {"ssh_agent.py", socket, agentKey}), "READY");
    qputenv("SSH_AUTH_SOCK", socket.toUtf8());
    const FtpResult in = LogIn();
    EXPECT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_TRUE(asked_.isEmpty());
}

TEST_F(SftpConnectionTest, ByAPassphraseAndByPassword) {
    // A key with a passphrase, named as --identity names it.
    const QString locked = local_.filePath("locked_key");
    server_.MakeKey(locked, "open sesame");
    options_.IdentityFile = locked;
    answer_ = QString("open sesame");
    FtpResult in = LogIn();
    EXPECT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_EQ(asked_, QStringList{"passphrase " + locked});
    WaitFor(connection_, [&] { return connection_.LogOut(); });

    // No key works: the password given, a wrong one, and one asked for.
    options_.IdentityFile.clear();
    asked_.clear();
    answer_.reset();
    options_.Password = SshTestServer::kPassword;
    in = LogIn();
    EXPECT_TRUE(in.Ok) << in.Text.toStdString();
    WaitFor(connection_, [&] { return connection_.LogOut(); });
    options_.Password = "wrong";
    in = LogIn();
    EXPECT_EQ(in.Failure, FtpFailure::ConnectionFailed);
    EXPECT_FALSE(connection_.IsConnected());
    options_.Password.clear();
    answer_ = QString(SshTestServer::kPassword);
    in = LogIn();
    EXPECT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_EQ(asked_, QStringList{"password webuser@127.0.0.1"});
}

TEST_F(SftpConnectionTest, HostKeysUnknownChangedAndTrustedForOneRun) {
    options_.Password = SshTestServer::kPassword;
    // Unknown: refused with its fingerprint, then remembered on the user's word.
    WriteFile(server_.KnownHosts(), "");
    FtpResult in = LogIn();
    EXPECT_EQ(in.Failure, FtpFailure::Untrusted);
    EXPECT_FALSE(connection_.IsConnected());
    EXPECT_EQ(connection_.Peer().Fingerprint, server_.Fingerprint());
    EXPECT_EQ(connection_.Peer().KeyType, "ssh-ed25519");
    EXPECT_FALSE(connection_.Peer().Changed());
    EXPECT_TRUE(in.Text.contains(server_.Fingerprint())) << in.Text.toStdString();

    // Trusted for one run by its fingerprint: in, and known_hosts stays as it was.
    options_.TrustedFingerprints = {server_.Fingerprint()};
    in = LogIn();
    EXPECT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_EQ(ReadFile(server_.KnownHosts()), "");
    WaitFor(connection_, [&] { return connection_.LogOut(); });
    options_.TrustedFingerprints.clear();

    EXPECT_EQ(LogIn().Failure, FtpFailure::Untrusted);
    QString error;
    ASSERT_TRUE(connection_.TrustPeer(&error)) << error.toStdString();
    in = LogIn();
    EXPECT_TRUE(in.Ok) << in.Text.toStdString();
    WaitFor(connection_, [&] { return connection_.LogOut(); });

    // Changed: another key known for the host is refused, naming both, whatever
    // this run trusts.
    const QString other = local_.filePath("other_host_key");
    ASSERT_EQ(RunTestTool("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", other}), 0);
    WriteFile(server_.KnownHosts(), server_.KnownHostsLine(other + ".pub"));
    options_.TrustedFingerprints = {server_.Fingerprint()};
    in = LogIn();
    EXPECT_EQ(in.Failure, FtpFailure::Untrusted);
    EXPECT_TRUE(connection_.Peer().Changed());
    EXPECT_EQ(connection_.Peer().Remembered, server_.Fingerprint(other + ".pub"));
    EXPECT_TRUE(in.Text.contains(server_.Fingerprint(other + ".pub"))) << in.Text.toStdString();
    EXPECT_FALSE(connection_.TrustPeer(&error));
}

// A user whose folder is named with letters outside the ANSI code page (on
// Windows; elsewhere the same test passes through libssh's own file access):
// known_hosts, the key and the file sent all live there and are all used.
TEST_F(SftpConnectionTest, FilesInAFolderNamedOutsideTheCodePage) {
    const QString folder = local_.filePath("Žaba in čmrlj ✓");
    ASSERT_TRUE(QDir().mkpath(folder));
#ifdef _WIN32
    ASSERT_FALSE(NarrowFileName(folder)) << "the folder's name fits the code page";
#endif
    options_.KnownHostsFile = folder + "/known_hosts";
    options_.IdentityFile = folder + "/ključ";
    options_.SshConfigFile = folder + "/config";
    server_.MakeKey(options_.IdentityFile, "");
    const QByteArray picture = "JPEG bytes\r\n\x00\xff of a picture";
    WriteFile(folder + "/slika ✓.jpg", picture);

    // Unknown, then remembered in that known_hosts.
    WriteFile(options_.KnownHostsFile, "# the user's hosts\n");
    EXPECT_EQ(LogIn().Failure, FtpFailure::Untrusted);
    EXPECT_FALSE(connection_.Peer().Changed());
    QString error;
    ASSERT_TRUE(connection_.TrustPeer(&error)) << error.toStdString();
    EXPECT_EQ(ReadFile(options_.KnownHostsFile), "# the user's hosts\n" + server_.KnownHostsLine());

    // Known, by the key there, and the picture sent.
    FtpResult in = LogIn();
    ASSERT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_TRUE(asked_.isEmpty()) << asked_.join(", ").toStdString();
    ASSERT_TRUE(WaitFor(connection_, [&] {
                    return connection_.Send(folder + "/slika ✓.jpg", "slika.jpg");
                }).Ok);
    EXPECT_EQ(ReadFile(server_.Root() + "/slika.jpg"), picture);
    WaitFor(connection_, [&] { return connection_.LogOut(); });

    // Another key known for the host: refused as changed.
    const QString other = folder + "/other_host_key";
    ASSERT_EQ(RunTestTool("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", other}), 0);
    WriteFile(options_.KnownHostsFile, server_.KnownHostsLine(other + ".pub"));
    in = LogIn();
    EXPECT_EQ(in.Failure, FtpFailure::Untrusted);
    EXPECT_TRUE(connection_.Peer().Changed());
    EXPECT_EQ(connection_.Peer().Remembered, server_.Fingerprint(other + ".pub"));
}

// A folder of more entries than a listing takes stops at the limit with the
// message of an FTP listing; the entries so far stay, the session goes on.
TEST_F(SftpConnectionTest, AListingStopsAtItsLimitAsAnFtpListingDoes) {
    const QString crowded = server_.Root() + "/crowded";
    TestServerProcess maker;
    ASSERT_EQ(StartScript(maker, {"empty_files.py", crowded, QString::number(kMaxListingEntries)}),
              "MADE " + QByteArray::number(kMaxListingEntries));
    maker.Stop(TestServerProcess::Ending::InputClosed);
    UsualKey(server_, options_);
    ASSERT_TRUE(LogIn().Ok);
    ASSERT_TRUE(WaitFor(connection_, [&] { return connection_.ChangeDir("crowded"); }).Ok);
    for (const bool over : {false, true}) {
        if (over)
            WriteFile(crowded + "/one more", "");
        int items = 0;
        const auto wired =
            QObject::connect(&connection_, &Connection::Item, [&](const RemoteItem&) { ++items; });
        const FtpResult listed = WaitFor(connection_, [&] { return connection_.List(); });
        QObject::disconnect(wired);
        EXPECT_EQ(items, kMaxListingEntries) << over;
        EXPECT_EQ(listed.Ok, !over);
        EXPECT_EQ(listed.Failure, over ? FtpFailure::ListingTooLong : FtpFailure::None);
        EXPECT_EQ(listed.Text, over ? ListingTooLongText() : QString());
    }
    EXPECT_TRUE(connection_.IsConnected());
    ASSERT_TRUE(WaitFor(connection_, [&] { return connection_.ChangeDir(".."); }).Ok);
    EXPECT_TRUE(Names().contains("dir crowded"));
}

} // namespace
} // namespace ardok
