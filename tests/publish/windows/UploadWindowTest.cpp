// The upload window against Debian's pyftpdlib on loopback, boxes answered by a fake.
#include "UploadWindow.h"

#include "FakeUserDialogs.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "LanguageTexts.h"
#include "MemorySettings.h"
#include "QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::ReadFile;
using test::WriteFile;
using testing::FakeUserDialogs;
using testing::MemorySettings;

class UploadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid() && gallery_.isValid());
        QDir root(root_.path());
        for (const char* folder : {"photos", "my photos", "empty"})
            root.mkdir(QString::fromUtf8(folder));
        WriteFile(root.filePath("index.html"), "<html>");
        WriteFile(root.filePath("b.jpg"), "b");
        WriteFile(root.filePath("my photos/inside.jpg"), "i");
        server_ = std::make_unique<test::FtpTestServer>("local_ftp_server.py",
                                                        QStringList{root_.path(), "web", "pw"});
        ASSERT_NE(server_->Port(), 0);
        LoadLanguageTexts(texts_, English);
        window_ = std::make_unique<UploadWindow>(
            dialogs_, settings_, [this] { return gallery_.path(); }, "help");
        window_->ApplyLanguageTexts(texts_);
        window_->show();
    }

    UploadWindow& W() { return *window_; }
    void Wait() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !W().IsBusy(); }, 15000));
    }
    void ConnectWith(const QString& password, const QString& host = QString()) {
        W().HostEdit->setText(host.isEmpty() ? server_->HostField() : host);
        W().UserEdit->setText("web");
        W().PasswordEdit->setText(password);
        QTest::mouseClick(W().ConnectButton, Qt::LeftButton);
        Wait();
    }
    QStringList RemoteNames() {
        QStringList names;
        for (int i = 0; i < W().RemoteList->topLevelItemCount(); ++i)
            names << W().RemoteList->topLevelItem(i)->text(0);
        return names;
    }
    void DoubleClickRemote(const QString& name) {
        const auto found = W().RemoteList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        W().RemoteList->setCurrentItem(found.first());
        emit W().RemoteList->itemDoubleClicked(found.first(), 0);
        Wait();
    }
    void Select(const QStringList& names) {
        W().FileListView->clearSelection();
        for (const QString& name : names) {
            const auto found = W().FileListView->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            found.first()->setSelected(true);
        }
    }

    QTemporaryDir root_, gallery_;
    std::unique_ptr<test::FtpTestServer> server_;
    FakeUserDialogs dialogs_;
    MemorySettings settings_;
    LanguageTexts texts_;
    std::unique_ptr<UploadWindow> window_;
};

TEST_F(UploadWindowTest, ConnectListsTheRemoteFolderAndFoldersOpenOnDoubleClick) {
    ConnectWith("pw");
    EXPECT_EQ(dialogs_.Shown, QStringList{"information: Connected successfuly"});
    QStringList names = RemoteNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.takeFirst(), "..");
    names.sort();
    EXPECT_EQ(names, (QStringList{"b.jpg", "empty", "index.html", "my photos", "photos"}));
    EXPECT_EQ(W().StatePanel->text(), "Transaction stop");

    DoubleClickRemote("my photos"); // a name with a space stays whole
    EXPECT_EQ(RemoteNames(), (QStringList{"..", "inside.jpg"}));
    DoubleClickRemote("inside.jpg"); // a file does nothing
    EXPECT_EQ(RemoteNames(), (QStringList{"..", "inside.jpg"}));
    DoubleClickRemote("..");
    EXPECT_EQ(RemoteNames().size(), 6);

    // Connect again only relists.
    dialogs_.Shown.clear();
    ConnectWith("pw");
    EXPECT_TRUE(dialogs_.Shown.isEmpty());
    EXPECT_EQ(RemoteNames().size(), 6);

    // Disconnect leaves the list until the next relist.
    QTest::mouseClick(W().DisconnectButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(W().StatePanel->text(), "Disconnected");
    EXPECT_EQ(RemoteNames().size(), 6);
}

TEST_F(UploadWindowTest, ConnectFailuresEndInTheTwoFixedTexts) {
    struct Case {
        const char* host; // nullptr: the test server
        const char* password;
        const char* box;
    };
    const Case cases[] = {
        {nullptr, "wrong", "error: Connection failed"},
        {"no-such-host.invalid", "pw", "message: Invalid host"},
    };
    for (const Case& c : cases) {
        dialogs_.Shown.clear();
        ConnectWith(c.password, c.host ? QString(c.host) : QString());
        EXPECT_EQ(dialogs_.Shown.last(), c.box) << c.box;
        EXPECT_EQ(W().StatePanel->text(), "Povezava ali prenos ni uspel");
        EXPECT_EQ(W().ProgressPanel->text(), "Connect or transfer not successful");
        EXPECT_EQ(W().RemoteList->topLevelItemCount(), 0);
    }
}

