// The upload window against Debian's pyftpdlib on loopback, boxes answered by a fake.
#include "UploadWindow.h"

#include "FakeUserDialogs.h"
#include "FolderListBox.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "GalleryCheckPanel.h"
#include "GatedFolderEntries.h"
#include "LanguageTexts.h"
#include "MemorySettings.h"
#ifdef ARDOK_TEST_MODERN_FORMATS
#include "ModernFixtures.h"
#endif
#include "QtPrinters.h"
#include "RemoteListing.h"
#include "UnderWine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstring>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace ardok {
namespace {

// Wine has none of Windows' fonts: its stand-in for the default one runs far
// wider, so texts measured under it tell nothing of the window on Windows.
constexpr const char* kWineFonts = "Wine's fonts are not Windows' fonts";

using test::FakeUserDialogs;
using test::MemorySettings;
using test::ReadFile;
using test::WriteFile;

// Boxes answered by the fake; as a real box does when it closes, each makes
// the window active again.
class ReactivatingDialogs : public FakeUserDialogs {
public:
    QWidget* Window = nullptr;

    void ErrorBox(QWidget* parent, const QString& text) override {
        FakeUserDialogs::ErrorBox(parent, text);
        Reactivate();
    }
    void InformationBox(QWidget* parent, const QString& text) override {
        FakeUserDialogs::InformationBox(parent, text);
        Reactivate();
    }
    void MessageBox(QWidget* parent, const QString& text) override {
        FakeUserDialogs::MessageBox(parent, text);
        Reactivate();
    }
    std::optional<QString> InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                    const QString& value) override {
        auto answer = FakeUserDialogs::InputBox(parent, caption, prompt, value);
        Reactivate();
        return answer;
    }

private:
    void Reactivate() {
        if (!Window)
            return;
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(Window, &activate);
    }
};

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
        window_->ProtocolBox->setCurrentIndex(0); // these cases are about plain FTP
        window_->show();
        dialogs_.Window = window_.get();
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
    QStringList LocalNames(bool selectedOnly = false) {
        QStringList names;
        for (int i = 0; i < W().FileListView->count(); ++i) {
            if (!selectedOnly || W().FileListView->item(i)->isSelected())
                names << W().FileListView->item(i)->text();
        }
        return names;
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
    ReactivatingDialogs dialogs_;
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
    // Entries share one icon of each kind.
    QSet<qint64> fileIcons, folderIcons;
    for (const char* file : {"..", "b.jpg", "index.html"})
        fileIcons << W().RemoteList->findItems(file, Qt::MatchExactly)[0]->icon(0).cacheKey();
    for (const char* folder : {"empty", "my photos", "photos"})
        folderIcons << W().RemoteList->findItems(folder, Qt::MatchExactly)[0]->icon(0).cacheKey();
    EXPECT_EQ(fileIcons.size(), 1);
    EXPECT_EQ(folderIcons.size(), 1);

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
    // The box says why: the server's reply, the name as typed and the resolver's reason.
    struct Case {
        const char* host; // nullptr: the test server
        const char* password;
        const char* box;
    };
    const Case cases[] = {
        {nullptr, "wrong", "error: Connection failed\n530 "},
        {"No-Such-Host.invalid", "pw", "message: Invalid host\n\"No-Such-Host.invalid\": "},
        {"ftp.example.org:99999", "pw", "message: Invalid host\n\"ftp.example.org:99999\": "},
    };
    for (const Case& c : cases) {
        dialogs_.Shown.clear();
        ConnectWith(c.password, c.host ? QString(c.host) : QString());
        ASSERT_EQ(dialogs_.Shown.size(), 1) << c.box;
        EXPECT_TRUE(dialogs_.Shown[0].startsWith(c.box)) << dialogs_.Shown[0].toStdString();
        EXPECT_GT(dialogs_.Shown[0].size(), strlen(c.box)) << c.box; // a reason follows
        EXPECT_EQ(W().StatePanel->text(), "Povezava ali prenos ni uspel");
        EXPECT_EQ(W().ProgressPanel->text(), "Connect or transfer not successful");
        QApplication::processEvents(); // the status bar's layout
        if (!test::UnderWine()) {      // kWineFonts
            EXPECT_GE(W().ProgressPanel->width(), W().ProgressPanel->sizeHint().width()); // whole
        }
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

// Publish changes sends the shown folder into the remote one, the next time
// only what changed; what the gallery lost goes only when the user says so.
TEST_F(UploadWindowTest, PublishChangesSendsOnlyWhatChangedAndAsksBeforeRemoving) {
    WriteFile(gallery_.filePath("a.jpg"), "picture a");
    WriteFile(gallery_.filePath("b.jpg"), "picture b");
    WriteFile(gallery_.filePath("g1.html"), "<IMG SRC=\"a.jpg\">");
    WriteFile(gallery_.filePath("g.html"), "<A HREF=\"g1.html\">");
    const QDir remote(root_.filePath(QFileInfo(gallery_.path()).fileName()));

    // Not connected: it says so and sends nothing.
    W().SetLocalFolder(gallery_.path());
    QTest::mouseClick(W().PublishButton, Qt::LeftButton);
    EXPECT_EQ(dialogs_.Shown, QStringList{"error: Connect to the server first, then publish."});

    W().PassiveCheck->setChecked(true);
    W().ConnectionsBox->setValue(3);
    ConnectWith("pw");
    W().SetLocalFolder(gallery_.path());
    dialogs_.Shown.clear();
    QTest::mouseClick(W().PublishButton, Qt::LeftButton);
    EXPECT_FALSE(W().PublishButton->isEnabled()); // no second command meanwhile
    Wait();
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    EXPECT_EQ(W().LastPublish().Sent, 4);
    EXPECT_EQ(ReadFile(remote.filePath("b.jpg")), "picture b");
    EXPECT_TRUE(QFile::exists(remote.filePath(".ardok-published")));
    EXPECT_EQ(W().StatePanel->text(), "Published: 4 sent, 0 up to date, 0 removed");
    EXPECT_TRUE(W().ProgressPanel->text().startsWith("4 of 4 files"))
        << W().ProgressPanel->text().toStdString();
    EXPECT_TRUE(RemoteNames().contains(QFileInfo(gallery_.path()).fileName()));

    // b.jpg and its page are gone, the index changed: the removal is asked
    // for once; declined, the files stay and the window says how many.
    QFile::remove(gallery_.filePath("b.jpg"));
    WriteFile(gallery_.filePath("g.html"), "<A HREF=\"g1.html\">, changed");
    dialogs_.Answers = {false};
    QTest::mouseClick(W().PublishButton, Qt::LeftButton);
    Wait();
    ASSERT_EQ(dialogs_.Shown.size(), 1);
    EXPECT_TRUE(dialogs_.Shown[0].startsWith("question: These files that an earlier publish"));
    EXPECT_TRUE(dialogs_.Shown[0].endsWith("/b.jpg")) << dialogs_.Shown[0].toStdString();
    EXPECT_EQ(W().LastPublish().Sent, 1);
    EXPECT_EQ(W().LastPublish().UpToDate, 2);
    EXPECT_TRUE(QFile::exists(remote.filePath("b.jpg")));
    EXPECT_TRUE(W().StatePanel->text().endsWith(
        "Files kept on the server that the gallery no longer has: 1"))
        << W().StatePanel->text().toStdString();

    // Said yes: it goes, and nothing else is sent.
    dialogs_.Shown.clear();
    dialogs_.Answers = {true};
    QTest::mouseClick(W().PublishButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(dialogs_.Shown.size(), 1);
    EXPECT_FALSE(QFile::exists(remote.filePath("b.jpg")));
    EXPECT_EQ(W().StatePanel->text(), "Published: 0 sent, 3 up to date, 1 removed");
}

// A gallery not yet on the server is the usual first publish: the steps into
// its missing folders fail on purpose, and the status bar tells what the
// publish does instead of a failure. A folder that truly cannot be entered (a
// file holds its name) is still told, in the status bar and in a box.
TEST_F(UploadWindowTest, AGalleryNotYetOnTheServerIsNoFailureButAFolderThatCannotBeEnteredIs) {
    WriteFile(gallery_.filePath("g1.html"),
              "<A HREF=\"a.jpg\"><IMG SRC=\"web/a.jpg.jpg\" WIDTH=\"9\"");
    WriteFile(gallery_.filePath("a.jpg"), "picture a");
    WriteFile(gallery_.filePath("web/a.jpg.jpg"), "web copy");
    const QString name = QFileInfo(gallery_.path()).fileName();
    const QString surveying = "Reading what the server holds of " + name + "/…";
    WriteFile(root_.filePath(name), "a file where the gallery's folder would go");
    W().PassiveCheck->setChecked(true);
    W().ConnectionsBox->setValue(1);
    ConnectWith("pw");
    W().SetLocalFolder(gallery_.path());
    // What the status bar says right after each command the server refused.
    QStringList afterRefusals;
    QObject::connect(&W().Client(), &FtpClient::Failure, W().StatePanel,
                     [&] { afterRefusals << W().StatePanel->text(); });
    QString stateAtBox;
    dialogs_.OnShown = [&](const QString&) { stateAtBox = W().StatePanel->text(); };

    dialogs_.Shown.clear();
    QTest::mouseClick(W().PublishButton, Qt::LeftButton);
    Wait();
    ASSERT_EQ(dialogs_.Shown.size(), 1) << dialogs_.Shown.join('|').toStdString();
    EXPECT_TRUE(dialogs_.Shown[0].startsWith("general: 550")) << dialogs_.Shown[0].toStdString();
    EXPECT_EQ(stateAtBox, "ChangeDir failure");
    EXPECT_FALSE(W().LastPublish().AllInPlace());

    QFile::remove(root_.filePath(name));
    afterRefusals.clear();
    dialogs_.Shown.clear();
    QTest::mouseClick(W().PublishButton, Qt::LeftButton);
    Wait();
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    EXPECT_EQ(ReadFile(root_.filePath(name + "/web/a.jpg.jpg")), "web copy");
    // Refused: the survey's step into the gallery, then the first step into
    // each folder before it is made.
    ASSERT_GE(afterRefusals.size(), 2);
    EXPECT_EQ(afterRefusals[0], surveying);
    EXPECT_FALSE(afterRefusals.contains("ChangeDir failure"))
        << afterRefusals.join('|').toStdString();
    EXPECT_EQ(W().StatePanel->text(), "Published: 3 sent, 0 up to date, 0 removed");
    dialogs_.OnShown = nullptr;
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
    EXPECT_EQ(dialogs_.Shown.last(),
              "general: " + QString::fromStdString(texts_[text::kUnsafeName]));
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
                           "error: " + QString::fromStdString(texts_[text::kActiveModeFailed])}));
    EXPECT_EQ(W().StatePanel->text(), "Povezava ali prenos ni uspel");
    EXPECT_FALSE(W().Client().IsConnected());
}

