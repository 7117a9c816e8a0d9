// The upload window checks the gallery it published: pyftpdlib on loopback takes
// the upload into a folder that a web server on loopback serves, and the window
// lists what its visitors get wrong, line for line as "ardok-folimar check".
#include "CheckCommand.h"
#include "GalleryCheckPanel.h"
#include "HelpViewer.h"
#include "UploadWindow.h"

#include "FakeUserDialogs.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "HttpTestServer.h"
#include "LanguageTexts.h"
#include "MemorySettings.h"
#include "PublishedGallery.h"
#include "QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

using test::FakeUserDialogs;
using test::FtpTestServer;
using test::HttpTestServer;
using test::MemorySettings;
using test::PublishedGallery;
using test::ReadFile;
using test::WriteFile;

constexpr int kAllFiles = 5; // the filter entries "(*.*)" and "HTML"
constexpr int kPages = 1;

class GalleryCheckWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gallery_.Made());
        // The window publishes what the web server serves: web/trip/ starts empty.
        ASSERT_TRUE(QDir(Served()).removeRecursively() && QDir().mkpath(Served()));
        ftp_ = std::make_unique<FtpTestServer>("local_ftp_server.py",
                                               QStringList{Served(), "web", "pw"});
        ASSERT_NE(ftp_->Port(), 0);
        LoadLanguageTexts(texts_, English);
        window_ = std::make_unique<UploadWindow>(
            dialogs_, settings_, [this] { return gallery_.Folder(); }, "help");
        window_->ApplyLanguageTexts(texts_);
        window_->ProtocolBox->setCurrentIndex(0);
        Panel().SetLastGallery(
            [this] { return QDir(gallery_.Folder()).filePath(PublishedGallery::kIndexName); });
        window_->show();
    }

    UploadWindow& W() { return *window_; }
    GalleryCheckPanel& Panel() { return *window_->CheckPanel; }
    QString Served() const { return gallery_.WebRoot() + "/trip"; }

    void Connect() {
        W().HostEdit->setText(ftp_->HostField());
        W().UserEdit->setText("web");
        W().PasswordEdit->setText("pw");
        QTest::mouseClick(W().ConnectButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !W().IsBusy(); }, 15000));
        ASSERT_TRUE(W().CurrentConnection().IsConnected())
            << dialogs_.Shown.join('|').toStdString();
    }
    // Uploads every file that the filter lists, then waits for the check that
    // follows.
    void Upload(int filter) {
        ShowFiles(filter);
        W().FileListView->selectAll();
        QTest::mouseClick(W().UploadButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !W().IsBusy(); }, 30000));
        WaitForTheCheck();
    }
    void ShowFiles(int filter) {
        W().FilterBox->setCurrentIndex(filter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !W().LocalListingPending(); }, 10000));
    }
    void WaitForTheCheck() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Panel().IsChecking(); }, 60000));
    }
    void AddressOf(const HttpTestServer& http) {
        Panel().WebAddressEdit->setText(http.Address("/trip/").toString());
    }
    QStringList CheckInTheWindow(const HttpTestServer& http) {
        AddressOf(http);
        QTest::mouseClick(Panel().CheckButton, Qt::LeftButton);
        EXPECT_TRUE(Panel().IsChecking());
        WaitForTheCheck();
        return Panel().Report();
    }
    QStringList CheckOnTheCommandLine(const HttpTestServer& http, const char* language = "en") {
        std::vector<std::string> words = {
            gallery_.Index(http.Address("/")).toString(QUrl::FullyEncoded).toStdString(),
            "--folder", gallery_.Folder().toStdString(), "--language", language};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        std::ostringstream out, err;
        RunCheckCommand(static_cast<int>(argv.size()), argv.data(), out, err);
        QStringList lines = QString::fromStdString(out.str()).split('\n');
        lines.removeLast(); // after the last line end
        return lines;
    }
    // The served copy as the gallery folder has it.
    void Restore() {
        QFile::remove(Served() + "/Sunrise.jpg");
        for (const QString& file : gallery_.Files())
            WriteFile(gallery_.Served(file), ReadFile(QDir(gallery_.Folder()).filePath(file)));
    }

    PublishedGallery gallery_;
    std::unique_ptr<FtpTestServer> ftp_;
    FakeUserDialogs dialogs_;
    MemorySettings settings_;
    LanguageTexts texts_;
    std::unique_ptr<UploadWindow> window_;
};

QString Summary(int files, int problems) {
    return QStringLiteral("Files checked: %1, problems found: %2.").arg(files).arg(problems);
}