TEST_F(UploadWindowTest, UploadsTheSelectedFilesAndGoesOnAfterAMissingOne) {
    // Nothing selected: the box, nothing sent.
    QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    EXPECT_EQ(dialogs_.Shown, QStringList{"error: No files selected!"});

    // Not connected: each file fails, then the relist says why.
    WriteFile(gallery_.filePath("a.jpg"), "first");
    QByteArray page(300 * 1000, 'h');
    WriteFile(gallery_.filePath("trip.html"), page);
    W().SetLocalFolder(gallery_.path());
    EXPECT_EQ(W().FileListView->count(), 2);
    Select({"a.jpg", "trip.html"});
    dialogs_.Shown.clear();
    QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(dialogs_.Shown, QStringList{"general: Not Connected."});

    for (const bool passive : {false, true}) {
        W().PassiveCheck->setChecked(passive);
        QTest::mouseClick(W().DisconnectButton, Qt::LeftButton);
        Wait();
        ConnectWith("pw");
        W().SetLocalFolder(gallery_.path());
        Select({"a.jpg", "trip.html"});
        QFile::remove(gallery_.filePath("a.jpg")); // gone after it was listed
        dialogs_.Shown.clear();
        QTest::mouseClick(W().UploadButton, Qt::LeftButton);
        EXPECT_FALSE(W().UploadButton->isEnabled()); // no second command meanwhile
        Wait();
        EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
        EXPECT_EQ(ReadFile(root_.filePath("trip.html")), page);
        EXPECT_FALSE(QFile::exists(root_.filePath("a.jpg")));
        EXPECT_TRUE(RemoteNames().contains("trip.html"));
        EXPECT_EQ(W().ProgressPanel->text(), QStringLiteral("%1/%1").arg(page.size()));
        EXPECT_EQ(W().StatePanel->text(), "Transaction stop");
        QFile::remove(root_.filePath("trip.html"));
        WriteFile(gallery_.filePath("a.jpg"), "first");
    }
}

// The index page of a gallery with thumbnails takes them along into a thumbs
// folder it makes (or finds, the second time); the listing is the first folder's.
TEST_F(UploadWindowTest, AnIndexWithThumbnailsTakesThemIntoTheirFolder) {
    WriteFile(gallery_.filePath("trip.html"),
              "<TD ALIGN=\"CENTER\"><A HREF=\"trip1.html\"><IMG SRC=\"thumbs/a.jpg.jpg\"");
    WriteFile(gallery_.filePath("trip1.html"), "<IMG SRC=\"a.jpg\">");
    ASSERT_TRUE(QDir(gallery_.path()).mkdir("thumbs"));
    WriteFile(gallery_.filePath("thumbs/a.jpg.jpg"), "thumbnail a");
    WriteFile(gallery_.filePath("thumbs/b.gif.jpg"), "thumbnail b");
    ConnectWith("pw");
    W().SetLocalFolder(gallery_.path());

    for (int round = 0; round < 2; ++round) {
        Select({"trip.html"});
        dialogs_.Shown.clear();
        QTest::mouseClick(W().UploadButton, Qt::LeftButton);
        Wait();
        EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
        EXPECT_EQ(ReadFile(root_.filePath("thumbs/a.jpg.jpg")), "thumbnail a");
        EXPECT_EQ(ReadFile(root_.filePath("thumbs/b.gif.jpg")), "thumbnail b");
        EXPECT_TRUE(RemoteNames().contains("trip.html"));
        EXPECT_TRUE(RemoteNames().contains("thumbs"));
    }

    // A picture page alone shows no thumbnails and goes alone.
    QDir(root_.filePath("thumbs")).removeRecursively();
    Select({"trip1.html"});
    QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(ReadFile(root_.filePath("trip1.html")), "<IMG SRC=\"a.jpg\">");
    EXPECT_FALSE(QDir(root_.filePath("thumbs")).exists());
}

