// The upload window and "ardok-folimar upload" publish through one engine: the
// same selection gives the same files on the server, over FTP, FTP over TLS
// (pyftpdlib's TLS handler, and vsftpd demanding TLS and session reuse, each
// with a certificate that must be accepted) and SFTP (OpenSSH's sshd, with a
// host key that must be accepted).
#include "UploadCommand.h"
#include "UploadWindow.h"

#include "FakeUserDialogs.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "LanguageTexts.h"
#include "MemorySettings.h"
#include "PublishTestServers.h"
#include "PublishedGallery.h"
#include "QtPrinters.h"
#include "SshTestServer.h"
#include "TestCertificates.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <unistd.h>

namespace ardok {
namespace {

using test::FakeUserDialogs;
using test::FilesBelow;
using test::FtpTestServer;
using test::MemorySettings;
using test::PublishServer;
using test::ReadFile;
using test::SshTestServer;
using test::TestCertificates;
using test::WriteFile;

void Empty(const QString& root) {
    for (const QFileInfo& entry :
         QDir(root).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

struct Selection {
    const char* name;
    QStringList files;    // in the gallery folder
    QStringList removed;  // gone after the window listed them
    QStringList expected; // on the server afterwards
    bool allArrive;       // the command line exits 0
};

class PublishFacesTest : public ::testing::TestWithParam<PublishServer> {
protected:
    void SetUp() override {
        if (!test::IsPyftpdlib(GetParam()) && geteuid() != 0)
            GTEST_SKIP() << "vsftpd and sshd run as a test user of their own only as root";
        WriteFile(gallery_.filePath("trip.html"),
                  "<TD ALIGN=\"CENTER\"><A HREF=\"trip1.html\"><IMG SRC=\"thumbs/a.jpg.jpg\"");
        WriteFile(gallery_.filePath("trip1.html"), "<IMG SRC=\"a.jpg\">");
        QByteArray picture(600 * 1000 + 3, Qt::Uninitialized);
        for (qsizetype i = 0; i < picture.size(); ++i)
            picture[i] = static_cast<char>(i * 17 % 253);
        WriteFile(gallery_.filePath("a.jpg"), picture);
        WriteFile(gallery_.filePath("meadow.jpeg"), "jpeg");
        WriteFile(gallery_.filePath("thumbs/a.jpg.jpg"), "thumbnail");
        WriteFile(gallery_.filePath("thumbs/.ardok-4242-1.tmp"), "half a thumbnail");
        folder_ = gallery_.path();
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toUtf8()); // never the real ~/.ssh
        qunsetenv("SSH_AUTH_SOCK");
        qputenv("ARDOK_FOLIMAR_PASSWORD", "pw");

        switch (GetParam()) {
        case PublishServer::Pyftpdlib:
        case PublishServer::PyftpdlibTls: {
            QStringList arguments{root_.path(), "webuser", "pw"};
            if (GetParam() == PublishServer::PyftpdlibTls) {
                pair_ = certificates_.SelfSigned("pyftpdlib");
                arguments << pair_.Cert << pair_.Key << "required";
                fingerprint_ = QString::fromLatin1(
                    pair_.Certificate().digest(QCryptographicHash::Sha256).toHex());
            }
            ftp_ = std::make_unique<FtpTestServer>("local_ftp_server.py", arguments);
            host_ = ftp_->HostField();
            serverRoot_ = root_.path();
            break;
        }
        case PublishServer::Vsftpd: {
            pair_ = certificates_.SelfSigned("vsftpd");
            ftp_ = std::make_unique<FtpTestServer>(
                "isolated_server.py", QStringList{"vsftpd", work_.path(), root_.path(), "webuser",
                                                  "pw", pair_.Cert, pair_.Key, "reuse"});
            host_ = ftp_->HostField();
            serverRoot_ = root_.path();
            fingerprint_ =
                QString::fromLatin1(pair_.Certificate().digest(QCryptographicHash::Sha256).toHex());
            break;
        }
        case PublishServer::Sshd:
            ASSERT_TRUE(ssh_.Start());
            host_ = ssh_.HostField();
            serverRoot_ = ssh_.Root();
            qputenv("ARDOK_FOLIMAR_PASSWORD", SshTestServer::kPassword);
            fingerprint_ = ssh_.Fingerprint();
            break;
        }
        if (ftp_) {
            ASSERT_NE(ftp_->Port(), 0);
        }
    }
    void TearDown() override {
        if (!savedHome_.isNull())
            qputenv("HOME", savedHome_);
        qunsetenv("ARDOK_FOLIMAR_PASSWORD");
    }

    int Protocol() const {
        return GetParam() == PublishServer::Pyftpdlib ? 0 : test::IsFtpOverTls(GetParam()) ? 2 : 3;
    }
    QString Password() const {
        return GetParam() == PublishServer::Sshd ? SshTestServer::kPassword : QStringLiteral("pw");
    }

    // The selection through the upload window; the boxes it showed.
    QStringList ThroughTheWindow(const Selection& c) {
        FakeUserDialogs dialogs; // answers Yes: the certificate or key is trusted
        MemorySettings settings;
        LanguageTexts texts;
        LoadLanguageTexts(texts, English);
        UploadWindow window(
            dialogs, settings, [this] { return folder_; }, "help");
        window.ApplyLanguageTexts(texts);
        window.SetTrustFiles(work_.filePath("ftps-certificates"), work_.filePath("known_hosts"));
        window.show();
        window.ProtocolBox->setCurrentIndex(Protocol());
        window.HostEdit->setText(host_);
        window.UserEdit->setText("webuser");
        window.PasswordEdit->setText(Password());
        QTest::mouseClick(window.ConnectButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.IsBusy(); }, 20000));
        EXPECT_TRUE(window.CurrentConnection().IsConnected())
            << dialogs.Shown.join('|').toStdString();
        encryptedShown_ = window.SecurityPanel->text();
        EXPECT_FALSE(window.StatePanel->text().startsWith("Connecting"))
            << window.StatePanel->text().toStdString();
        window.SetLocalFolder(folder_);
        window.FilterBox->setCurrentIndex(5); // "(*.*)": every file of the folder
        window.FileListView->clearSelection();
        for (const QString& name : c.files) {
            const auto found = window.FileListView->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << name.toStdString();
            if (!found.isEmpty())
                found.first()->setSelected(true);
        }
        for (const QString& name : c.removed)
            QFile::remove(QDir(folder_).filePath(name));
        QTest::mouseClick(window.UploadButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.IsBusy(); }, 20000));
        QTest::mouseClick(window.DisconnectButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.IsBusy(); }, 20000));
        return dialogs.Shown;
    }

    int ThroughTheCommandLine(const Selection& c, std::string* messages) {
        static const char* const protocols[] = {"ftp", "ftp", "ftps", "sftp"};
        std::vector<std::string> words = {"--host",  host_.toStdString(), "--user",
                                          "webuser", "--protocol",        protocols[Protocol()]};
        if (!fingerprint_.isEmpty()) {
            words.push_back("--trust-fingerprint");
            words.push_back(fingerprint_.toStdString());
        }
        if (GetParam() == PublishServer::Sshd) {
            words.push_back("--known-hosts");
            words.push_back(work_.filePath("cli_known_hosts").toStdString());
        }
        for (const QString& name : c.files)
            words.push_back(QDir(folder_).filePath(name).toStdString());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        std::ostringstream out, err;
        const int status = RunUploadCommand(static_cast<int>(argv.size()), argv.data(), out, err);
        *messages = err.str();
        return status;
    }

    QTemporaryDir gallery_, root_, work_, home_;
    TestCertificates certificates_;
    TestCertificates::Pair pair_;
    SshTestServer ssh_;
    std::unique_ptr<FtpTestServer> ftp_;
    QString folder_; // the local folder both faces send from
    QString host_, serverRoot_, fingerprint_, encryptedShown_;
    QByteArray savedHome_;
};

