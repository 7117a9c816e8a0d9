// FTP over TLS against real servers on loopback: Debian's pyftpdlib with its TLS
// handler, and vsftpd demanding TLS and the resumption of the control
// connection's session on every data connection.
#include "ConnectionWait.h"
#include "ControlRelay.h"
#include "FtpClient.h"
#include "FtpConnection.h"
#include "FtpEventLog.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "FtpWait.h"
#include "QtPrinters.h"
#include "TestCertificates.h"
#include "TrustStore.h"
#include "WineTrustedRoot.h"

#include <QDir>
#include <QEventLoop>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace ardok {
namespace {

using test::ControlRelay;
using test::FtpEventLog;
using test::FtpTestServer;
using test::ReadFile;
using test::ReadStoredFile;
using test::TestCertificates;
using test::WineTrustedRoot;
using test::WriteFile;

const char kPassword[] = "tls sečret";

class FtpTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid() && local_.isValid());
        WriteFile(root_.filePath("index.html"), "<html>");
        good_ = certificates_.Signed("loopback", "IP:127.0.0.1,DNS:localhost");
    }

    // pyftpdlib: "offered" lets a client stay in clear, "required" does not,
    // "plain" offers no TLS at all.
    std::unique_ptr<FtpTestServer> Pyftpdlib(const char* mode, const TestCertificates::Pair& pair) {
        QStringList arguments{root_.path(), "tester", kPassword};
        if (mode != std::string("plain"))
            arguments << pair.Cert << pair.Key << mode;
        auto server = std::make_unique<FtpTestServer>("local_ftp_server.py", arguments);
        EXPECT_NE(server->Port(), 0) << "the FTP test server did not start";
        return server;
    }

    void Prepare(FtpClient& client, const QString& host, FtpSecurity security) {
        client.SetHost(host);
        client.SetUser("tester");
        client.SetPassword(kPassword);
        client.SetSecurity(security);
        client.SetExtraAuthorities({certificates_.AuthorityCertificate()});
    }

    // One authority for the whole run: Wine's chain engine reads the trusted
    // roots once a process (see WineTrustedRoot).
    static TestCertificates& Certificates() {
        static TestCertificates certificates;
        static const WineTrustedRoot trusted(certificates.AuthorityCertificate());
        return certificates;
    }

    QTemporaryDir root_, local_;
    TestCertificates& certificates_ = Certificates();
    TestCertificates::Pair good_;
};

// The newest protocol the platform's TLS speaks, which a server that speaks it
// too must get: TLS 1.3 with OpenSSL; Schannel has it only from Windows 11 (and
// Server 2022) on, and Qt asks for it only there.
QString NewestTls() {
#ifdef _WIN32
    return QSslSocket::isProtocolSupported(QSsl::TlsV1_3) ? "TLS 1.3" : "TLS 1.2";
#else
    return "TLS 1.3";
#endif
}

struct SecurityCase {
    const char* name;
    const char* server; // plain, offered, required
    FtpSecurity security;
    FtpFailure failure;
    bool encrypted;
    bool fallback;
};