TEST_F(UploadWindowTest, DisconnectStopsAConnectThatWaitsForASilentServer) {
    // Takes the connection and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    for (const QString& host : {QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()),
                                QStringLiteral("localhost:%1").arg(silent.serverPort())}) {
        W().HostEdit->setText(host);
        W().UserEdit->setText("web");
        W().PasswordEdit->setText("pw");
        dialogs_.Shown.clear();
        QSignalSpy taken(&silent, &QTcpServer::newConnection);
        QTest::mouseClick(W().ConnectButton, Qt::LeftButton);
        EXPECT_TRUE(W().StatePanel->text().startsWith("Connecting to ")) << host.toStdString();
        // Past the name and the connection: the greeting is what it waits for.
        ASSERT_TRUE(taken.wait(30000)) << host.toStdString();
        EXPECT_TRUE(W().IsBusy());
        EXPECT_FALSE(W().ConnectButton->isEnabled());
        EXPECT_TRUE(W().DisconnectButton->isEnabled());

        QTest::mouseClick(W().DisconnectButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !W().IsBusy(); }, 10000)) << host.toStdString();
        EXPECT_EQ(W().StatePanel->text(), "Disconnected");
        EXPECT_TRUE(W().ProgressPanel->text().isEmpty());
        EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
        EXPECT_TRUE(W().ConnectButton->isEnabled());
        EXPECT_FALSE(W().Client().IsConnected());
        delete silent.nextPendingConnection();
    }
}

