#include "SetupWindow.h"

#include "CopyAnimation.h"
#include "FakeUserDialogs.h"
#include "FolderListBox.h"
#include "QtPrinters.h"
#include "SetupProgressWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#ifdef _WIN32
#include "RegistrySettings.h"
#include "ShellLinkReading.h"
#endif

namespace ardok {
namespace {

const QStringList kFiles = {"file_id.diz", "readme.txt", "qz_eng.hlp",
                            "qz_slo.hlp",  "qz_deu.hlp", "ardok-folimar"};
const std::string kSetupName = "Ardok Folimar 0.9";
const QString kWelcome = "information confirm: Welcome!\n\nThis setup program will install Ardok "
                         "Folimar 0.9 to your computer.";
#ifdef _WIN32
const QString kInstalled = "information: The program Ardok Folimar 0.9 was installed successfuly. "
                           "You can start it by clicking on the icon in Windows Start menu.";
#else
const QString kInstalled = "information: The program Ardok Folimar 0.9 was installed successfuly. "
                           "You can start it by clicking on the icon in the applications menu.";
#endif

// A path as the setup window shows it: with the system's separators.
QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A downloaded program with its files, the user's folders and an empty menu,
// all in a temporary folder; the window starts in the user's home.
class SetupWindowTest : public ::testing::Test {
protected:
    SetupWindowTest() {
#ifdef _WIN32
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        QFile::remove(MenuEntry());
#endif
        for (const QString& name : kFiles)
            Write(Source(name), "new " + name.toUtf8());
        QDir().mkpath(Home());
        savedData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath("data")));
        savedCurrent_ = QDir::currentPath();
        QDir::setCurrent(Home());
        window_ = std::make_unique<SetupWindow>(dialogs_, progress_, Source("ardok-folimar"));
        QObject::connect(progress_.Progress, &QProgressBar::valueChanged,
                         [this](int value) { barValues_ << value; });
    }
    ~SetupWindowTest() override {
        window_.reset();
        QDir::setCurrent(savedCurrent_);
        qputenv("XDG_DATA_HOME", savedData_);
#ifdef _WIN32
        QFile::remove(MenuEntry());
        CoUninitialize();
#endif
    }

    QString Source(const QString& name = {}) const {
        return root_.filePath("download/" + name);
    }
    QString Home() const {
        return root_.filePath("home");
    }
#ifdef _WIN32
    // The shortcut in the user's Start-menu "Programs" (of the test's Wine prefix).
    QString MenuEntry() const {
        return QString::fromStdString(
                   LoadStringFromRegistry(kShellFoldersKey, kProgramsFolderValue, "")) +
               "/Ardok Folimar 0.9.lnk";
    }
    bool MenuEntryStarts(const QString& program) const {
        return test::ReadLink(std::filesystem::u8path(MenuEntry().toStdString())).Target ==
               Native(program).toStdString();
    }
#else
    QString MenuEntry() const {
        return root_.filePath("data/applications/Ardok Folimar 0.9.desktop");
    }
    bool MenuEntryStarts(const QString& program) const {
        const QByteArray entry = Read(MenuEntry());
        return entry.contains("Exec=" + program.toUtf8()) ||
               entry.contains("Exec=\"" + program.toUtf8() + "\"");
    }
#endif
    void ClickInstall() {
        QTest::mouseClick(window_->InstallButton, Qt::LeftButton);
    }

    QTemporaryDir root_;
    test::FakeUserDialogs dialogs_;
    SetupProgressWindow progress_;
    std::unique_ptr<SetupWindow> window_;
    QList<int> barValues_;

private:
    QByteArray savedData_;
    QString savedCurrent_;
};

struct LanguageCase {
    int Language;
    const char* Heading;
    const char* ProgressCaption;
    const char* CopyingFiles;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << "language " << c.Language;
}