void PrintTo(const SecurityCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpTlsSecurityTest : public FtpTlsTest, public ::testing::WithParamInterface<SecurityCase> {};

// What each choice does with servers with and without TLS; the password never
// crosses the wire in clear once TLS is on.
TEST_P(FtpTlsSecurityTest, LogsInAsTheChoiceSays) {
    const SecurityCase& c = GetParam();
    const auto server = Pyftpdlib(c.server, good_);
    ControlRelay relay(server->Port());
    FtpClient client;
    Prepare(client, relay.HostField(), c.security);
    bool fellBack = false;
    QObject::connect(&client, &FtpClient::PlainFallback, [&] { fellBack = true; });

    const FtpResult connected = WaitForFtp(client, [&] { return client.Connect(); });
    EXPECT_EQ(connected.Failure, c.failure) << connected.Text.toStdString();
    EXPECT_EQ(client.IsEncrypted(), c.encrypted);
    EXPECT_EQ(fellBack, c.fallback);
    if (c.failure == FtpFailure::TlsUnavailable) {
        EXPECT_TRUE(connected.Text.contains("does not offer")) << connected.Text.toStdString();
        EXPECT_FALSE(relay.FromClient.contains("USER")); // nothing of the login was sent
        return;
    }
    if (c.failure != FtpFailure::None)
        return;
    EXPECT_EQ(relay.FromClient.contains(kPassword), !c.encrypted);
    if (c.encrypted) {
        EXPECT_EQ(client.TlsProtocol(), NewestTls());
    }

    // The data connections follow: a listing and an upload, both modes.
    for (const bool passive : {true, false}) {
        client.SetPassive(passive);
        FtpEventLog log(client);
        ASSERT_TRUE(WaitForFtp(client, [&] { return client.List(); }).Ok);
        EXPECT_TRUE(log.Lines.join('\n').contains("index.html"));
        const QByteArray bytes(700 * 1000 + passive, 'x');
        WriteFile(local_.filePath("up.bin"), bytes);
        const FtpResult sent =
            WaitForFtp(client, [&] { return client.Upload(local_.filePath("up.bin"), "up.bin"); });
        ASSERT_TRUE(sent.Ok) << sent.Text.toStdString();
        EXPECT_TRUE(ReadStoredFile(root_.filePath("up.bin"), bytes.size()) == bytes);
    }
    EXPECT_EQ(relay.FromClient.contains("AUTH TLS"), c.security != FtpSecurity::Plain);
    EXPECT_TRUE(WaitForFtp(client, [&] { return client.Disconnect(); }).Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FtpTlsSecurityTest,
    ::testing::Values(SecurityCase{"RequiredAgainstAServerWithout", "plain",
                                   FtpSecurity::TlsRequired, FtpFailure::TlsUnavailable, false,
                                   false},
                      SecurityCase{"WhenOfferedAgainstAServerWithout", "plain",
                                   FtpSecurity::TlsWhenOffered, FtpFailure::None, false, true},
                      SecurityCase{"OffAgainstAServerThatOffers", "offered", FtpSecurity::Plain,
                                   FtpFailure::None, false, false},
                      SecurityCase{"WhenOfferedAgainstAServerThatOffers", "offered",
                                   FtpSecurity::TlsWhenOffered, FtpFailure::None, true, false},
                      SecurityCase{"RequiredAgainstAServerThatRequires", "required",
                                   FtpSecurity::TlsRequired, FtpFailure::None, true, false},
                      SecurityCase{"OffAgainstAServerThatRequires", "required", FtpSecurity::Plain,
                                   FtpFailure::ConnectionFailed, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A certificate that does not verify is never taken silently: it is reported
// with what the user needs to judge it, taken once accepted, and a different
// one for the same host later is refused naming both fingerprints.
TEST_F(FtpTlsTest, CertificatesThatDoNotVerifyNeedTheUsersWord) {
    const auto selfSigned = certificates_.SelfSigned("self");
    const auto otherName = certificates_.Signed("elsewhere", "DNS:elsewhere.example");
    QTemporaryDir settings;
    const QString store = settings.filePath("ftps-certificates");
    const auto fingerprint = [](const TestCertificates::Pair& pair) {
        return NormalFingerprint(
            QString::fromLatin1(pair.Certificate().digest(QCryptographicHash::Sha256).toHex()));
    };
    FtpConnection connection;
    auto logIn = [&](const FtpTestServer& server, const QString& file, const QStringList& trusted) {
        ConnectionOptions options;
        options.Protocol = PublishProtocol::FtpTlsRequired;
        options.HostField = server.HostField();
        options.User = "tester";
        options.Password = kPassword;
        options.CertificatesFile = file;
        options.TrustedFingerprints = trusted;
        options.ExtraAuthorities = {certificates_.AuthorityCertificate()};
        connection.SetOptions(options);
        const FtpResult result = WaitFor(connection, [&] { return connection.LogIn(); });
        if (connection.IsConnected())
            WaitFor(connection, [&] { return connection.LogOut(); });
        return result;
    };

    // Verified: no question, nothing remembered.
    EXPECT_TRUE(logIn(*Pyftpdlib("required", good_), store, {}).Ok);
    EXPECT_FALSE(QFile::exists(store));

    // Signed for another name than the one connected to.
    const FtpResult wrongName = logIn(*Pyftpdlib("required", otherName), store, {});
    EXPECT_EQ(wrongName.Failure, FtpFailure::Untrusted);
    const PeerIdentity& peer = connection.Peer();
    EXPECT_TRUE(peer.Problems.join(' ').contains("host name", Qt::CaseInsensitive))
        << peer.Problems.join(' ').toStdString();
    EXPECT_EQ(peer.Fingerprint, fingerprint(otherName));
    EXPECT_TRUE(wrongName.Text.contains(peer.Fingerprint));
    EXPECT_EQ(peer.Subject, "elsewhere");
    EXPECT_EQ(peer.Issuer, "Ardok Test Authority");
    EXPECT_TRUE(peer.ValidFrom < QDateTime::currentDateTime());
    EXPECT_TRUE(peer.ValidUntil > QDateTime::currentDateTime());
    EXPECT_FALSE(peer.Changed());

    // Self-signed: refused until accepted, then taken.
    const auto server = Pyftpdlib("required", selfSigned);
    EXPECT_EQ(logIn(*server, store, {}).Failure, FtpFailure::Untrusted);
    QString error;
    ASSERT_TRUE(connection.TrustPeer(&error)) << error.toStdString();
    EXPECT_TRUE(logIn(*server, store, {}).Ok);

    // Another certificate for that host than the one accepted: refused with both.
    const QString hostKey = TrustStore::HostKey(*ParseFtpEndpoint(server->HostField()));
    const QString earlier = fingerprint(good_);
    ASSERT_TRUE(TrustStore(store).Remember(hostKey, earlier, &error));
    EXPECT_EQ(logIn(*server, store, {}).Failure, FtpFailure::Untrusted);
    EXPECT_TRUE(connection.Peer().Changed());
    EXPECT_EQ(connection.Peer().Remembered, earlier);
    EXPECT_EQ(connection.Peer().Fingerprint, fingerprint(selfSigned));
    EXPECT_FALSE(connection.TrustPeer(&error));
    EXPECT_EQ(TrustStore(store).Remembered(hostKey), earlier);

    // Trusted for one run by its fingerprint as typed, remembering nothing.
    QString typed = fingerprint(selfSigned).remove(':').toLower();
    EXPECT_TRUE(logIn(*server, QString(), {typed}).Ok);
    EXPECT_EQ(TrustStore(store).Remembered(hostKey), earlier);
}

// vsftpd with a user of its own, demanding TLS for the login and the data and
// the resumption of the control connection's session on every data connection.
class VsftpdTest : public FtpTlsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { StartVsftpd("reuse"); }

    void StartVsftpd(const char* reuse) {
        FtpTlsTest::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "vsftpd runs as a test user of its own only as root";
        ASSERT_TRUE(work_.isValid());
        server_ = std::make_unique<FtpTestServer>(
            "isolated_server.py", QStringList{"vsftpd", work_.path(), root_.path(), "webuser",
                                              kPassword, good_.Cert, good_.Key, reuse});
        ASSERT_NE(server_->Port(), 0) << "vsftpd did not start";
        Prepare(client_, server_->HostField(), FtpSecurity::TlsRequired);
        client_.SetUser("webuser");
        client_.SetPassive(GetParam());
    }

    // A dozen uploads of growing sizes, each followed by a listing unless
    // told otherwise: every one a data connection of its own in TLS, all in
    // one session.
    void UploadAndListOverOneSession(bool listings = true) {
        const FtpResult connected = WaitForFtp(client_, [&] { return client_.Connect(); });
        ASSERT_TRUE(connected.Ok) << connected.Text.toStdString();
        EXPECT_EQ(client_.TlsProtocol(), NewestTls()); // TLS 1.3's tickets come after the handshake

        ASSERT_TRUE(WaitForFtp(client_, [&] { return client_.MakeDir("site"); }).Ok);
        ASSERT_TRUE(WaitForFtp(client_, [&] { return client_.ChangeDir("site"); }).Ok);
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("page%1.html").arg(i);
            const QByteArray bytes(i * 37 * 1024 + i, static_cast<char>('a' + i));
            WriteFile(local_.filePath(name), bytes);
            const FtpResult sent =
                WaitForFtp(client_, [&] { return client_.Upload(local_.filePath(name), name); });
            ASSERT_TRUE(sent.Ok) << i << ": " << sent.Text.toStdString();
            EXPECT_TRUE(ReadStoredFile(root_.filePath("site/" + name), bytes.size()) == bytes) << i;
            if (!listings)
                continue;
            FtpEventLog log(client_);
            const FtpResult listed = WaitForFtp(client_, [&] { return client_.List(); });
            ASSERT_TRUE(listed.Ok) << i << ": " << listed.Text.toStdString();
            EXPECT_EQ(log.Lines.size(), i + 1);
        }
        EXPECT_TRUE(WaitForFtp(client_, [&] { return client_.Disconnect(); }).Ok);
    }

    QTemporaryDir work_;
    std::unique_ptr<FtpTestServer> server_;
    FtpClient client_;
};

TEST_P(VsftpdTest, OneSessionCarriesManyDataConnectionsEachResumingTheSession) {
    UploadAndListOverOneSession();
}

// A data connection that does not resume the session is refused by the
// server: the transfer fails saying so, and nothing goes on in clear.
TEST_P(VsftpdTest, ARefusedResumptionFailsClearly) {
    client_.SetTlsSessionReuse(false);
    ASSERT_TRUE(WaitForFtp(client_, [&] { return client_.Connect(); }).Ok);
    WriteFile(local_.filePath("a.html"), "page");
    const FtpResult sent =
        WaitForFtp(client_, [&] { return client_.Upload(local_.filePath("a.html"), "a.html"); });
    EXPECT_FALSE(sent.Ok);
    EXPECT_EQ(sent.Failure, FtpFailure::Tls) << sent.Text.toStdString();
    EXPECT_TRUE(sent.Text.contains("session reuse required")) << sent.Text.toStdString();
    EXPECT_EQ(QFileInfo(root_.filePath("a.html")).size(), 0); // made at STOR, nothing of it sent
    if (client_.IsConnected()) {
        EXPECT_TRUE(client_.IsEncrypted());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, VsftpdTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

// vsftpd demanding TLS on every data connection, and the close_notify that
// ends an upload, but not the resumption of the session, as many servers are
// set up: uploads go through. This is the form Windows programs can be shown
// with under Wine, whose Schannel resumes no session and does not report the
// close_notify after which vsftpd waits for the client's close before it ends
// a listing; the strict case above covers the listings.
class VsftpdWithoutReuseTest : public VsftpdTest {
protected:
    void SetUp() override { StartVsftpd("noreuse"); }
};

TEST_P(VsftpdWithoutReuseTest, OneSessionCarriesManyUploads) {
    UploadAndListOverOneSession(false);
}

INSTANTIATE_TEST_SUITE_P(Modes, VsftpdWithoutReuseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

} // namespace
} // namespace ardok