// Boxes closing (the connect's, the folder name's) leave the local side alone:
// the folder browsed to and the files selected in it.
TEST_F(UploadWindowTest, TheLocalSelectionSurvivesConnectAndCreateDirectory) {
    WriteFile(gallery_.filePath("a.jpg"), "a");
    WriteFile(gallery_.filePath("sub/b.jpg"), "b");
    WriteFile(gallery_.filePath("sub/c.jpg"), "c");
    for (const QString& folder : {gallery_.path(), gallery_.filePath("sub")}) {
        W().SetLocalFolder(folder);
        const QString chosen = LocalNames().first();
        Select({chosen});
        ConnectWith("pw");
        dialogs_.Inputs = {QString("made in ") + QFileInfo(folder).fileName()};
        QTest::mouseClick(W().CreateFolderButton, Qt::LeftButton);
        Wait();
        EXPECT_EQ(W().LocalFolder(), QDir::cleanPath(folder));
        EXPECT_EQ(LocalNames(true), QStringList{chosen});

        QTest::mouseClick(W().UploadButton, Qt::LeftButton);
        Wait();
        EXPECT_TRUE(QFile::exists(root_.filePath(chosen))) << chosen.toStdString();
    }
    EXPECT_FALSE(QFile::exists(root_.filePath("c.jpg")));
}

TEST_F(UploadWindowTest, PassiveModeTickedWhileConnectedCountsFromTheNextTransfer) {
    test::FtpTestServer server("fault_ftp_server.py", {"passive-only"});
    ASSERT_NE(server.Port(), 0);
    ConnectWith("any", server.HostField()); // active: its listing is refused
    EXPECT_EQ(W().StatePanel->text(), "Povezava ali prenos ni uspel");
    ASSERT_TRUE(W().Client().IsConnected());
    EXPECT_EQ(RemoteNames(), QStringList{".."});

    W().PassiveCheck->click();
    DoubleClickRemote("..");
    EXPECT_EQ(RemoteNames(), (QStringList{"..", "photos", "index.html"}));
}