TEST_P(PublishFacesTest, TheWindowAndTheCommandLineSendTheSame) {
    const Selection cases[] = {
        {"an index with thumbnails and its pages",
         {"trip.html", "trip1.html", "a.jpg", "meadow.jpeg"},
         {},
         {"a.jpg", "meadow.jpeg", "thumbs/a.jpg.jpg", "trip.html", "trip1.html"},
         true},
        {"a picture page alone", {"trip1.html"}, {}, {"trip1.html"}, true},
        {"a file gone since it was listed, and one that is there",
         {"meadow.jpeg", "trip1.html"},
         {"meadow.jpeg"},
         {"trip1.html"},
         false},
    };
    for (const Selection& c : cases) {
        SCOPED_TRACE(c.name);
        Empty(serverRoot_);
        const QStringList shown = ThroughTheWindow(c);
        const auto byWindow = FilesBelow(serverRoot_);
        QStringList names;
        for (const auto& [name, bytes] : byWindow) {
            names << name;
            EXPECT_EQ(bytes, ReadFile(gallery_.filePath(name))) << name.toStdString();
        }
        EXPECT_EQ(names, c.expected) << shown.join('|').toStdString();
        if (GetParam() == PublishServer::Pyftpdlib)
            EXPECT_EQ(encryptedShown_, "Not encrypted");
        else
            EXPECT_TRUE(encryptedShown_.startsWith("Encrypted (")) << encryptedShown_.toStdString();

        Empty(serverRoot_);
        std::string messages;
        EXPECT_EQ(ThroughTheCommandLine(c, &messages), c.allArrive ? 0 : 1) << messages;
        EXPECT_EQ(FilesBelow(serverRoot_), byWindow) << messages;
        for (const QString& name : c.removed)
            WriteFile(gallery_.filePath(name), "jpeg"); // back for the next case
    }
    // The window remembered what it was told to trust; the command line did not.
    if (test::IsFtpOverTls(GetParam())) {
        EXPECT_TRUE(ReadFile(work_.filePath("ftps-certificates"))
                        .contains(NormalFingerprint(fingerprint_).toLatin1()));
    }
    if (GetParam() == PublishServer::Sshd) {
        EXPECT_TRUE(ReadFile(work_.filePath("known_hosts")).contains("ssh-ed25519"));
        EXPECT_FALSE(QFile::exists(work_.filePath("cli_known_hosts")));
    }
}