TEST_F(GalleryCheckWindowTest, AfterAPublishTheWindowListsWhatVisitorsGetWrong) {
    HttpTestServer http(gallery_.WebRoot());
    ASSERT_NE(http.Port(), 0);
    AddressOf(http);
    Connect();
    Upload(kAllFiles);
    // A sound gallery: nothing listed, the summary alone.
    const int files = static_cast<int>(gallery_.Files().size());
    EXPECT_EQ(Panel().Report(), QStringList{Summary(files, 0)})
        << dialogs_.Shown.join('|').toStdString();
    EXPECT_EQ(Panel().ProgressLabel->text(), Summary(files, 0));
    EXPECT_TRUE(Panel().ResultsView->isHidden());
    EXPECT_TRUE(Panel().HtaccessButton->isHidden());
    EXPECT_EQ(CheckOnTheCommandLine(http), Panel().Report());

    const QString page = QStringLiteral("trip #1 & more2.html");
    const struct {
        const char* name;
        QStringList serverOptions; // none: python3 -m http.server
        std::function<void()> plant;
        QString line; // after the gallery's address; "#" and "&" stay encoded, as in a browser
        int problems;
    } faults[] = {
        {"a removed picture",
         {},
         [&] { QFile::remove(gallery_.Served("lanterns.jpg")); },
         "lanterns.jpg: missing: HTTP 404",
         1},
        {"a truncated page",
         {},
         [&] { gallery_.CutServed(page); },
         "trip %231 %26 more2.html: the page on the server is cut short",
         1},
        {"a name in another case",
         {},
         // Through a third name: Windows takes a rename to another case for no change.
         [&] {
             QFile::rename(gallery_.Served("sunrise.jpg"), Served() + "/sunrise.jpg.part");
             QFile::rename(Served() + "/sunrise.jpg.part", Served() + "/Sunrise.jpg");
         },
         "sunrise.jpg: missing: HTTP 404",
         1},
        {"a redirect to another host",
         {"--redirect", "/trip/tiles.gif=http://elsewhere.example/tiles.gif"},
         [] {},
         "tiles.gif: leads to another address: http://elsewhere.example/tiles.gif",
         1},
        {"pages labelled UTF-8",
         {"--page-charset", "utf-8"},
         [] {},
         "trip %231 %26 more.html: the server labels it charset=utf-8, but the page is written in "
         "windows-1250",
         10},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        Restore();
        fault.plant();
        const auto server =
            fault.serverOptions.isEmpty()
                ? std::make_unique<HttpTestServer>(gallery_.WebRoot())
                : std::make_unique<HttpTestServer>(gallery_.WebRoot(), fault.serverOptions);
        ASSERT_NE(server->Port(), 0);
        const QStringList report = CheckInTheWindow(*server);
        const QString base = server->Address("/trip/").toString();
        const QStringList problems =
            report.filter(QRegularExpression("^" + QRegularExpression::escape(base)));
        EXPECT_EQ(problems.size(), fault.problems) << report.join('\n').toStdString();
        EXPECT_EQ(problems.filter(base + fault.line).size(), 1) << report.join('\n').toStdString();
        EXPECT_TRUE(report.last().endsWith(QString("problems found: %1.").arg(fault.problems)))
            << report.join('\n').toStdString();
        EXPECT_EQ(Panel().ResultsView->toPlainText(),
                  report.mid(0, report.size() - 1).join('\n').trimmed());
        EXPECT_FALSE(Panel().ResultsView->isHidden());
        EXPECT_EQ(Panel().HtaccessButton->isHidden(), fault.problems == 1);
        EXPECT_EQ(CheckOnTheCommandLine(*server), report);
    }

    // The charset set right as on Apache: the window writes the line into the
    // gallery folder, and the next upload sends the hidden file along.
    Restore();
    HttpTestServer apache(gallery_.WebRoot(), {"--page-charset", "utf-8", "--htaccess"});
    ASSERT_NE(apache.Port(), 0);
    CheckInTheWindow(apache);
    ASSERT_FALSE(Panel().HtaccessButton->isHidden());
    dialogs_.Shown.clear();
    QTest::mouseClick(Panel().HtaccessButton, Qt::LeftButton);
    EXPECT_EQ(dialogs_.Shown, QStringList{"information: The gallery folder's .htaccess now holds "
                                          "the line: AddDefaultCharset windows-1250"});
    EXPECT_EQ(ReadFile(gallery_.Folder() + "/.htaccess"), "AddDefaultCharset windows-1250\n");
    EXPECT_TRUE(Panel().HtaccessButton->isHidden());
    Upload(kPages);
    EXPECT_EQ(ReadFile(Served() + "/.htaccess"), "AddDefaultCharset windows-1250\n");
    EXPECT_EQ(Panel().Report(), QStringList{Summary(files, 0)});
}