// A listing that never ends stops at its limit, with a message; the entries
// listed so far stay.
TEST_F(UploadWindowTest, AnEndlessListingStopsWithAMessage) {
    test::FtpTestServer endless("fault_ftp_server.py", {"endless-list"});
    ASSERT_NE(endless.Port(), 0);
    ConnectWith("any", endless.HostField());
    EXPECT_EQ(dialogs_.Shown,
              (QStringList{"information: Connected successfuly",
                           "error: " + QString::fromStdString(texts_[text::kListingStopped])}));
    EXPECT_EQ(W().RemoteList->topLevelItemCount(), kMaxListingEntries + 1);
    EXPECT_TRUE(W().Client().IsConnected());
}

// The first filter offers every picture the main window lists, whatever the
// case of its name, and the pages.
TEST_F(UploadWindowTest, TheFiltersMatchNamesAsTheMainWindowDoes) {
    for (const char* name : {"a.jpg", "meadow.jpeg", "UPPER.JPG", "Old.JPE", "b.gif", "page.html",
                             "notes.txt", ".hidden.jpg", "c.png", "d.WEBP", "e.heic", "f.heif"})
        WriteFile(gallery_.filePath(name), "x");
    QDir(gallery_.path()).mkdir("folder.jpg");
    W().SetLocalFolder(gallery_.path());
    const QStringList classic = {"a.jpg",   "b.gif",     "meadow.jpeg",
                                 "Old.JPE", "page.html", "UPPER.JPG"};
    EXPECT_EQ(LocalNames(), classic);
    // A gallery with web copies: its pages may link PNG and WebP pictures.
    W().SetModernFormats(true);
    EXPECT_EQ(LocalNames(), (QStringList{"a.jpg", "b.gif", "c.png", "d.WEBP", "e.heic", "f.heif",
                                         "meadow.jpeg", "Old.JPE", "page.html", "UPPER.JPG"}));
    W().SetModernFormats(false);
    EXPECT_EQ(LocalNames(), classic);
    W().FilterBox->setCurrentIndex(2); // "JPG, GIF"
    EXPECT_EQ(LocalNames(), (QStringList{"a.jpg", "b.gif", "UPPER.JPG"}));
    W().FilterBox->setCurrentIndex(5); // "(*.*)"
    EXPECT_EQ(LocalNames().size(), 11);
}

// The folder list moves the local side; a folder whose names do not come (a
// network mount gone away) leaves the window working, its names arrive when
// they come, and never once the user has gone elsewhere.
TEST_F(UploadWindowTest, AFolderThatDoesNotAnswerLeavesTheWindowWorking) {
    const QString slow = QDir::cleanPath(gallery_.filePath("slow"));
    WriteFile(gallery_.filePath("top.jpg"), "t");
    WriteFile(slow + "/s1.jpg", "1");
    WriteFile(slow + "/s2.html", "2");
    auto activate = [this](const QString& folder) {
        const int row = W().FolderList->RowOf(folder);
        ASSERT_GE(row, 0) << folder.toStdString();
        emit W().FolderList->itemActivated(W().FolderList->item(row));
    };
    for (const bool leave : {false, true}) {
        auto entries = std::make_shared<test::GatedFolderEntries>(slow);
        W().SetFolderEntries(entries);
        ASSERT_TRUE(W().SetLocalFolder(gallery_.path()));
        EXPECT_EQ(LocalNames(), QStringList{"top.jpg"});
        activate(slow);
        EXPECT_EQ(W().LocalFolder(), slow);
        EXPECT_EQ(W().FolderList->Folder(), slow);
        EXPECT_TRUE(W().LocalListingPending());
        EXPECT_TRUE(LocalNames().isEmpty());

        // Meanwhile the window answers: it connects and lists the server.
        ConnectWith("pw");
        EXPECT_TRUE(RemoteNames().contains("photos"));
        if (leave)
            activate(QDir::cleanPath(gallery_.path()));
        entries->Open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return entries->Answered() == 1; }, 10000));
        // Also a late answer that was posted all the same has been handled then.
        ASSERT_TRUE(QTest::qWaitFor([&] { return W().LocalListingsAtRest(); }, 10000));
        EXPECT_EQ(LocalNames(), leave ? QStringList{"top.jpg"} : QStringList({"s1.jpg", "s2.html"}))
            << leave;
        QTest::mouseClick(W().DisconnectButton, Qt::LeftButton);
        Wait();
    }
}