// A gallery the program made, thumbnails, sounds and background and all, goes
// whole and byte for byte through either face.
TEST_P(PublishFacesTest, AGalleryTheProgramMadeArrivesWholeFromEitherFace) {
    const test::PublishedGallery gallery;
    ASSERT_TRUE(gallery.Made());
    folder_ = gallery.Folder();
    Selection whole{"the whole gallery", QDir(folder_).entryList(QDir::Files), {}, {}, true};
    std::map<QString, QByteArray> made;
    for (const QString& file : gallery.Files())
        made[file] = ReadFile(QDir(folder_).filePath(file));
#ifdef ARDOK_WITH_THUMBNAILS
    ASSERT_TRUE(made.count("thumbs/sunrise.jpg.jpg")) << "no thumbnails were made";
#endif

    Empty(serverRoot_);
    const QStringList shown = ThroughTheWindow(whole);
    EXPECT_EQ(FilesBelow(serverRoot_), made) << shown.join('|').toStdString();
    if (GetParam() != PublishServer::Pyftpdlib) {
        EXPECT_TRUE(encryptedShown_.startsWith("Encrypted (")) << encryptedShown_.toStdString();
    }

    Empty(serverRoot_);
    std::string messages;
    EXPECT_EQ(ThroughTheCommandLine(whole, &messages), 0) << messages;
    EXPECT_EQ(FilesBelow(serverRoot_), made) << messages;
}

// The command line trusts only what it is told to, and never remembers.
TEST_P(PublishFacesTest, TheCommandLineRefusesACertificateOrKeyItWasNotToldToTrust) {
    if (GetParam() == PublishServer::Pyftpdlib)
        return;
    const Selection page{"a page", {"trip1.html"}, {}, {"trip1.html"}, true};
    const QString trusted = fingerprint_;
    fingerprint_.clear();
    std::string messages;
    EXPECT_EQ(ThroughTheCommandLine(page, &messages), 1);
    EXPECT_NE(messages.find("--trust-fingerprint " + NormalFingerprint(trusted).toStdString()),
              std::string::npos)
        << messages;
    EXPECT_TRUE(FilesBelow(serverRoot_).empty());
    EXPECT_FALSE(QFile::exists(work_.filePath("cli_known_hosts")));

    // Another fingerprint than the server's is no trust either.
    fingerprint_ = GetParam() == PublishServer::Sshd
                       ? QStringLiteral("SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")
                       : QString(64, QLatin1Char('a'));
    EXPECT_EQ(ThroughTheCommandLine(page, &messages), 1) << messages;
    EXPECT_TRUE(FilesBelow(serverRoot_).empty());
}

// SFTP by a key named with --identity needs no password at all.
TEST_P(PublishFacesTest, SftpByAKeyNeedsNoPassword) {
    if (GetParam() != PublishServer::Sshd)
        return;
    ssh_.MakeKey(work_.filePath("deploy_key"), "");
    qunsetenv("ARDOK_FOLIMAR_PASSWORD");
    WriteFile(work_.filePath("cli_known_hosts"), ssh_.KnownHostsLine());
    std::vector<std::string> words = {"--host",
                                      host_.toStdString(),
                                      "--user",
                                      "webuser",
                                      "--protocol",
                                      "sftp",
                                      "--identity",
                                      work_.filePath("deploy_key").toStdString(),
                                      "--known-hosts",
                                      work_.filePath("cli_known_hosts").toStdString(),
                                      "--cwd",
                                      "site/trip",
                                      gallery_.filePath("trip.html").toStdString()};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    std::ostringstream out, err;
    EXPECT_EQ(RunUploadCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0)
        << err.str();
    EXPECT_EQ(ReadFile(serverRoot_ + "/site/trip/thumbs/a.jpg.jpg"), "thumbnail");
    EXPECT_NE(err.str().find("encrypted (SSH"), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Servers, PublishFacesTest,
                         ::testing::Values(PublishServer::Pyftpdlib, PublishServer::PyftpdlibTls,
                                           PublishServer::Vsftpd, PublishServer::Sshd),
                         test::PublishServerName);

} // namespace
} // namespace ardok