class SetupWindowLanguage : public SetupWindowTest,
                            public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SetupWindowLanguage, HeadingAndProgressWindowSpeakIt) {
    window_->InstallProgram(kSetupName, GetParam().Language);
    EXPECT_EQ(window_->Heading->text(), GetParam().Heading);
    ClickInstall();
    EXPECT_EQ(progress_.windowTitle(), GetParam().ProgressCaption);
    EXPECT_EQ(progress_.Label->text(), GetParam().CopyingFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SetupWindowLanguage,
    ::testing::Values(LanguageCase{1, "Namestitev za Ardok Folimar 0.9", "Namestitveni program",
                                   "Kopiram datoteke..."},
                      LanguageCase{2, "Setup for Ardok Folimar 0.9", "Setup program",
                                   "Copying files..."},
                      LanguageCase{3, "Setup for Ardok Folimar 0.9", "Setup", "Copying files..."}));

TEST_F(SetupWindowTest, StartProposesAFolderInTheCurrentOneAndCancelClosesIt) {
    EXPECT_FALSE(window_->isVisible());
    dialogs_.Answers = {false};
    window_->InstallProgram(kSetupName, 2);

    EXPECT_EQ(window_->TargetEdit->text(), Native(Home() + "/Ardok Folimar 0.9"));
    EXPECT_EQ(dialogs_.Shown,
              QStringList({kWelcome, "message: Setup is NOT complete.\n\nYou can still install "
                                     "the program later by clicking on the Options menu item."}));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(QFile::exists(MenuEntry()));

    dialogs_.Shown.clear();
    window_->InstallProgram(kSetupName, 2);
    EXPECT_EQ(dialogs_.Shown, QStringList{kWelcome});
    EXPECT_TRUE(window_->isVisible());
    QTest::mouseClick(window_->CloseButton, Qt::LeftButton);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(dialogs_.Shown, QStringList{kWelcome});
}

TEST_F(SetupWindowTest, NewFolderIsMadeOnYesOnlyAndTheInstallEndsInTheMenu) {
    window_->InstallProgram(kSetupName, 2);
    const QString target = window_->TargetEdit->text();
    dialogs_.Shown.clear();

    dialogs_.Answers = {false, false};
    ClickInstall();
    ClickInstall();
    const QString ask = "question: Directory does not exist. Do you want me to create it?";
    EXPECT_EQ(dialogs_.Shown, QStringList({ask, ask}));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(barValues_.isEmpty());

    dialogs_.Shown.clear();
    ClickInstall(); // Yes
    EXPECT_EQ(dialogs_.Shown, QStringList({ask, kInstalled}));
    for (const QString& name : kFiles)
        EXPECT_EQ(Read(target + '/' + name), Read(Source(name))) << name.toStdString();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(progress_.isVisible());
    ASSERT_EQ(barValues_.size(), 501);
    EXPECT_EQ(barValues_.first(), 0);
    EXPECT_EQ(barValues_.last(), 500);
    EXPECT_FALSE(progress_.Animation->IsRunning());
    EXPECT_TRUE(MenuEntryStarts(target + "/ardok-folimar"));
    // The new folder shows in the list.
    EXPECT_GE(window_->Folders->RowOf(QDir::fromNativeSeparators(target)), 0);

    // Again from the menu: greeted again, no question, the entry replaced.
    dialogs_.Shown.clear();
    QFile::remove(MenuEntry());
    window_->InstallProgram(kSetupName, 2);
    window_->TargetEdit->setText(target);
    ClickInstall();
    EXPECT_EQ(dialogs_.Shown, QStringList({kWelcome, kInstalled}));
    EXPECT_TRUE(QFile::exists(MenuEntry()));
}

TEST_F(SetupWindowTest, UnwritableTargetKeepsTheWindowOpen) {
    Write(Home() + "/blocker", "a file where a folder is expected");
    window_->InstallProgram(kSetupName, 2);
    dialogs_.Shown.clear();
    window_->TargetEdit->clear();
    QTest::keyClicks(window_->TargetEdit, Home() + "/blocker/Ardok");
    ClickInstall();

    EXPECT_EQ(dialogs_.Shown,
              QStringList({"question: Directory does not exist. Do you want me to create it?",
                           "message: Can not create directory - try another name!",
                           "message: Copy error - try with another directory name!"}));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(barValues_.isEmpty());
    // The entry is there all the same, starting the program where it was started from.
    EXPECT_TRUE(MenuEntryStarts(Source("ardok-folimar")));
}

TEST_F(SetupWindowTest, FolderListAndDriveBoxSetTheTarget) {
    QDir(Home()).mkdir("Programs");
    window_->InstallProgram(kSetupName, 2);
    window_->Folders->SetFolder(Home());

    const int row = window_->Folders->RowOf(Home() + "/Programs");
    ASSERT_GE(row, 0);
    window_->Folders->setCurrentRow(row);
    QTest::keyClick(window_->Folders, Qt::Key_Return);
    EXPECT_EQ(window_->Folders->Folder(), Home() + "/Programs");
    EXPECT_EQ(window_->TargetEdit->text(), Native(Home() + "/Programs/Ardok Folimar 0.9"));

    // The root volume: one separator before the name.
    ASSERT_GT(window_->Drives->count(), 0);
    const QString root = QDir::rootPath(); // "/", or the system drive's "C:/"
    EXPECT_EQ(window_->Drives->itemData(0).toString(), root);
    window_->Drives->setCurrentIndex(0);
    emit window_->Drives->activated(0);
    EXPECT_EQ(window_->Folders->Folder(), root);
    EXPECT_EQ(window_->TargetEdit->text(), Native(root + "Ardok Folimar 0.9"));
}

TEST_F(SetupWindowTest, HasItsFrameAndSizes) {
    window_->layout()->activate();
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window_->size(), QSize(526, 379));
    EXPECT_EQ(window_->Panel->geometry(), QRect(10, 10, 506, 359));
    EXPECT_EQ(window_->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(window_->Panel->palette().color(QPalette::Window), QColor(87, 87, 87));
    EXPECT_EQ(progress_.size(), QSize(551, 181));
    EXPECT_EQ(progress_.Progress->maximum(), 500);
}

} // namespace
} // namespace ardok