// "FTP, encrypted when the server offers TLS" against a server without TLS goes
// on in clear and says so once for each host, in later runs neither.
TEST_F(UploadWindowTest, AServerWithoutTlsIsToldOncePerHost) {
    const QString plain = "message: " + QString::fromStdString(texts_[text::kPlainFallback]);
    test::FtpTestServer other("local_ftp_server.py", QStringList{root_.path(), "web", "pw"});
    ASSERT_NE(other.Port(), 0);
    const struct {
        const char* Name;
        QString Host;
        bool NewRun;
        bool Told;
    } cases[] = {
        {"first time", server_->HostField(), false, true},
        {"again", server_->HostField(), false, false},
        {"in a later run", server_->HostField(), true, false},
        {"another host", other.HostField(), true, true},
        {"that host again", other.HostField(), false, false},
    };
    for (const auto& c : cases) {
        if (c.NewRun) {
            window_ = std::make_unique<UploadWindow>(
                dialogs_, settings_, [this] { return gallery_.path(); }, "help");
            window_->ApplyLanguageTexts(texts_);
            window_->show();
            dialogs_.Window = window_.get();
        }
        W().ProtocolBox->setCurrentIndex(1);
        dialogs_.Shown.clear();
        ConnectWith("pw", c.Host);
        ASSERT_TRUE(W().CurrentConnection().IsConnected()) << c.Name;
        EXPECT_EQ(W().SecurityPanel->text(), "Not encrypted") << c.Name;
        const QString told = plain.arg(c.Host);
        EXPECT_EQ(dialogs_.Shown.contains(told), c.Told)
            << c.Name << ": " << dialogs_.Shown.join('|').toStdString();
        QTest::mouseClick(W().DisconnectButton, Qt::LeftButton);
        Wait();
    }
}

// Counts the layout requests a widget has handled.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~LayoutRequests() override { widget_->removeEventFilter(this); }
    int Handled = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == widget_ && e->type() == QEvent::LayoutRequest) {
            // Counted once the widget is through with it.
            QTimer::singleShot(0, this, [this] { ++Handled; });
        }
        return false;
    }

private:
    QWidget* widget_;
};

// An SSH session names its cipher: a long text in the status bar shortens
// there and never widens the window.
TEST_F(UploadWindowTest, ALongSecurityTextLeavesTheWindowItsWidth) {
    W().layout()->activate();
    QApplication::processEvents();
    const int width = W().width();
    W().SecurityPanel->setText(QString::fromStdString(texts_[text::kEncrypted])
                                   .arg("SSH, chacha20-poly1305@openssh.com, curve25519-sha256"));
    LayoutRequests relaid(window_.get());
    W().StatePanel->setText("Upload success");
    W().ProgressPanel->setText("4057/4057");
    // The status bar lays itself out anew, then the window its own layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relaid.Handled > 0; }, 10000));
    EXPECT_EQ(W().width(), width);
    EXPECT_TRUE(W().SecurityPanel->Elided());
    EXPECT_LE(W().SecurityPanel->mapTo(window_.get(), QPoint(W().SecurityPanel->width(), 0)).x(),
              width);
}

TEST_F(UploadWindowTest, ButtonsGrowWithTheirTextsInEveryLanguage) {
    if (test::UnderWine())
        GTEST_SKIP() << kWineFonts;
    for (const LanguageNumber language : {Slovene, English, German, Spanish, Portuguese}) {
        LanguageTexts texts;
        LoadLanguageTexts(texts, language);
        W().ApplyLanguageTexts(texts);
        W().layout()->activate();
        QApplication::processEvents();
        const auto right = [&](QWidget* widget) {
            return widget->mapTo(window_.get(), QPoint(widget->width(), 0)).x();
        };
        const auto left = [&](QWidget* widget) {
            return widget->mapTo(window_.get(), QPoint()).x();
        };
        EXPECT_GE(W().PublishButton->width(), W().PublishButton->sizeHint().width()) << language;
        for (QPushButton* button : {W().ConnectButton, W().ChangeFolderButton,
                                    W().CreateFolderButton, W().DisconnectButton}) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << language << " " << button->text().toStdString();
            EXPECT_GE(button->width(), 123) << language;
        }
        EXPECT_GE(W().ConnectButton->width(), 259);
        EXPECT_LE(right(W().CreateFolderButton), left(W().ChangeFolderButton)) << language;
        EXPECT_EQ(left(W().CreateFolderButton), left(W().ConnectButton)) << language;
        for (QWidget* widget :
             std::initializer_list<QWidget*>{W().UserEdit, W().PasswordEdit, W().ConnectButton,
                                             W().ChangeFolderButton, W().DisconnectButton})
            EXPECT_EQ(right(widget), right(W().HostEdit)) << language;
    }
}

#ifndef _WIN32
// Thumbnails go as their folder's files do: a link leading out of the folder
// stays behind, and the window says so. (Symbolic links as Linux has them; on
// Windows QFile::link makes shell links, which are files.)
TEST_F(UploadWindowTest, AThumbnailLinkLeadingOutOfItsFolderIsNotSent) {
    WriteFile(gallery_.filePath("trip.html"), "<IMG SRC=\"thumbs/a.jpg.jpg\"");
    WriteFile(gallery_.filePath("thumbs/a.jpg.jpg"), "thumbnail a");
    WriteFile(gallery_.filePath("secret"), "private key");
    ASSERT_TRUE(QFile::link(gallery_.filePath("secret"), gallery_.filePath("thumbs/b.jpg.jpg")));
    ConnectWith("pw");
    W().SetLocalFolder(gallery_.path());
    Select({"trip.html"});
    dialogs_.Shown.clear();
    QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(ReadFile(root_.filePath("thumbs/a.jpg.jpg")), "thumbnail a");
    EXPECT_FALSE(QFile::exists(root_.filePath("thumbs/b.jpg.jpg")));
    ASSERT_EQ(dialogs_.Shown.size(), 1);
    EXPECT_EQ(dialogs_.Shown[0], "error: " + QString::fromStdString(texts_[text::kFilesNotSent]) +
                                     "\nthumbs/b.jpg.jpg: a link that leads outside the folder");
}
#endif