TEST_F(GalleryCheckWindowTest, ACheckEndsWhenAnUploadStartsOrTheWindowCloses) {
    HttpTestServer http(gallery_.WebRoot(),
                        {"--hang", "/trip/" + QString(PublishedGallery::kIndexName)});
    ASSERT_NE(http.Port(), 0);
    Restore();
    Connect();
    AddressOf(http);
    QTest::mouseClick(Panel().CheckButton, Qt::LeftButton); // waits in vain for the index page
    ASSERT_TRUE(Panel().IsChecking());
    EXPECT_EQ(Panel().ProgressLabel->text(), "Checked 0 of 1 files");

    ShowFiles(kPages);
    ASSERT_GT(W().FileListView->count(), 0);
    W().FileListView->item(0)->setSelected(true);
    QTest::mouseClick(W().UploadButton, Qt::LeftButton);
    EXPECT_FALSE(Panel().IsChecking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !W().IsBusy(); }, 15000));
    EXPECT_TRUE(Panel().IsChecking()) << "checked again after the upload";

    W().close();
    EXPECT_FALSE(Panel().IsChecking());
    EXPECT_TRUE(Panel().ProgressLabel->isHidden());
    EXPECT_TRUE(Panel().Report().isEmpty());
    EXPECT_EQ(settings_.Texts["webaddress"], http.Address("/trip/").toString().toStdString());
}

TEST_F(GalleryCheckWindowTest, AnHtaccessThatCannotBeWrittenIsToldInABox) {
    Restore();
    HttpTestServer http(gallery_.WebRoot(), {"--page-charset", "utf-8"});
    ASSERT_NE(http.Port(), 0);
    CheckInTheWindow(http);
    ASSERT_FALSE(Panel().HtaccessButton->isHidden());
    ASSERT_TRUE(QDir(gallery_.Folder()).mkdir(".htaccess")); // a folder where the file goes
    QTest::mouseClick(Panel().HtaccessButton, Qt::LeftButton);
    ASSERT_EQ(dialogs_.Shown.size(), 1);
    EXPECT_EQ(dialogs_.Shown[0],
              "error: " + QDir::toNativeSeparators(gallery_.Folder() + "/.htaccess") +
                  ": not a file");
    EXPECT_FALSE(Panel().HtaccessButton->isHidden()) << "still to be done";
}

TEST_F(GalleryCheckWindowTest, AFinishedReportIsToldAgainInAnotherLanguage) {
    Restore();
    HttpTestServer http(gallery_.WebRoot(), {"--page-charset", "utf-8"});
    ASSERT_NE(http.Port(), 0);
    const QStringList english = CheckInTheWindow(http);
    LanguageTexts german;
    LoadLanguageTexts(german, German);
    W().ApplyLanguageTexts(german);
    const QStringList report = Panel().Report();
    EXPECT_NE(report, english);
    EXPECT_EQ(report, CheckOnTheCommandLine(http, "de"));
    EXPECT_EQ(Panel().ProgressLabel->text(), report.last());
    EXPECT_EQ(Panel().ResultsView->toPlainText(),
              report.mid(0, report.size() - 1).join('\n').trimmed());
    EXPECT_FALSE(Panel().HtaccessButton->isHidden());
}

// The button waits for an address it can check; F1 in the panel opens the
// window's topic at the part about the field and its buttons, in every help file.
TEST_F(GalleryCheckWindowTest, TheButtonWaitsForAWebAddressAndTheHelpTellsOfIt) {
    const struct {
        const char* typed;
        bool checkable;
    } addresses[] = {
        {"", false},
        {"   ", false},
        {"ftp://example.org/trip/", false},
        {"file:///home/trip/", false},
        {"https://", false},
        {"example.org/trip", true},
        {"https://example.org/trip/", true},
        {" http://127.0.0.1:8080/trip/index.html ", true},
    };
    for (const auto& address : addresses) {
        Panel().WebAddressEdit->setText(address.typed);
        EXPECT_EQ(Panel().CheckButton->isEnabled(), address.checkable) << address.typed;
    }

    const struct {
        const char* file;
        int language;
    } helpFiles[] = {{"qz_eng.hlp", English}, {"qz_deu.hlp", German}, {"qz_slo.hlp", Slovene}};
    for (const auto& help : helpFiles) {
        SCOPED_TRACE(help.file);
        LanguageTexts texts;
        LoadLanguageTexts(texts, help.language);
        UploadWindow window(
            dialogs_, settings_, [this] { return gallery_.Folder(); },
            QStringLiteral(ARDOK_HELP_DIR "/") + help.file);
        window.show();
        window.CheckPanel->WebAddressEdit->setFocus();
        QTest::keyClick(window.CheckPanel->WebAddressEdit, Qt::Key_F1);
        const auto* viewer = window.findChild<HelpViewer*>("Help");
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->CurrentTopic(), 12);
        const QString topic = viewer->Browser->toPlainText();
        for (const int number : {text::kWebAddressLabel, text::kCheckGallery, text::kWriteHtaccess})
            EXPECT_TRUE(topic.contains(QString::fromStdString(texts[number]))) << texts[number];
        // Opened at the part about them; from elsewhere in the window, at the topic.
        const int atTheCheck = viewer->Browser->verticalScrollBar()->value();
        window.HostEdit->setFocus();
        QTest::keyClick(window.HostEdit, Qt::Key_F1);
        EXPECT_EQ(viewer->CurrentTopic(), 12);
        EXPECT_LT(viewer->Browser->verticalScrollBar()->value(), atTheCheck);
    }
}

} // namespace
} // namespace ardok