TEST_F(UploadWindowTest, RemoteFolderCommandsAskForANameAndReportRefusals) {
    ConnectWith("pw");
    dialogs_.Shown.clear();
    dialogs_.Inputs = {QString("new folder"), QString(""), QString("nowhere"),
                       QString("bad\r\nDELE b.jpg")};
    QTest::mouseClick(W().CreateFolderButton, Qt::LeftButton);
    Wait();
    EXPECT_TRUE(QDir(root_.filePath("new folder")).exists());
    EXPECT_TRUE(RemoteNames().contains("new folder")); // made, relisted, not entered

    QTest::mouseClick(W().ChangeFolderButton, Qt::LeftButton); // empty answer: nothing
    Wait();
    QTest::mouseClick(W().ChangeFolderButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(W().StatePanel->text(), "ChangeDir failure");
    ASSERT_EQ(dialogs_.Shown.size(), 4);
    EXPECT_TRUE(dialogs_.Shown[3].startsWith("general: 550")) << dialogs_.Shown[3].toStdString();
    EXPECT_TRUE(RemoteNames().contains("new folder")); // the old entries stay

    QTest::mouseClick(W().ChangeFolderButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(dialogs_.Shown.last(), "general: " + QString::fromStdString(texts_[kUnsafeNameText]));
    EXPECT_TRUE(QFile::exists(root_.filePath("b.jpg")));
    EXPECT_EQ(dialogs_.Shown.first(), "input: Create directory / Name of directory to be created");
    EXPECT_EQ(dialogs_.Shown[1], "input: Change directory / Change to");
}

TEST_F(UploadWindowTest, AnUnsupportedCommandShowsItsBoxThenItsFailure) {
    test::FtpTestServer refusing("fault_ftp_server.py", {"refuse"});
    ASSERT_NE(refusing.Port(), 0);
    ConnectWith("any", refusing.HostField());
    dialogs_.Shown.clear();
    dialogs_.Inputs = {QString("somewhere"), QString("new")};
    QTest::mouseClick(W().ChangeFolderButton, Qt::LeftButton);
    Wait();
    QTest::mouseClick(W().CreateFolderButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(dialogs_.Shown,
              (QStringList{"input: Change directory / Change to", "message: ChangeDir unsupported",
                           "general: 502 CWD not implemented.",
                           "input: Create directory / Name of directory to be created",
                           "message: MakeDir unsupported", "general: 500 MKD not understood."}));
    EXPECT_EQ(W().StatePanel->text(), "MakeDir failure");
}

TEST_F(UploadWindowTest, AServerThatNeverConnectsBackSuggestsPassiveMode) {
    test::FtpTestServer silent("fault_ftp_server.py", {"no-connect-back"});
    ASSERT_NE(silent.Port(), 0);
    FtpTimeouts quick;
    quick.ActiveAcceptMs = 300;
    W().Client().SetTimeouts(quick);
    ConnectWith("any", silent.HostField());
    EXPECT_EQ(dialogs_.Shown,
              (QStringList{"information: Connected successfuly",
                           "error: " + QString::fromStdString(texts_[kActiveModeFailedText])}));
    EXPECT_EQ(W().StatePanel->text(), "Povezava ali prenos ni uspel");
    EXPECT_FALSE(W().Client().IsConnected());
}

TEST_F(UploadWindowTest, KeepsHostUserAndPlaceButNeverThePassword) {
    EXPECT_EQ(W().pos(), QPoint(84, 100));
    EXPECT_EQ(W().size(), QSize(664, 430));
    EXPECT_TRUE(W().HostEdit->text().isEmpty());
    EXPECT_FALSE(W().PassiveCheck->isChecked());
    EXPECT_EQ(W().PasswordEdit->echoMode(), QLineEdit::Password);

    W().HostEdit->setText("ftp.example.org:2121");
    W().UserEdit->setText("web");
    W().PasswordEdit->setText("secret");
    W().PassiveCheck->setChecked(true);
    W().close();
    EXPECT_EQ(settings_.Texts["host"], "ftp.example.org:2121");
    EXPECT_EQ(settings_.Texts["user"], "web");
    EXPECT_EQ(settings_.Ints["passive"], 1);
    EXPECT_EQ(settings_.Ints.count("FTPwidth"), 1u);
    for (const auto& [name, text] : settings_.Texts)
        EXPECT_EQ(text.find("secret"), std::string::npos) << name;

    UploadWindow again(
        dialogs_, settings_, [this] { return gallery_.path(); }, "help");
    EXPECT_EQ(again.HostEdit->text(), "ftp.example.org:2121");
    EXPECT_TRUE(again.PassiveCheck->isChecked());
    EXPECT_TRUE(again.PasswordEdit->text().isEmpty());
}

TEST_F(UploadWindowTest, TheLocalSideFollowsTheMainFolderAtEachShowing) {
    QDir(gallery_.path()).mkdir("sub");
    W().SetLocalFolder(gallery_.filePath("sub"));
    W().hide();
    W().show();
    EXPECT_EQ(W().LocalFolder(), QDir::cleanPath(gallery_.path()));
    EXPECT_EQ(W().FilterBox->count(), 6);
    EXPECT_EQ(W().FilterBox->currentText(), "JPG, GIF, HTML");

    LanguageTexts german;
    LoadLanguageTexts(german, German);
    W().ApplyLanguageTexts(german);
    EXPECT_EQ(W().ConnectButton->text(), QString::fromStdString(german[604]));
    EXPECT_EQ(W().PassiveCheck->text(), "Passiver Modus");
    EXPECT_EQ(W().UploadButton->text(), "-------->");
    EXPECT_EQ(W().windowTitle(), "Ardok Upload Helper");
}

} // namespace
} // namespace ardok