// A page that shows a web copy and links no original (the originals are not
// published, or browsers show none of its kind): the original stays behind,
// and the status bar says how many, which and why, after an upload as after
// a publish, in the window's language.
TEST_F(UploadWindowTest, OriginalsShownOnlyAsWebCopiesStayBehindAndTheStatusBarNamesThem) {
    WriteFile(gallery_.filePath("g1.html"),
              "<A HREF=\"a.jpg\"><IMG SRC=\"web/a.jpg.jpg\" WIDTH=\"9\"");
    WriteFile(gallery_.filePath("g2.html"), "<IMG SRC=\"web/c.jpg.jpg\" WIDTH=\"9\"");
    WriteFile(gallery_.filePath("g3.html"), "<IMG SRC=\"web/phone.heic.jpg\" WIDTH=\"9\"");
    for (const QString name : {"a.jpg", "c.jpg", "phone.heic"}) {
        WriteFile(gallery_.filePath(name), "original");
        WriteFile(gallery_.filePath("web/" + name + ".jpg"), "web copy");
    }
    const QString name = QFileInfo(gallery_.path()).fileName();
    const QString reason = "since the pages show only their web copies";
    W().PassiveCheck->setChecked(true);
    ConnectWith("pw");
    W().SetModernFormats(true);
    W().SetLocalFolder(gallery_.path());

    Select(LocalNames());
    dialogs_.Shown.clear();
    QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    Wait();
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    EXPECT_EQ(ReadFile(root_.filePath("a.jpg")), "original");
    EXPECT_EQ(ReadFile(root_.filePath("web/phone.heic.jpg")), "web copy");
    EXPECT_FALSE(QFile::exists(root_.filePath("c.jpg")));
    EXPECT_FALSE(QFile::exists(root_.filePath("phone.heic")));
    EXPECT_EQ(W().StatePanel->text(),
              "Originals that stay behind: 2, " + reason + " (c.jpg, phone.heic)");
    EXPECT_EQ(W().StatePanel->Tip(), W().StatePanel->text());

    dialogs_.Shown.clear();
    QTest::mouseClick(W().PublishButton, Qt::LeftButton);
    Wait();
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(root_.filePath(name + "/a.jpg")));
    EXPECT_FALSE(QFile::exists(root_.filePath(name + "/c.jpg")));
    EXPECT_FALSE(QFile::exists(root_.filePath(name + "/phone.heic")));
    const QString published = "Published: 7 sent, 0 up to date, 0 removed";
    const QString behind = "Originals that stay behind: 2, " + reason + " (" + name + "/c.jpg, " +
                           name + "/phone.heic)";
    EXPECT_EQ(W().StatePanel->text(), published + "; " + behind);
    EXPECT_EQ(W().StatePanel->Tip(), published + "\n" + behind); // a line each

    LanguageTexts german;
    LoadLanguageTexts(german, German);
    W().ApplyLanguageTexts(german);
    Select({"g2.html", "c.jpg"});
    QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    Wait();
    EXPECT_EQ(W().StatePanel->text(),
              "Nicht gesendete Originale: 1, da die Seiten nur ihre Webkopien zeigen (c.jpg)");
}

// A new run starts with empty panels: what the last one left there never
// passes for the new one's news.
TEST_F(UploadWindowTest, ANewRunClearsThePanelsTheLastOneFilled) {
    WriteFile(gallery_.filePath("a.jpg"), "picture a");
    WriteFile(gallery_.filePath("g1.html"), "<IMG SRC=\"a.jpg\">");
    W().PassiveCheck->setChecked(true);
    ConnectWith("pw");
    W().SetLocalFolder(gallery_.path());
    const auto upload = [&] {
        Select({"a.jpg"});
        QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    };
    const auto publish = [&] { QTest::mouseClick(W().PublishButton, Qt::LeftButton); };
    const struct {
        const char* Name;
        std::function<void()> Start;
        QString Progress; // once the run is over
    } runs[] = {
        {"upload", upload, "9/9"},
        {"publish after an upload", publish, "2 of 2 files"},
        {"upload after a publish", upload, "9/9"},
        {"publish again", publish, ""},
    };
    for (const auto& run : runs) {
        ASSERT_FALSE(W().StatePanel->text().isEmpty()) << run.Name;
        run.Start();
        ASSERT_TRUE(W().IsBusy()) << run.Name; // nothing of it has come back yet
        EXPECT_EQ(W().StatePanel->text(), "") << run.Name;
        EXPECT_EQ(W().StatePanel->Tip(), "") << run.Name;
        EXPECT_EQ(W().ProgressPanel->text(), "") << run.Name;
        Wait();
        EXPECT_TRUE(W().ProgressPanel->text().startsWith(run.Progress))
            << run.Name << ": " << W().ProgressPanel->text().toStdString();
    }
}

#ifdef ARDOK_TEST_MODERN_FORMATS
// A JPEG's start with an EXIF block that holds a place: all the search reads.
QByteArray LocatedJpegStart() {
    const std::string exif = std::string("Exif\0\0", 6) + test::ExifTiff(1, 46, 14);
    QByteArray located("\xFF\xD8\xFF\xE1", 4);
    located += char((exif.size() + 2) >> 8);
    located += char((exif.size() + 2) & 0xFF);
    located += QByteArray(exif.data(), static_cast<int>(exif.size()));
    return located + QByteArray("\xFF\xDA\x00\x02", 4);
}

// A gallery page that links an original holding the place it was taken: the
// box names it before anything goes, and the answer decides whether it goes.
TEST_F(UploadWindowTest, OriginalsWithALocationAreAskedAboutFirst) {
    const QByteArray located = LocatedJpegStart();
    WriteFile(gallery_.filePath("g1.html"),
              "<A HREF=\"a.jpg\"><IMG SRC=\"web/a.jpg.jpg\" WIDTH=\"9\"");
    WriteFile(gallery_.filePath("a.jpg"), located);
    WriteFile(gallery_.filePath("web/a.jpg.jpg"), "web copy");
    ConnectWith("pw");
    W().SetLocalFolder(gallery_.path());
    const QString box = "choice: " + QString::fromStdString(texts_[text::kLocationInOriginals]) +
                        "\na.jpg [Send anyway | Leave those originals out]";

    for (const bool sendAnyway : {false, true}) {
        Select({"g1.html", "a.jpg"});
        dialogs_.Shown.clear();
        dialogs_.Answers = {sendAnyway};
        dialogs_.OnShown = [&](const QString&) {
            EXPECT_FALSE(QFile::exists(root_.filePath("web/a.jpg.jpg"))); // nothing sent yet
        };
        QTest::mouseClick(W().UploadButton, Qt::LeftButton);
        Wait();
        dialogs_.OnShown = nullptr;
        EXPECT_EQ(dialogs_.Shown, QStringList{box});
        EXPECT_EQ(ReadFile(root_.filePath("web/a.jpg.jpg")), "web copy");
        EXPECT_TRUE(QFile::exists(root_.filePath("g1.html")));
        EXPECT_EQ(QFile::exists(root_.filePath("a.jpg")), sendAnyway);
        if (sendAnyway) {
            EXPECT_EQ(ReadFile(root_.filePath("a.jpg")), located);
            EXPECT_EQ(W().StatePanel->text(), "Transaction stop");
        } else { // and the status bar says which stayed behind, and why
            EXPECT_EQ(W().StatePanel->text(), "Originals left out: 1, since they hold the place "
                                              "where they were taken (a.jpg)");
        }
        QDir(root_.filePath("web")).removeRecursively();
    }
}

// "Publish changes" asks as the upload does, before anything goes, and only
// while such an original is about to go. Left out after an earlier publish
// sent it, it is a file the gallery no longer has: removed only when the user
// says so.
TEST_F(UploadWindowTest, PublishChangesAsksAboutOriginalsWithALocationFirst) {
    const QByteArray located = LocatedJpegStart();
    WriteFile(gallery_.filePath("g1.html"),
              "<A HREF=\"a.jpg\"><IMG SRC=\"web/a.jpg.jpg\" WIDTH=\"9\"");
    WriteFile(gallery_.filePath("a.jpg"), located);
    WriteFile(gallery_.filePath("web/a.jpg.jpg"), "web copy");
    const QString name = QFileInfo(gallery_.path()).fileName();
    const QDir remote(root_.filePath(name));
    W().PassiveCheck->setChecked(true);
    ConnectWith("pw");
    W().SetLocalFolder(gallery_.path());
    const QString box = "choice: " + QString::fromStdString(texts_[text::kLocationInOriginals]) +
                        "\n" + name + "/a.jpg [Send anyway | Leave those originals out]";
    const auto publish = [&](std::deque<bool> answers) {
        dialogs_.Shown.clear();
        dialogs_.Answers = answers;
        QTest::mouseClick(W().PublishButton, Qt::LeftButton);
        Wait();
    };

    dialogs_.OnShown = [&](const QString& shown) {
        if (shown.startsWith("choice: ")) {
            EXPECT_FALSE(QFile::exists(remote.filePath("web/a.jpg.jpg"))); // nothing sent yet
        }
    };
    publish({false});
    dialogs_.OnShown = nullptr;
    EXPECT_EQ(dialogs_.Shown, QStringList{box});
    EXPECT_EQ(ReadFile(remote.filePath("web/a.jpg.jpg")), "web copy");
    EXPECT_TRUE(QFile::exists(remote.filePath("g1.html")));
    EXPECT_FALSE(QFile::exists(remote.filePath("a.jpg")));
    EXPECT_FALSE(ReadFile(remote.filePath(".ardok-published")).contains("\ta.jpg"));
    EXPECT_TRUE(W().LastPublish().AllInPlace());
    const QString leftOut =
        "Originals left out: 1, since they hold the place where they were taken (" + name +
        "/a.jpg)";
    EXPECT_EQ(W().StatePanel->text(), "Published: 2 sent, 0 up to date, 0 removed; " + leftOut);

    publish({true});
    EXPECT_EQ(dialogs_.Shown, QStringList{box});
    EXPECT_EQ(ReadFile(remote.filePath("a.jpg")), located);
    EXPECT_EQ(W().LastPublish().Sent, 1);
    EXPECT_EQ(W().StatePanel->text(), "Published: 1 sent, 2 up to date, 0 removed");

    publish({});
    EXPECT_EQ(dialogs_.Shown, QStringList());
    EXPECT_EQ(W().LastPublish().Sent, 0);

    // Changed and left out: the one on the server is an orphan now, asked about.
    WriteFile(gallery_.filePath("a.jpg"), located + "more");
    publish({false, false});
    ASSERT_EQ(dialogs_.Shown.size(), 2);
    EXPECT_EQ(dialogs_.Shown[0], box);
    EXPECT_TRUE(dialogs_.Shown[1].startsWith("question: ")) << dialogs_.Shown[1].toStdString();
    EXPECT_TRUE(dialogs_.Shown[1].endsWith(name + "/a.jpg")) << dialogs_.Shown[1].toStdString();
    EXPECT_EQ(ReadFile(remote.filePath("a.jpg")), located);
    publish({false, true});
    EXPECT_EQ(dialogs_.Shown.size(), 2);
    EXPECT_FALSE(QFile::exists(remote.filePath("a.jpg")));
}
#endif

TEST_F(UploadWindowTest, KeepsHostUserAndPlaceButNeverThePassword) {
    EXPECT_EQ(W().pos(), QPoint(84, 100));
    EXPECT_EQ(W().size(), QSize(664, 430));
    EXPECT_TRUE(W().HostEdit->text().isEmpty());
    EXPECT_FALSE(W().PassiveCheck->isChecked());
    EXPECT_EQ(W().ConnectionsBox->value(), 4);
    EXPECT_EQ(W().PasswordEdit->echoMode(), QLineEdit::Password);

    W().HostEdit->setText("ftp.example.org:2121");
    W().UserEdit->setText("web");
    W().PasswordEdit->setText("secret");
    W().PassiveCheck->setChecked(true);
    W().ConnectionsBox->setValue(6);
    W().CheckPanel->WebAddressEdit->setText(" https://example.org/trips/ ");
    W().close();
    EXPECT_EQ(settings_.Ints["connections"], 6);
    EXPECT_EQ(settings_.Texts["host"], "ftp.example.org:2121");
    EXPECT_EQ(settings_.Texts["webaddress"], "https://example.org/trips/");
    EXPECT_EQ(settings_.Texts["user"], "web");
    EXPECT_EQ(settings_.Ints["passive"], 1);
    EXPECT_EQ(settings_.Ints.count("FTPwidth"), 1u);
    for (const auto& [name, text] : settings_.Texts)
        EXPECT_EQ(text.find("secret"), std::string::npos) << name;

    UploadWindow again(
        dialogs_, settings_, [this] { return gallery_.path(); }, "help");
    EXPECT_EQ(again.HostEdit->text(), "ftp.example.org:2121");
    EXPECT_TRUE(again.PassiveCheck->isChecked());
    EXPECT_EQ(again.CheckPanel->WebAddressEdit->text(), "https://example.org/trips/");
    EXPECT_TRUE(again.PasswordEdit->text().isEmpty());
    EXPECT_EQ(again.ConnectionsBox->value(), 6);
    // A stored number out of range (edited by hand) comes back within 1-8.
    settings_.Ints["connections"] = 99;
    UploadWindow edited(
        dialogs_, settings_, [this] { return gallery_.path(); }, "help");
    EXPECT_EQ(edited.ConnectionsBox->value(), 8);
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
    EXPECT_EQ(W().ConnectButton->text(), QString::fromStdString(german[text::kConnectButton]));
    EXPECT_EQ(W().PassiveCheck->text(), "Passiver Modus");
    EXPECT_EQ(W().UploadButton->text(), "-------->");
    EXPECT_EQ(W().windowTitle(), "Ardok Upload Helper");
}

} // namespace
} // namespace ardok
