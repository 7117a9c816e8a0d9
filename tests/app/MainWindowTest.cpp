#include "MainWindow.h"
#include "DesktopApplication.h"
#include "DesktopLanguage.h"
#include "DirectoryReason.h"
#include "FakeShell.h"
#include "FakeUserDialogs.h"
#include "FileList.h"
#include "FinishedDialog.h"
#include "HelpViewer.h"
#include "ImageSelectionPanel.h"
#include "LanguageTexts.h"
#include "MainMenus.h"
#include "ModalAnswer.h"
#include "OptionsDialog.h"
#include "PageStylePanel.h"
#include "PictureFixtures.h"
#include "PreviewWindow.h"
#include "PrivateUserRegistry.h"
#include "ProgramVersion.h"
#include "QtPrinters.h"
#include "ReadOnlyMount.h"
#include "RecordingSettings.h"
#include "RegistrySettings.h"
#include "SetupWindow.h"
#include "TextNumbers.h"
#include "UploadWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Last: its macros would rename the dialogs' functions of the headers above.
#include "UnderWine.h"

namespace ardok {
namespace {

using test::FakeShell;
using test::FakeUserDialogs;
using test::RecordingSettings;
using test::WhenModalShows;

const QString kNameAndVersion = QString::fromLatin1(kProgramNameAndVersion);

#ifdef _WIN32
// Where Windows keeps the paths of the user's own folders, such as Pictures.
const char* const kUserShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
#endif

QString T(int language, int n) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, language);
    return QString::fromStdString(texts[n]);
}

std::string StoredText(const char* name) {
    return LoadStringFromRegistry(kSettingsKey, name, "<absent>");
}

std::int32_t StoredInt(const char* name) {
    return LoadIntFromRegistry(kSettingsKey, name, -999);
}

// The system's reason when a folder stands where a page should go.
QString Reason() {
    return QString::fromStdString(test::DirectoryReason());
}

QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// Every test runs against its own empty settings store and program folder.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnswerFinishedDialogs();
        ASSERT_TRUE(root_.isValid());
#ifdef _WIN32
        ASSERT_TRUE(registry_.Active());
#endif
        startFolder_ = QDir::currentPath();
        for (const char* sub : {"config", "data", "home", "program", "pictures"})
            QDir(root_.path()).mkpath(sub);
        setenv("XDG_CONFIG_HOME", qPrintable(Path("config")), 1);
        setenv("XDG_DATA_HOME", qPrintable(Path("data")), 1);
        setenv("HOME", qPrintable(Path("home")), 1);
#ifdef _WIN32
        // Windows takes the user's pictures folder from the registry, the test's own.
        SetPicturesFolder("home/Pictures");
#endif
        // A first start follows the desktop's language; these tests expect English,
        // which the C locale gives (with no variable at all Windows' own decides).
        for (const char* variable : {"LC_ALL", "LC_MESSAGES"})
            unsetenv(variable);
        setenv("LANG", "C", 1);
        for (const char* help : {"qz_slo.hlp", "qz_eng.hlp", "qz_deu.hlp"}) {
            QFile file(ProgramFolder() + help);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html><body><h1>Contents</h1><a name=\"11\"></a><p>Main window</p>"
                       "<a name=\"12\"></a><p>Upload</p></body></html>");
        }
    }

    void TearDown() override {
        finishedCloser_.stop();
        app_.reset();
        QDir::setCurrent(startFolder_);
    }

    // A Create without errors ends in the modal finished dialog; the tests answer
    // it with "Nothing" and count it.
    void AnswerFinishedDialogs() {
        finishedCloser_.setInterval(5);
        QObject::connect(&finishedCloser_, &QTimer::timeout, &finishedCloser_, [this] {
            if (app_ && QApplication::activeModalWidget() == &app_->Finished() &&
                app_->Finished().isVisible()) {
                ++finishedShown_;
                app_->Finished().NothingButton->click();
            }
        });
        finishedCloser_.start();
    }

    QString Path(const QString& sub) const {
        return root_.path() + '/' + sub;
    }
    QString ProgramFolder() const {
        return Path("program") + '/';
    }

    MainWindow& Start() {
        app_ = std::make_unique<DesktopApplication>(dialogs_, shell_, settings_, ProgramFolder());
        Window().InstallProgram = [this](const std::string& name, int language) {
            setupCalls_ << QString("%1/%2").arg(QString::fromStdString(name)).arg(language);
        };
        return Window();
    }
    MainWindow& StartAndActivate() {
        Start();
        Window().HandleActivation();
        return Window();
    }
    void Restart() {
        app_.reset();
        settings_.Log.clear();
        setupCalls_.clear();
    }
    void RemoveSettingsStore() {
#ifdef _WIN32
        registry_.RemoveKey(kSettingsKey);
#else
        QDir(Path("config")).removeRecursively();
        QDir(root_.path()).mkpath("config");
#endif
    }
    // Makes SUB the desktop's pictures folder, where a first start opens: on
    // Windows the user's Pictures as the registry names it, elsewhere the XDG
    // user folder.
    void SetPicturesFolder(const QString& sub) {
#ifdef _WIN32
        SaveStringToRegistry(kUserShellFoldersKey, "My Pictures",
                             QDir::toNativeSeparators(Path(sub)).toStdString());
#else
        QFile dirs(Path("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"$HOME/" +
                   QDir(Path("home")).relativeFilePath(Path(sub)).toUtf8() + "\"\n");
#endif
    }
    // The home folder a first start without a pictures folder opens. Windows
    // takes it from the user's profile, which no variable moves.
    QString HomeFolder() const {
#ifdef _WIN32
        return QDir::homePath();
#else
        return QDir::cleanPath(Path("home"));
#endif
    }
    MainWindow& Window() const {
        return app_->Main();
    }
    OptionsDialog& Options() const {
        return app_->Options();
    }

    QString MakePictures(const QStringList& names) {
        for (const QString& name : names) {
            QFile file(Path("pictures/" + name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1500, 'x'));
        }
        return Path("pictures");
    }

    QTemporaryDir root_;
    QString startFolder_;
    FakeUserDialogs dialogs_;
    FakeShell shell_;
#ifdef _WIN32
    // The settings the window keeps in the registry (elsewhere under XDG_CONFIG_HOME).
    test::PrivateUserRegistry registry_;
#endif
    RecordingSettings settings_;
    QStringList setupCalls_;
    std::unique_ptr<DesktopApplication> app_;
    QTimer finishedCloser_;
    int finishedShown_ = 0;
};

// ---- Start-up ---------------------------------------------------------------

TEST_F(MainWindowTest, FirstRunOnAnEmptyStoreUsesTheDefaultsAndStartsSetup) {
    MainWindow& w = Start();
    EXPECT_EQ(w.frameGeometry(), QRect(146, 46, 539, 502));
    // Without a pictures folder the home folder.
    EXPECT_EQ(w.ImageSelection->Folder(), HomeFolder());
    EXPECT_EQ(w.PageStyle->TitleSizeBox->currentText(), "+2");
    EXPECT_EQ(w.PageStyle->TitleFaceBox->currentText(), "Times");
    EXPECT_EQ(w.CurrentLanguage, 2);
    EXPECT_EQ(w.PreviewFactor, 2);
    EXPECT_EQ(w.HelpFile, ProgramFolder() + "qz_eng.hlp");
    EXPECT_EQ(StoredText("prisoten"), "ja");
    EXPECT_TRUE(setupCalls_.isEmpty()) << "setup waits for the first activation";
    EXPECT_FALSE(w.FirstActivationDone);

    w.HandleActivation();
    EXPECT_TRUE(w.FirstActivationDone);
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), "Great adventures");
    EXPECT_EQ(w.PageStyle->BaseNameEdit->text(), "untitled");
    EXPECT_EQ(w.PageStyle->BaseNameLabel->text(), "Name of the files:");
    EXPECT_EQ(setupCalls_, QStringList{QString("%1/2").arg(kNameAndVersion)});
    EXPECT_EQ(StoredText("verzija"), kProgramVersion);
    EXPECT_FALSE(w.PageStyle->PreviewCheck->isChecked());
    EXPECT_FALSE(w.Menus->ViewLastGalleryAction->isEnabled());
    EXPECT_EQ(w.Menus->LanguageGroup->checkedAction(), nullptr);
    EXPECT_EQ(w.Style.BackgroundColor, "FFFFB3");
    EXPECT_EQ(w.Style.TextColor, "000000");
    EXPECT_EQ(w.Style.BorderWidth, 1);
    EXPECT_EQ(w.Style.Columns, 4);
    EXPECT_FALSE(w.Style.Thumbnails);
    EXPECT_EQ(w.Style.ThumbnailSize, 160);
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    EXPECT_FALSE(w.PageStyle->CreateProgress->isVisible());
    EXPECT_EQ(w.HomePageLabel->text().toStdString(), w.HomePageAddress);
}

TEST_F(MainWindowTest, WithoutAStoredLanguageTheDesktopsIsSpokenWhenItIsOneOfTheFive) {
    struct Case {
        const char* Lang;           // nullptr: no locale variable at all
        const char* StoredLanguage; // nullptr: none stored
        int Expected;
    };
    std::vector<Case> cases = {
        {"de_DE.UTF-8", nullptr, German},  {"sl_SI.UTF-8", nullptr, Slovene},
        {"fr_FR.UTF-8", nullptr, English}, {"de_DE.UTF-8", "4", Spanish}, // a stored language wins
        {"de_DE.UTF-8", "0", English},  // as a stored 0 always did
        {"de_DE.UTF-8", "abc", German}, // a value that is no number is none
    };
#ifdef _WIN32
    // Without variables Windows' display language decides; the run under Wine
    // is given a Slovene system for it (see CMakeLists.txt).
    const int display = LanguageOfWindowsLanguageId(GetUserDefaultUILanguage());
    if (test::UnderWine()) {
        EXPECT_EQ(display, Slovene);
    }
    cases.push_back({nullptr, nullptr, display});
#else
    cases.push_back({nullptr, nullptr, English});
#endif
    for (const auto& c : cases) {
        Restart();
        RemoveSettingsStore();
        if (c.Lang)
            setenv("LANG", c.Lang, 1);
        else
            unsetenv("LANG");
        if (c.StoredLanguage)
            SaveStringToRegistry(kSettingsKey, "jezik", c.StoredLanguage);
        MainWindow& w = StartAndActivate();
        const char* lang = c.Lang ? c.Lang : "-";
        EXPECT_EQ(w.CurrentLanguage, c.Expected)
            << lang << " " << (c.StoredLanguage ? c.StoredLanguage : "-");
        EXPECT_EQ(w.PageStyle->BaseNameLabel->text(), T(c.Expected, text::kBaseNameLabel)) << lang;
        EXPECT_EQ(setupCalls_, QStringList{QString("%1/%2").arg(kNameAndVersion).arg(c.Expected)});
    }
}

TEST_F(MainWindowTest, CreationAndFirstActivationReadTheSettingsInTheirOrder) {
    StartAndActivate();
    const QStringList expected = {
        "read HomePageAddress", "read UpdatePageAddress", "read left", "read top", "read width",
        "read height", "read startdir", "read naslov.velikost", "read naslov.pisava",
        "read preview.faktor", "write prisoten", "read jezik", "read thumbnails",
        "read thumbnails.size", "read webcopies", "read webcopies.size", "read originals",
        "read modernpages", "read captions", "read pages.utf8",
        // the upload window, created next, reads its own
        "read host", "read webaddress", "read user", "read passive", "read protocol",
        "read connections", "read FTPleft", "read FTPtop", "read FTPwidth", "read FTPheight",
        "read verzija", "write verzija", "read naslov.naslov", "read preview"};
    EXPECT_EQ(settings_.Log, expected);
}

TEST_F(MainWindowTest, LaterActivationsRedoNothing) {
    MainWindow& w = StartAndActivate();
    w.PageStyle->TitleEdit->setText("typed");
    w.PageStyle->BaseNameEdit->setText("mine");
    settings_.Log.clear();
    w.HandleActivation();
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), "typed");
    EXPECT_EQ(w.PageStyle->BaseNameEdit->text(), "mine");
    EXPECT_TRUE(settings_.Log.isEmpty());
    EXPECT_EQ(setupCalls_.size(), 1);
}

TEST_F(MainWindowTest, ShownWindowDoesItsFirstActivationWorkByItself) {
    MainWindow& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.FirstActivationDone);
    EXPECT_EQ(setupCalls_.size(), 1);
    EXPECT_EQ(w.PageStyle->BaseNameEdit->text(), "untitled");

    // The window's keys: F1 opens topic 11, Ctrl+S creates.
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(w.Help->CurrentFile(), ProgramFolder() + "qz_eng.hlp");
    EXPECT_EQ(w.Help->CurrentTopic(), 11);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.PageStyle->TitleSizeBox, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.Shown, QStringList{"error: No files selected!"});
    w.Help->close();
}

TEST_F(MainWindowTest, CtrlASelectsEveryRowInTheFileListAndIsAboutElsewhere) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg", "c.jpg"});
    MainWindow& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    const struct {
        QWidget* Focus;
        int SelectedAfter;
        int AboutBoxes;
        QString TitleSelection;
    } cases[] = {
        {w.ImageSelection->FileListView, 3, 0, ""},
        // A text field keeps its editing meaning.
        {w.PageStyle->TitleEdit, 0, 0, "Great adventures"},
        {w.PageStyle->CreateButton, 0, 1, ""},
    };
    for (const auto& c : cases) {
        w.ImageSelection->Rows().Clear();
        w.ImageSelection->ReadFolder();
        dialogs_.Shown.clear();
        w.PageStyle->TitleEdit->deselect();
        w.activateWindow();
        c.Focus->setFocus();
        QTest::keyClick(c.Focus, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w.ImageSelection->SelectedCount(), c.SelectedAfter)
            << c.Focus->objectName().toStdString();
        EXPECT_EQ(dialogs_.Shown.filter("information: ").size(), c.AboutBoxes)
            << c.Focus->objectName().toStdString();
        EXPECT_EQ(w.PageStyle->TitleEdit->selectedText(), c.TitleSelection);
    }
}

// Claims every key for the control it watches, as a text field claims Ctrl+U
// (empty the field) under X11's key scheme.
class KeyClaimer : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride)
            e->accept();
        return false;
    }
};

// Ctrl+S and Ctrl+U are the window's wherever the focus is, even where the
// control would take the key. A text field's own Ctrl+X and Ctrl+A stay cut and
// select all.
TEST_F(MainWindowTest, CtrlSAndCtrlUWorkWhateverHasTheFocus) {
    MainWindow& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int uploadsShown = 0;
    QTimer uploadCloser;
    uploadCloser.setInterval(5);
    QObject::connect(&uploadCloser, &QTimer::timeout, &uploadCloser, [&] {
        if (QApplication::activeModalWidget() == &app_->Upload() && app_->Upload().isVisible()) {
            ++uploadsShown;
            app_->Upload().close();
        }
    });
    uploadCloser.start();
    QWidget* const controls[] = {
        w.PageStyle->TitleEdit,           w.PageStyle->BaseNameEdit,
        w.PageStyle->TitleSizeBox,        w.PageStyle->CreateButton,
        w.ImageSelection->FolderPathEdit, w.ImageSelection->FileListView,
        w.ImageSelection->FolderTree,     w.ImageSelection->FilterBox,
    };
    KeyClaimer claimer;
    for (QWidget* control : controls) {
        const std::string name = control->objectName().toStdString();
        control->installEventFilter(&claimer);
        w.PageStyle->TitleEdit->setText("Lakes");
        w.ImageSelection->FolderPathEdit->setText("/somewhere");
        dialogs_.Shown.clear();
        uploadsShown = 0;
        w.activateWindow();
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); })) << name;
        QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs_.Shown, QStringList{"error: No files selected!"}) << name;
        QTest::keyClick(control, Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return uploadsShown == 1; })) << name;
        control->removeEventFilter(&claimer);
        EXPECT_EQ(w.PageStyle->TitleEdit->text(), "Lakes") << name;
        EXPECT_EQ(w.ImageSelection->FolderPathEdit->text(), "/somewhere") << name;
    }

    // In a text field Ctrl+X cuts, and the window stays open.
    QSignalSpy closed(&w, &MainWindow::Closed);
    w.activateWindow();
    w.PageStyle->TitleEdit->setFocus();
    w.PageStyle->TitleEdit->selectAll();
    QTest::keyClick(w.PageStyle->TitleEdit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), "");
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, RightClickOnASelectedRowKeepsTheSelection) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    MainWindow& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    QListWidget* list = w.ImageSelection->FileListView;
    // Through the window, as the window system delivers clicks: a right press
    // also opens the popup menu.
    auto click = [&w, list](int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at =
            list->viewport()->mapTo(&w, list->visualItemRect(list->item(row)).center());
        QTest::mouseClick(w.windowHandle(), button, modifiers, at);
        w.ImageSelection->FileListMenu->close();
    };
    auto selected = [&w] {
        QList<int> rows;
        const auto& all = w.ImageSelection->Rows().Rows();
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            if (all[i].Selected)
                rows << i;
        return rows;
    };
    click(0, Qt::LeftButton);
    click(2, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(selected(), QList<int>({0, 2}));
    click(2, Qt::RightButton);
    EXPECT_EQ(selected(), QList<int>({0, 2}));
    click(0, Qt::RightButton);
    EXPECT_EQ(selected(), QList<int>({0, 2}));
    // On a row outside the selection the click selects that row, as usual.
    click(3, Qt::RightButton);
    EXPECT_EQ(selected(), QList<int>({3}));
}

TEST_F(MainWindowTest, SecondRunRestoresWhatTheCloseWrote) {
    const QString pictures = MakePictures({"a.jpg"});
    {
        MainWindow& w = StartAndActivate();
        w.move(200, 120);
        w.resize(610, 555);
        ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
        w.PageStyle->TitleSizeBox->setCurrentIndex(3);
        w.PageStyle->TitleFaceBox->setCurrentIndex(2);
        w.Menus->GermanAction->trigger();
        w.PageStyle->TitleEdit->setText(QString::fromUtf8("Čudoviti izlet"));
        w.PreviewFactor = 5;
        w.PageStyle->PreviewCheck->setChecked(true);
        w.Style.Thumbnails = true;
        w.Style.ThumbnailSize = 240;
        w.Menus->ExitAction->trigger();
    }
    Restart();

    MainWindow& w = StartAndActivate();
    EXPECT_EQ(w.frameGeometry(), QRect(200, 120, 610, 555));
    EXPECT_EQ(w.ImageSelection->Folder(), pictures);
    EXPECT_EQ(w.PageStyle->TitleSizeBox->currentIndex(), 3);
    EXPECT_EQ(w.PageStyle->TitleFaceBox->currentIndex(), 2);
    EXPECT_EQ(w.CurrentLanguage, 3);
    EXPECT_EQ(w.HelpFile, ProgramFolder() + "qz_deu.hlp");
    EXPECT_EQ(w.PreviewFactor, 5);
    EXPECT_TRUE(w.PageStyle->PreviewCheck->isChecked());
    EXPECT_TRUE(w.Style.Thumbnails);
    EXPECT_EQ(w.Style.ThumbnailSize, 240);
    EXPECT_TRUE(Options().ThumbnailsCheck->isChecked());
    EXPECT_EQ(Options().ThumbnailSizeSpin->value(), 240);
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), QString::fromUtf8("Čudoviti izlet"));
    EXPECT_EQ(w.PageStyle->BaseNameEdit->text(), T(3, text::kDefaultBaseName));
    EXPECT_EQ(w.PageStyle->BaseNameLabel->text(), T(3, text::kBaseNameLabel));
    EXPECT_TRUE(setupCalls_.isEmpty());
    EXPECT_EQ(w.Menus->LanguageGroup->checkedAction(), nullptr);
}

struct StoredLanguageCase {
    int Stored;
    int Language;
    const char* HelpFile;
};

class StoredLanguageTest : public MainWindowTest,
                           public ::testing::WithParamInterface<StoredLanguageCase> {};

TEST_P(StoredLanguageTest, ChoosesLanguageAndHelpFile) {
    SaveIntToRegistry(kSettingsKey, "jezik", GetParam().Stored);
    MainWindow& w = StartAndActivate();
    EXPECT_EQ(w.CurrentLanguage, GetParam().Language);
    EXPECT_EQ(w.HelpFile, ProgramFolder() + GetParam().HelpFile);
    EXPECT_EQ(w.PageStyle->CreateButton->text(), T(GetParam().Language, text::kCreateButton));
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), T(GetParam().Language, text::kDefaultTitle));
    EXPECT_EQ(setupCalls_,
              QStringList{QString("%1/%2").arg(kNameAndVersion).arg(GetParam().Language)});
}

INSTANTIATE_TEST_SUITE_P(Languages, StoredLanguageTest,
                         ::testing::Values(StoredLanguageCase{0, 2, "qz_eng.hlp"},
                                           StoredLanguageCase{1, 1, "qz_slo.hlp"},
                                           StoredLanguageCase{2, 2, "qz_eng.hlp"},
                                           StoredLanguageCase{3, 3, "qz_deu.hlp"},
                                           StoredLanguageCase{4, 4, "qz_eng.hlp"},
                                           StoredLanguageCase{5, 5, "qz_eng.hlp"}));

TEST_F(MainWindowTest, UnknownStoredLanguageEmptiesEveryCaptionUntilOneIsPicked) {
    SaveIntToRegistry(kSettingsKey, "jezik", 9);
    SaveStringToRegistry(kSettingsKey, "naslov.naslov", "Kept");
    MainWindow& w = StartAndActivate();
    EXPECT_EQ(w.HelpFile, ProgramFolder() + "qz_eng.hlp");
    for (QLabel* label :
         {w.PageStyle->BaseNameLabel, w.PageStyle->TitleLabel, w.PageStyle->ColorsLabel,
          w.PageStyle->TitleSizeLabel, w.PageStyle->TitleFaceLabel})
        EXPECT_TRUE(label->text().isEmpty());
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             w.PageStyle->CreateButton, w.PageStyle->TextColorButton,
             w.PageStyle->BackgroundColorButton, w.PageStyle->BoldCheck, w.PageStyle->ItalicCheck,
             w.PageStyle->BackgroundPictureCheck, w.PageStyle->Mp3Check, w.PageStyle->PreviewCheck})
        EXPECT_TRUE(button->text().isEmpty());
    for (QAction* item :
         {w.Menus->CreateAction, w.Menus->ExitAction, w.Menus->ViewLastGalleryAction,
          w.Menus->UploadAction, w.Menus->SetupAction, w.Menus->SettingsAction,
          w.Menus->HelpContentsAction, w.Menus->CheckUpdateAction, w.Menus->AboutAction})
        EXPECT_TRUE(item->text().isEmpty());
    for (QMenu* menu :
         {w.Menus->FileMenu, w.Menus->LanguageMenu, w.Menus->OptionsMenu, w.Menus->HelpMenu})
        EXPECT_TRUE(menu->title().isEmpty());
    EXPECT_TRUE(w.ImageSelection->OpenDirlistAction->text().isEmpty());
    EXPECT_TRUE(Options().windowTitle().isEmpty());
    EXPECT_TRUE(Options().KeywordsLabel->text().isEmpty());
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), "Kept");
    EXPECT_TRUE(w.PageStyle->BaseNameEdit->text().isEmpty());
    // Fixed captions stay.
    EXPECT_EQ(w.Menus->FtpMenu->title(), "FTP");
    EXPECT_EQ(w.Menus->EnglishAction->text(), "English");
    EXPECT_EQ(w.windowTitle(), "Ardok Folimar");

    w.Menus->EnglishAction->trigger();
    EXPECT_EQ(w.PageStyle->BaseNameLabel->text(), "Name of the files:");
    EXPECT_EQ(w.Menus->SettingsAction->text(), "Settings...");
    EXPECT_EQ(Options().windowTitle(), "Settings...");
}

TEST_F(MainWindowTest, StoredVersionDecidesWhetherSetupStarts) {
    const struct {
        std::string Stored;
        bool SetupDue;
    } cases[] = {{"0.8", true},
                 {std::string(kProgramVersion) + "0", true},
                 {"", true},
                 {kProgramVersion, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        SaveStringToRegistry(kSettingsKey, "verzija", c.Stored);
        StartAndActivate();
        EXPECT_EQ(setupCalls_.size(), c.SetupDue ? 1 : 0);
        EXPECT_EQ(StoredText("verzija"), kProgramVersion);
        EXPECT_EQ(settings_.Log.contains("write verzija"), c.SetupDue);
        Restart();
    }
}

TEST_F(MainWindowTest, DeletedStoredFolderLeavesTheStartFolderSilently) {
    const QString started = MakePictures({"a.jpg"});
    ASSERT_TRUE(QDir::setCurrent(started));
    SaveStringToRegistry(kSettingsKey, "startdir", qPrintable(Path("gone/away")));
    MainWindow& w = StartAndActivate();
    EXPECT_EQ(w.ImageSelection->Folder(), started);
    EXPECT_EQ(QDir::currentPath(), started);
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
}

TEST_F(MainWindowTest, FirstRunOpensTheUsersPicturesFolderAndAStoredFolderWins) {
    const struct {
        const char* Name;
        QString Pictures; // the desktop's pictures folder when not home/Pictures, "" for that
        QString Make;     // folder made first, "" for none
        QString Stored;   // "startdir", "" for none
        QString Opened;   // "" for the home folder
    } cases[] = {
        {"Pictures in the home folder", "", "home/Pictures", "", "home/Pictures"},
        {"the desktop's own pictures folder", "home/Bilder", "home/Bilder", "", "home/Bilder"},
        {"no pictures folder", "", "", "", ""},
        {"a stored folder", "", "home/Pictures", "pictures", "pictures"},
    };
    for (const auto& c : cases) {
        QDir(Path("home")).removeRecursively();
        QDir(root_.path()).mkpath("home");
        QFile::remove(Path("config/user-dirs.dirs"));
#ifdef _WIN32
        SetPicturesFolder("home/Pictures");
#endif
        if (!c.Pictures.isEmpty())
            SetPicturesFolder(c.Pictures);
        if (!c.Make.isEmpty())
            QDir(root_.path()).mkpath(c.Make);
        if (!c.Stored.isEmpty())
            SaveStringToRegistry(kSettingsKey, "startdir", qPrintable(Path(c.Stored)));
        MainWindow& w = Start();
        EXPECT_EQ(w.ImageSelection->Folder(),
                  c.Opened.isEmpty() ? HomeFolder() : QDir::cleanPath(Path(c.Opened)))
            << c.Name;
        Restart();
        RemoveSettingsStore();
    }
}

TEST_F(MainWindowTest, StoredListIndexOutsideTheListSelectsNothingAndIsStoredAsMinusOne) {
    SaveIntToRegistry(kSettingsKey, "naslov.velikost", 12);
    SaveIntToRegistry(kSettingsKey, "naslov.pisava", -3);
    MainWindow& w = StartAndActivate();
    EXPECT_EQ(w.PageStyle->TitleSizeBox->currentIndex(), -1);
    EXPECT_EQ(w.PageStyle->TitleFaceBox->currentIndex(), -1);
    w.close();
    EXPECT_EQ(StoredInt("naslov.velikost"), -1);
    EXPECT_EQ(StoredInt("naslov.pisava"), -1);
}

// Values edited into the store: only 1 turns thumbnails on, a size outside
// 64-640 is put on the nearest bound, and the dialog shows what is used.
TEST_F(MainWindowTest, StoredThumbnailChoiceIsKeptInRange) {
    const struct {
        int Stored, StoredSize;
        bool On;
        int Size;
    } cases[] = {{7, 5000, false, 640}, {1, 3, true, 64}, {1, 333, true, 333}};
    for (const auto& c : cases) {
        SaveIntToRegistry(kSettingsKey, "thumbnails", c.Stored);
        SaveIntToRegistry(kSettingsKey, "thumbnails.size", c.StoredSize);
        MainWindow& w = StartAndActivate();
        EXPECT_EQ(w.Style.Thumbnails, c.On) << c.Stored;
        EXPECT_EQ(w.Style.ThumbnailSize, c.Size) << c.StoredSize;
        EXPECT_EQ(Options().ThumbnailsCheck->isChecked(), c.On);
        EXPECT_EQ(Options().ThumbnailSizeSpin->value(), c.Size);
        Restart();
    }
}

// The stored web copy choice, kept in range, is shown in the dialog and used;
// while it is on the list's first filter entry takes the formats they read,
// from the start and as the dialog turns it on and off.
TEST_F(MainWindowTest, WebCopyChoiceIsKeptAndDecidesWhatTheListOffers) {
    const QString pictures = MakePictures({"a.jpg", "b.png", "c.HEIC", "d.webp"});
    SaveIntToRegistry(kSettingsKey, "webcopies", 1);
    SaveIntToRegistry(kSettingsKey, "webcopies.size", 9000);
    SaveIntToRegistry(kSettingsKey, "originals", 0);
    SaveStringToRegistry(kSettingsKey, "startdir", pictures.toStdString());
    MainWindow& w = StartAndActivate();
    EXPECT_TRUE(w.Style.WebCopies);
    EXPECT_EQ(w.Style.WebCopySize, 4096);
    EXPECT_FALSE(w.Style.PublishOriginals);
    EXPECT_TRUE(Options().WebCopiesCheck->isChecked());
    EXPECT_EQ(Options().WebCopySizeSpin->value(), 4096);
    EXPECT_FALSE(Options().PublishOriginalsCheck->isChecked());
    const auto listed = [&] {
        QStringList names;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.ImageSelection->ListingPending(); }, 5000));
        for (int i = 0; i < w.ImageSelection->FileListView->count(); ++i)
            names << w.ImageSelection->FileListView->item(i)->text();
        return names;
    };
    EXPECT_EQ(listed(), (QStringList{"a.jpg", "b.png", "c.HEIC", "d.webp"}));

    QTimer::singleShot(0, &Options(), [this] {
        Options().WebCopiesCheck->setChecked(false);
        Options().OkButton->click();
    });
    w.Menus->SettingsAction->trigger();
    EXPECT_FALSE(w.Style.WebCopies);
    EXPECT_EQ(w.ImageSelection->FilterBox->itemText(0), "JPG, GIF, JPEG, JPE");
    EXPECT_EQ(listed(), QStringList{"a.jpg"});

    w.Menus->ExitAction->trigger();
    EXPECT_EQ(StoredInt("webcopies"), 0);
    EXPECT_EQ(StoredInt("webcopies.size"), 4096);
    EXPECT_EQ(StoredInt("originals"), 0);
}

// Only 1 turns a page form choice on; the dialog shows what the window uses.
TEST_F(MainWindowTest, StoredPageFormChoicesAreShownAndUsed) {
    SaveIntToRegistry(kSettingsKey, "modernpages", 1);
    SaveIntToRegistry(kSettingsKey, "captions", 1);
    SaveIntToRegistry(kSettingsKey, "pages.utf8", 7);
    MainWindow& w = StartAndActivate();
    EXPECT_TRUE(w.Style.ModernPages);
    EXPECT_TRUE(w.Style.Captions);
    EXPECT_FALSE(w.Style.Utf8Pages);
    EXPECT_TRUE(Options().ModernPagesCheck->isChecked());
    EXPECT_TRUE(Options().CaptionsCheck->isChecked());
    EXPECT_FALSE(Options().Utf8PagesCheck->isChecked());
    w.close();
    EXPECT_EQ(StoredInt("pages.utf8"), 0);
    EXPECT_EQ(StoredInt("modernpages"), 1);
}

TEST_F(MainWindowTest, FailedFirstActivationIsShownAndTriedAgain) {
    settings_.FailOn = "read naslov.naslov";
    MainWindow& w = StartAndActivate();
    EXPECT_FALSE(w.FirstActivationDone);
    EXPECT_EQ(dialogs_.Shown, QStringList{"general: Invalid data type for 'naslov.naslov'"});
    w.HandleActivation();
    EXPECT_TRUE(w.FirstActivationDone);
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), "Great adventures");
    EXPECT_EQ(setupCalls_.size(), 1) << "the version was already stored by the first try";
}

TEST_F(MainWindowTest, FailedCreationStepEndsTheStepsButTheWindowOpens) {
    settings_.FailOn = "read startdir"; // guarded: silent
    Start();
    EXPECT_TRUE(dialogs_.Shown.isEmpty());
    Restart();

    settings_.FailOn = "read naslov.pisava";
    MainWindow& w = StartAndActivate();
    EXPECT_EQ(dialogs_.Shown, QStringList{"general: Invalid data type for 'naslov.pisava'"});
    EXPECT_EQ(w.PageStyle->TitleSizeBox->currentText(), "+2") << "the steps before it ran";
    EXPECT_FALSE(settings_.Log.contains("write prisoten")) << "the steps after it did not";
    EXPECT_TRUE(w.FirstActivationDone);
    // Without a help file of its own the window uses the application's.
    dialogs_.Shown.clear();
    w.Menus->HelpContentsAction->trigger();
    EXPECT_EQ(w.Help->CurrentFile(), ProgramFolder() + "qz_eng.hlp");
    w.Help->close();
}

TEST_F(MainWindowTest, EveryPartIsFoundByItsName) {
    MainWindow& w = Start();
    const PageStylePanel& style = *w.PageStyle;
    const MainMenus& menus = *w.Menus;
    const ImageSelectionPanel& pictures = *w.ImageSelection;
    const std::pair<const char*, QObject*> parts[] = {
        {"ImageSelection", w.ImageSelection},
        {"PageStyle", w.PageStyle},
        {"Menus", w.Menus},
        {"StatusBar", w.StatusBar},
        {"CreditLabel", w.CreditLabel},
        {"HomePageLabel", w.HomePageLabel},
        {"Help", w.Help},
        {"CreateProgress", style.CreateProgress},
        {"BaseNameLabel", style.BaseNameLabel},
        {"TitleLabel", style.TitleLabel},
        {"ColorsLabel", style.ColorsLabel},
        {"TitleSizeLabel", style.TitleSizeLabel},
        {"TitleFaceLabel", style.TitleFaceLabel},
        {"TitleSizeBox", style.TitleSizeBox},
        {"TitleFaceBox", style.TitleFaceBox},
        {"BoldCheck", style.BoldCheck},
        {"ItalicCheck", style.ItalicCheck},
        {"BackgroundPictureCheck", style.BackgroundPictureCheck},
        {"Mp3Check", style.Mp3Check},
        {"PreviewCheck", style.PreviewCheck},
        {"BaseNameEdit", style.BaseNameEdit},
        {"TitleEdit", style.TitleEdit},
        {"ColorSample", style.ColorSample},
        {"BackgroundPictureEdit", style.BackgroundPictureEdit},
        {"CreateButton", style.CreateButton},
        {"TextColorButton", style.TextColorButton},
        {"BackgroundColorButton", style.BackgroundColorButton},
        {"FileMenu", menus.FileMenu},
        {"CreateAction", menus.CreateAction},
        {"ViewLastGalleryAction", menus.ViewLastGalleryAction},
        {"ExitAction", menus.ExitAction},
        {"LanguageMenu", menus.LanguageMenu},
        {"LanguageGroup", menus.LanguageGroup},
        {"SloveneAction", menus.SloveneAction},
        {"EnglishAction", menus.EnglishAction},
        {"GermanAction", menus.GermanAction},
        {"SpanishAction", menus.SpanishAction},
        {"PortugueseAction", menus.PortugueseAction},
        {"FtpMenu", menus.FtpMenu},
        {"UploadAction", menus.UploadAction},
        {"OptionsMenu", menus.OptionsMenu},
        {"SetupAction", menus.SetupAction},
        {"SettingsAction", menus.SettingsAction},
        {"HelpMenu", menus.HelpMenu},
        {"HelpContentsAction", menus.HelpContentsAction},
        {"CheckUpdateAction", menus.CheckUpdateAction},
        {"AboutAction", menus.AboutAction},
        {"VolumeBox", pictures.VolumeBox},
        {"FolderTree", pictures.FolderTree},
        {"FilterBox", pictures.FilterBox},
        {"FileListView", pictures.FileListView},
        {"MoveUpButton", pictures.MoveUpButton},
        {"MoveDownButton", pictures.MoveDownButton},
        {"InvertSelectionButton", pictures.InvertSelectionButton},
        {"FileListMenu", pictures.FileListMenu},
        {"OpenDirlistAction", pictures.OpenDirlistAction},
        {"RefreshAction", pictures.RefreshAction},
        {"OptionsDialog", &Options()},
        {"KeywordsEdit", Options().KeywordsEdit},
        {"TableColorSample", Options().TableColorSample},
        {"OkButton", Options().OkButton},
    };
    for (const auto& [name, part] : parts)
        EXPECT_EQ(w.findChild<QObject*>(QString::fromLatin1(name)), part) << name;
}

// ---- Close ------------------------------------------------------------------

TEST_F(MainWindowTest, CloseWritesEveryValueInItsOrder) {
    const QString pictures = MakePictures({"a.jpg"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.Menus->SloveneAction->trigger();
    w.PageStyle->TitleEdit->setText("Na morju");
    w.PageStyle->TitleSizeBox->setCurrentIndex(8);
    w.move(10, 20);
    w.resize(700, 600);
    QSignalSpy closed(&w, &MainWindow::Closed);
    settings_.Log.clear();

    w.Menus->ExitAction->trigger();
    const QStringList expected = {"write jezik",
                                  "write left",
                                  "write top",
                                  "write width",
                                  "write height",
                                  "write naslov.velikost",
                                  "write naslov.pisava",
                                  "write naslov.naslov",
                                  "write preview.faktor",
                                  "write preview",
                                  "write startdir",
                                  "write verzija",
                                  "write thumbnails",
                                  "write thumbnails.size",
                                  "write webcopies",
                                  "write webcopies.size",
                                  "write originals",
                                  "write modernpages",
                                  "write captions",
                                  "write pages.utf8"};
    EXPECT_EQ(settings_.Log, expected);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(StoredInt("jezik"), 1);
    EXPECT_EQ(StoredInt("left"), 10);
    EXPECT_EQ(StoredInt("top"), 20);
    EXPECT_EQ(StoredInt("width"), 700);
    EXPECT_EQ(StoredInt("height"), 600);
    EXPECT_EQ(StoredInt("naslov.velikost"), 8);
    EXPECT_EQ(StoredInt("naslov.pisava"), 0);
    EXPECT_EQ(StoredText("naslov.naslov"), "Na morju");
    EXPECT_EQ(StoredInt("preview.faktor"), 2);
    EXPECT_EQ(StoredInt("preview"), 0);
    EXPECT_EQ(StoredText("startdir"), QDir::toNativeSeparators(pictures).toStdString());
    EXPECT_EQ(StoredText("verzija"), kProgramVersion);
}

// A logout must not wait for a box: after SIGTERM or SIGINT a refused write is
// told on stderr, naming the value, and the window closes.
TEST_F(MainWindowTest, RefusedWriteAtASignalGoesToStandardErrorWithoutABox) {
    MainWindow& w = StartAndActivate();
    QSignalSpy closed(&w, &MainWindow::Closed);
    settings_.FailOn = "write top";
    ::testing::internal::CaptureStderr();
    w.CloseOnSignal();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    EXPECT_EQ(told, "ardok-folimar: Failed to set data for 'top'\n");
    EXPECT_EQ(closed.count(), 1);
}

#ifndef _WIN32
// A settings file with a line the parser does not understand keeps every other
// value; the user is told once, after the language is in place, naming the file.
// (On Windows the settings are in the registry, which has no such lines.)
TEST_F(MainWindowTest, SkippedSettingsLinesAreToldOnceAfterTheFirstActivation) {
    QDir(Path("config")).mkpath("Brenvale/Ardok Folimar");
    const QString file = Path("config/Brenvale/Ardok Folimar/settings.reg");
    QFile settings(file);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("\xEF\xBB\xBF\"jezik\"=\"3\"\nleft=1\n\"naslov.naslov\"=\"Bled\"\n");
    settings.close();
    ::testing::internal::CaptureStderr();
    MainWindow& w = StartAndActivate();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.CurrentLanguage, 3);
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), "Bled");
    LanguageTexts german;
    LoadLanguageTexts(german, 3);
    EXPECT_EQ(dialogs_.Shown,
              QStringList{"information: " +
                          QString::fromStdString(german[text::kSettingsLinesSkipped]) + file});
    dialogs_.Shown.clear();
    w.HandleActivation();
    EXPECT_TRUE(dialogs_.Shown.isEmpty());
}
#endif

TEST_F(MainWindowTest, RefusedWriteAtCloseIsShownAndTheWindowStillCloses) {
    MainWindow& w = StartAndActivate();
    QSignalSpy closed(&w, &MainWindow::Closed);
    settings_.Log.clear();
    settings_.FailOn = "write top";
    w.close();
    EXPECT_EQ(settings_.Log, (QStringList{"write jezik", "write left"}));
    EXPECT_EQ(dialogs_.Shown, QStringList{"general: Failed to set data for 'top'"});
    EXPECT_EQ(closed.count(), 1);
}

// ---- Enter keys and Create --------------------------------------------------

TEST_F(MainWindowTest, EnterInTheTitleMovesToTheNameAndEnterThereCreates) {
    MainWindow& w = StartAndActivate();
    QTest::keyClick(w.PageStyle->TitleEdit, Qt::Key_A);
    EXPECT_NE(w.focusWidget(), w.PageStyle->BaseNameEdit);
    QTest::keyClick(w.PageStyle->TitleEdit, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.PageStyle->BaseNameEdit);
    EXPECT_TRUE(dialogs_.Shown.isEmpty());

    QTest::keyClick(w.PageStyle->BaseNameEdit, Qt::Key_B);
    EXPECT_TRUE(dialogs_.Shown.isEmpty());
    QTest::keyClick(w.PageStyle->BaseNameEdit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialogs_.Shown, QStringList{"error: No files selected!"});
    EXPECT_EQ(w.focusWidget(), w.PageStyle->CreateButton);
}

TEST_F(MainWindowTest, CreateWithNothingSelectedOnlySaysSo) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.PageStyle->CreateButton->click();
    EXPECT_EQ(dialogs_.Shown, QStringList{"error: No files selected!"});
    EXPECT_FALSE(QFile::exists(pictures + "/untitled.html"));
    EXPECT_FALSE(w.Menus->ViewLastGalleryAction->isEnabled());
    EXPECT_TRUE(w.LastGalleryPath.empty());
    EXPECT_TRUE(w.PageStyle->CreateProgress->isHidden());
}

TEST_F(MainWindowTest, CreateWritesTheSelectedPicturesWithTheWindowsStyle) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg", "c.gif"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    ASSERT_EQ(w.ImageSelection->Rows().Rows().size(), 3u);
    w.ImageSelection->Rows().SetSelected(0, true);
    w.ImageSelection->Rows().SetSelected(2, true);
    w.PageStyle->BaseNameEdit->setText("trip");
    w.PageStyle->TitleEdit->setText("Lakes");
    w.PageStyle->BoldCheck->setChecked(true);
    w.PageStyle->TitleFaceBox->setCurrentIndex(1);
    Options().KeywordsEdit->setText("mountains, lakes");

    w.Menus->CreateAction->trigger();
    EXPECT_EQ(finishedShown_, 1); // a run without errors ends in the finished dialog
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    const QString page1 = ReadFile(pictures + "/trip1.html");
    const QString page2 = ReadFile(pictures + "/trip2.html");
    const QString index = ReadFile(pictures + "/trip.html");
    EXPECT_TRUE(page1.contains("a.jpg"));
    EXPECT_TRUE(page2.contains("c.gif"));
    EXPECT_TRUE(page1.contains("<B>") && page1.contains("Lakes") && page1.contains("Arial"));
    EXPECT_TRUE(index.contains("mountains, lakes"));
    EXPECT_FALSE(QFile::exists(pictures + "/trip3.html"));
    EXPECT_EQ(w.LastGalleryPath, (pictures + "/trip.html").toStdString());
    EXPECT_TRUE(w.Menus->ViewLastGalleryAction->isEnabled());
    EXPECT_TRUE(w.PageStyle->CreateProgress->isHidden());

    w.Menus->EnglishAction->trigger(); // the last gallery stays reachable after a language change
    w.Menus->ViewLastGalleryAction->trigger();
    EXPECT_EQ(shell_.Opened, QStringList{pictures + "/trip.html"});
}

// The pictures here are no real pictures: with thumbnails on, one box lists
// them all at the end, their cells are text links, and the run still succeeds.
TEST_F(MainWindowTest, PicturesWithoutThumbnailsAreListedInOneBox) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.ImageSelection->Rows().SetSelected(0, true);
    w.ImageSelection->Rows().SetSelected(1, true);
    Options().ThumbnailsCheck->setChecked(true);
    Options().ApplyOptions();
    ASSERT_TRUE(w.Style.Thumbnails);

    w.Menus->CreateAction->trigger();
    ASSERT_EQ(dialogs_.Shown.size(), 1) << dialogs_.Shown.join('|').toStdString();
    const QString box = dialogs_.Shown.front();
    EXPECT_TRUE(box.startsWith("error: " + T(2, text::kThumbnailsNotMade) + "\na.jpg ("))
        << box.toStdString();
    EXPECT_TRUE(box.contains("\nb.jpg (")) << box.toStdString();
    EXPECT_TRUE(ReadFile(pictures + "/untitled.html")
                    .contains("<TD><A HREF=\"untitled2.html\">  untitled2.html  </A></TD>"));
    EXPECT_EQ(w.LastGalleryPath, (pictures + "/untitled.html").toStdString());
}

#ifndef _WIN32
// A folder that may not be written fails everything for one cause: one box
// says so, naming the folder and the reason, and nothing is tried. (The folder
// is a read-only mount, which only Linux makes.)
TEST_F(MainWindowTest, FolderThatTakesNoFilesIsOneBoxAndNothingIsTried) {
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names << QString("p%1.jpg").arg(i, 3, 10, QChar('0'));
    const QString pictures = MakePictures(names);
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.ImageSelection->InvertSelection();
    Options().ThumbnailsCheck->setChecked(true);
    Options().ApplyOptions();
    test::ReadOnlyMount readOnly(pictures.toStdString());
    if (!readOnly.Mounted())
        GTEST_SKIP() << "no read-only mount possible here";

    w.CreateGallery();
    EXPECT_EQ(dialogs_.Shown, QStringList{"error: " + T(English, text::kFolderNotWritable) +
                                          pictures + ": Read-only file system"});
    EXPECT_EQ(finishedShown_, 0);
    EXPECT_FALSE(w.Menus->ViewLastGalleryAction->isEnabled());
    EXPECT_TRUE(w.PageStyle->CreateProgress->isHidden());
    EXPECT_EQ(
        QDir(pictures).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
        300);
}
#endif

// A close during Create once went unheard until the run had written everything.
// It stops the run after the page in progress, keeps what was written, says so
// and closes the window, with the settings saved.
TEST_F(MainWindowTest, ClosingDuringCreateStopsTheRunKeepsItsPagesAndCloses) {
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names << QString("p%1.jpg").arg(i, 3, 10, QChar('0'));
    const QString pictures = MakePictures(names);
    // The page that fails shows a box, and while it is up the window is closed
    // (a logout closes it so). With no page failing, the close comes at the
    // run's first redraw, before any page.
    ASSERT_TRUE(QDir(pictures).mkdir("untitled05.html"));
    for (bool midway : {true, false}) {
        for (const QString& page : QDir(pictures).entryList({"*.html"}, QDir::Files))
            QFile::remove(pictures + "/" + page);
        Restart();
        MainWindow& w = StartAndActivate();
        ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
        w.ImageSelection->InvertSelection();
        w.PageStyle->TitleEdit->setText(midway ? "Midway" : "At once");
        QSignalSpy closed(&w, &MainWindow::Closed);
        dialogs_.Shown.clear();
        if (midway)
            dialogs_.OnShown = [&w](const QString& box) {
                if (box.startsWith("error: Write error!"))
                    w.close();
            };
        else
            QTimer::singleShot(0, &w, [&w] { w.close(); });
        w.CreateGallery();
        dialogs_.OnShown = nullptr;

        const QString stopped = "information: " + T(English, text::kCreateStoppedByClose);
        EXPECT_EQ(dialogs_.Shown,
                  midway
                      ? QStringList({"error: Write error! untitled05.html: " + Reason(), stopped})
                      : QStringList{stopped});
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(StoredText("naslov.naslov"), midway ? "Midway" : "At once");
        EXPECT_EQ(finishedShown_, 0);
        EXPECT_FALSE(QFile::exists(pictures + "/untitled.html"));
        EXPECT_FALSE(QFile::exists(pictures + "/untitled300.html"));
        EXPECT_EQ(QFile::exists(pictures + "/untitled04.html"), midway);
        EXPECT_TRUE(w.LastGalleryPath.empty());
    }
}

// A close that comes once the pages are written closes the finished dialog and
// the window; nothing was stopped, so nothing needs saying.
TEST_F(MainWindowTest, ClosingWhileTheFinishedDialogIsUpClosesBoth) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.ImageSelection->InvertSelection();
    finishedCloser_.stop();
    bool seen = false;
    WhenModalShows([&](QWidget* modal) {
        if (modal != &app_->Finished())
            return false;
        seen = true;
        w.close();
        return true;
    });
    QSignalSpy closed(&w, &MainWindow::Closed);
    w.CreateGallery();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(app_->Finished().isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(dialogs_.Shown.isEmpty()) << dialogs_.Shown.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(pictures + "/untitled.html"));
}

TEST_F(MainWindowTest, FailedPageIsReportedAndTheIndexStillWritten) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.ImageSelection->Rows().SetSelected(0, true);
    w.ImageSelection->Rows().SetSelected(1, true);
    w.PageStyle->BaseNameEdit->setText("g");
    // A folder where the second page should go makes that write fail.
    ASSERT_TRUE(QDir(pictures).mkdir("g2.html"));
    w.CreateGallery();
    EXPECT_EQ(finishedShown_, 0); // an error keeps the finished dialog away
    // The box names the page and the system's reason.
    EXPECT_EQ(dialogs_.Shown, QStringList{"error: Write error! g2.html: " + Reason()});
    EXPECT_TRUE(QFile::exists(pictures + "/g.html"));
    EXPECT_TRUE(w.Menus->ViewLastGalleryAction->isEnabled());
    EXPECT_TRUE(w.PageStyle->CreateProgress->isHidden());
}

TEST_F(MainWindowTest, ManyFailedPagesShowOneBoxPerReasonAndTheLastSaysHowMany) {
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
    const QString pictures = MakePictures(names);
    // Folders where pages 03 to 11 and the index should go: they fail alike.
    for (int k = 3; k <= 11; ++k)
        ASSERT_TRUE(QDir(pictures).mkdir(QString("g%1.html").arg(k, 2, 10, QChar('0'))));
    ASSERT_TRUE(QDir(pictures).mkdir("g.html"));
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.ImageSelection->InvertSelection();
    w.PageStyle->BaseNameEdit->setText("g");

    for (int language : {English, German}) {
        w.PickLanguage(language);
        w.PageStyle->BaseNameEdit->setText("g");
        dialogs_.Shown.clear();
        w.CreateGallery();
        EXPECT_EQ(
            dialogs_.Shown,
            QStringList({"error: " + T(language, text::kWriteError) + " g03.html: " + Reason(),
                         "error: " + T(language, text::kIndexWriteError) + " g.html: " + Reason(),
                         "error: " + T(language, text::kPagesNotWritten) + "9"}));
        EXPECT_TRUE(QFile::exists(pictures + "/g12.html"));
        EXPECT_TRUE(w.PageStyle->CreateProgress->isHidden());
    }
}

TEST_F(MainWindowTest, TabGoesThroughTheLowerPanelInItsOrder) {
    MainWindow& w = Start();
    const std::vector<QWidget*> expected = {w.PageStyle->TitleEdit,
                                            w.PageStyle->BaseNameEdit,
                                            w.PageStyle->CreateButton,
                                            w.PageStyle->ColorSample,
                                            w.PageStyle->BackgroundColorButton,
                                            w.PageStyle->TextColorButton,
                                            w.PageStyle->TitleSizeBox,
                                            w.PageStyle->TitleFaceBox,
                                            w.PageStyle->BoldCheck,
                                            w.PageStyle->ItalicCheck,
                                            w.PageStyle->BackgroundPictureEdit,
                                            w.PageStyle->BackgroundPictureCheck,
                                            w.PageStyle->Mp3Check,
                                            w.PageStyle->PreviewCheck};
    std::vector<QWidget*> seen = {w.PageStyle->TitleEdit};
    for (QWidget* next = w.PageStyle->TitleEdit->nextInFocusChain(); seen.size() < expected.size();
         next = next->nextInFocusChain()) {
        ASSERT_NE(next, w.PageStyle->TitleEdit) << "the chain came round early";
        if (next->focusPolicy() & Qt::TabFocus)
            seen.push_back(next);
    }
    EXPECT_EQ(seen, expected);
}

// ---- Style controls ---------------------------------------------------------

TEST_F(MainWindowTest, ColourButtonsSetTheCodesAndTheSample) {
    MainWindow& w = StartAndActivate();
    dialogs_.Colors = {QColor(0, 0, 255), std::nullopt};
    w.PageStyle->TextColorButton->click();
    EXPECT_EQ(w.Style.TextColor, "0000FF");
    EXPECT_EQ(w.PageStyle->ColorSample->text(), "0000FF");
    EXPECT_EQ(w.PageStyle->ColorSample->palette().color(QPalette::Text), QColor(0, 0, 255));
    w.PageStyle->TextColorButton->click(); // cancelled
    EXPECT_EQ(dialogs_.LastColorInitial, QColor(0, 0, 255)) << "opens at the last confirmed colour";
    EXPECT_EQ(w.Style.TextColor, "0000FF");

    dialogs_.Colors = {QColor(0x12, 0x34, 0x56)};
    w.PageStyle->BackgroundColorButton->click();
    EXPECT_EQ(w.Style.BackgroundColor, "123456");
    EXPECT_EQ(w.PageStyle->ColorSample->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(w.PageStyle->ColorSample->palette().color(QPalette::Text), QColor(0, 0, 255));

    // The table colour uses the same dialog as the background.
    Options().PickTableColor();
    EXPECT_EQ(dialogs_.LastColorInitial, QColor(0x12, 0x34, 0x56));

    w.PageStyle->ColorSample->setText("#abc");
    EXPECT_EQ(w.Style.TextColor, "#abc");
    EXPECT_EQ(w.PageStyle->ColorSample->palette().color(QPalette::Text), QColor(0, 0, 255));
}

TEST_F(MainWindowTest, GrowingTheWindowGrowsBothListsAndShrinkingGivesTheDesignBack) {
    MainWindow& w = StartAndActivate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget* tree = w.ImageSelection->FolderTree;
    QWidget* files = w.ImageSelection->FileListView;
    auto settle = [&w](int width, int height) {
        w.resize(width, height);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    settle(539, 502);
    EXPECT_EQ(tree->parentWidget()->width(), 247);
    const QSize treeBefore = tree->size();
    const QSize filesBefore = files->size();

    settle(1100, 900);
    EXPECT_GT(tree->width(), treeBefore.width() + 150);
    EXPECT_GT(files->width(), filesBefore.width() + 150);
    EXPECT_GT(tree->height(), treeBefore.height() + 300);
    EXPECT_GT(files->height(), filesBefore.height() + 300);
    // The lower panel keeps its height.
    EXPECT_EQ(w.PageStyle->height(), w.PageStyle->sizeHint().height());

    settle(539, 502);
    EXPECT_EQ(tree->size(), treeBefore);
    EXPECT_EQ(files->size(), filesBefore);
}

TEST_F(MainWindowTest, TickingBoldOrItalicMovesNoControl) {
    MainWindow& w = StartAndActivate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Room enough that every control could take the width its text asks for.
    w.resize(900, 600);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto places = [&w] {
        QList<QRect> rects;
        for (QWidget* control : w.PageStyle->findChildren<QWidget*>())
            if (control->isVisible())
                rects << QRect(control->mapTo(&w, QPoint(0, 0)), control->size());
        return rects;
    };
    const QList<QRect> before = places();
    ASSERT_FALSE(before.isEmpty());
    for (QCheckBox* box : {w.PageStyle->BoldCheck, w.PageStyle->ItalicCheck}) {
        box->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(places(), before) << box->objectName().toStdString();
    }
    EXPECT_TRUE(w.PageStyle->ColorSample->font().bold());
}

TEST_F(MainWindowTest, BoldItalicAndBackgroundPictureFollowTheirControls) {
    MainWindow& w = StartAndActivate();
    w.PageStyle->BoldCheck->click();
    w.PageStyle->ItalicCheck->click();
    EXPECT_EQ(w.Style.BoldOpen + w.Style.ItalicOpen + w.Style.ItalicClose + w.Style.BoldClose,
              "<B><I></I></B>");
    EXPECT_TRUE(w.PageStyle->ColorSample->font().bold());
    EXPECT_TRUE(w.PageStyle->ColorSample->font().italic());
    w.PageStyle->BoldCheck->click();
    EXPECT_EQ(w.Style.BoldOpen + w.Style.BoldClose, "");
    EXPECT_FALSE(w.PageStyle->ColorSample->font().bold());

    QTest::mouseClick(w.PageStyle->BackgroundPictureEdit, Qt::LeftButton); // cancelled
    EXPECT_FALSE(w.PageStyle->BackgroundPictureCheck->isChecked());
    dialogs_.Paths = {QString("/somewhere/else/sky.jpg")};
    QTest::mouseClick(w.PageStyle->BackgroundPictureEdit, Qt::LeftButton);
    EXPECT_EQ(dialogs_.Shown, (QStringList{"open picture", "open picture"}));
    EXPECT_EQ(w.PageStyle->BackgroundPictureEdit->text(), "sky.jpg");
    EXPECT_EQ(w.Style.BackgroundPicture, "sky.jpg");
    EXPECT_EQ(w.Style.BackgroundPictureSource,
              QDir::toNativeSeparators("/somewhere/else/sky.jpg").toStdString());
    EXPECT_TRUE(w.PageStyle->BackgroundPictureCheck->isChecked());
}

// A background picture chosen in another folder is copied into the gallery, so
// that the pages, which name it bare, find it.
TEST_F(MainWindowTest, BackgroundPictureFromAnotherFolderIsCopiedIntoTheGallery) {
    const QString pictures = MakePictures({"a.jpg"});
    QDir(root_.path()).mkpath("elsewhere");
    QFile sky(Path("elsewhere/sky.jpg"));
    ASSERT_TRUE(sky.open(QIODevice::WriteOnly));
    sky.write("sky picture");
    sky.close();
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.ImageSelection->Rows().SetSelected(0, true);
    dialogs_.Paths = {Path("elsewhere/sky.jpg")};
    QTest::mouseClick(w.PageStyle->BackgroundPictureEdit, Qt::LeftButton);
    w.CreateGallery();
    EXPECT_EQ(dialogs_.Shown, QStringList{"open picture"});
    EXPECT_EQ(ReadFile(pictures + "/sky.jpg"), "sky picture");
    EXPECT_TRUE(ReadFile(pictures + "/untitled1.html").contains("BACKGROUND=\"sky.jpg\""));
}

// A base name that names no file of the folder gets one error box, before
// anything is written.
TEST_F(MainWindowTest, UnusableBaseNameIsRefusedBeforeAnythingIsWritten) {
    const QString pictures = MakePictures({"a.jpg", "b.jpg"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    w.ImageSelection->Rows().SetSelected(0, true);
    for (const char* name : {"", "..", "sub/trip"}) {
        dialogs_.Shown.clear();
        w.PageStyle->BaseNameEdit->setText(name);
        w.CreateGallery();
        EXPECT_EQ(dialogs_.Shown,
                  QStringList{"error: " + QString::fromStdString(w.Texts[text::kUnusableBaseName])})
            << name;
    }
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_TRUE(w.PageStyle->CreateProgress->isHidden());
}

// ---- Languages --------------------------------------------------------------

TEST_F(MainWindowTest, PickingALanguageReplacesTextsAndMovesTheCheck) {
    MainWindow& w = StartAndActivate();
    for (QAction* item : {w.Menus->SloveneAction, w.Menus->EnglishAction, w.Menus->GermanAction,
                          w.Menus->SpanishAction, w.Menus->PortugueseAction})
        EXPECT_FALSE(item->isChecked());
    w.PageStyle->TitleEdit->setText("My own title");
    w.PageStyle->BaseNameEdit->setText("mine");

    w.Menus->SloveneAction->trigger();
    EXPECT_EQ(w.CurrentLanguage, 1);
    // What the user typed stays.
    EXPECT_EQ(w.PageStyle->TitleEdit->text(), "My own title");
    EXPECT_EQ(w.PageStyle->BaseNameEdit->text(), "mine");
    EXPECT_EQ(w.Menus->FileMenu->title(), T(1, text::kFileMenu));
    EXPECT_EQ(w.ImageSelection->RefreshAction->text(), T(1, text::kRefreshList));
    EXPECT_EQ(Options().KeywordsLabel->text(), T(1, text::kKeywordsLabel));
    EXPECT_TRUE(w.Menus->SloveneAction->isChecked());

    w.PageStyle->BaseNameEdit->clear();
    w.Menus->EnglishAction->trigger();
    EXPECT_EQ(w.PageStyle->BaseNameEdit->text(), "untitled");
    EXPECT_EQ(Options().windowTitle(), "Settings...");
    EXPECT_EQ(Options().KeywordsLabel->text(), "Keywords (used by internet search engines)");
    EXPECT_TRUE(w.Menus->EnglishAction->isChecked());
    EXPECT_FALSE(w.Menus->SloveneAction->isChecked());
    EXPECT_EQ(w.windowTitle(), "Ardok Folimar");
}

TEST_F(MainWindowTest, PickedLanguageReplacesOnlyEmptyFieldsAndItsOwnDefaults) {
    // Start-up: the stored title arrives after the language, the name is text 352.
    SaveStringToRegistry(kSettingsKey, "naslov.naslov", "Stored title");
    MainWindow& w = StartAndActivate();
    QLineEdit* title = w.PageStyle->TitleEdit;
    QLineEdit* name = w.PageStyle->BaseNameEdit;
    EXPECT_EQ(title->text(), "Stored title");
    EXPECT_EQ(name->text(), "untitled");

    const struct {
        std::optional<QString> Title; // set before the pick; nullopt: left as it is
        std::optional<QString> Name;
        QAction* Item;
        QString TitleAfter;
        QString NameAfter;
    } steps[] = {
        // The stored title is the user's; the untouched name follows the language.
        {{}, {}, w.Menus->GermanAction, "Stored title", T(3, text::kDefaultBaseName)},
        {QString(),
         {},
         w.Menus->SpanishAction,
         T(4, text::kDefaultTitle),
         T(4, text::kDefaultBaseName)},
        // Still the Spanish defaults: both follow.
        {{}, {}, w.Menus->SloveneAction, T(1, text::kDefaultTitle), T(1, text::kDefaultBaseName)},
        // A default of another language than the one shown last is typed text now.
        {T(4, text::kDefaultTitle), QString("trip"), w.Menus->EnglishAction,
         T(4, text::kDefaultTitle), "trip"},
        // The same language again changes nothing.
        {{}, {}, w.Menus->EnglishAction, T(4, text::kDefaultTitle), "trip"},
    };
    for (const auto& step : steps) {
        if (step.Title)
            title->setText(*step.Title);
        if (step.Name)
            name->setText(*step.Name);
        step.Item->trigger();
        EXPECT_EQ(title->text(), step.TitleAfter) << step.Item->text().toStdString();
        EXPECT_EQ(name->text(), step.NameAfter) << step.Item->text().toStdString();
    }
}

TEST_F(MainWindowTest, CaptionsAreTheWindowsOwnWithoutTheProgramsNameAppended) {
    StartAndActivate();
    // Qt appends an application display name to every other window's caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(Options().windowTitle(), "Settings...");
}

TEST_F(MainWindowTest, HelpFileFollowsThePickedLanguage) {
    MainWindow& w = StartAndActivate();
    const struct {
        QAction* Item;
        const char* File;
    } cases[] = {{w.Menus->GermanAction, "qz_deu.hlp"},
                 {w.Menus->SpanishAction, "qz_eng.hlp"},
                 {w.Menus->SloveneAction, "qz_slo.hlp"},
                 {w.Menus->PortugueseAction, "qz_eng.hlp"},
                 {w.Menus->EnglishAction, "qz_eng.hlp"}};
    for (const auto& c : cases) {
        c.Item->trigger();
        EXPECT_EQ(w.HelpFile, ProgramFolder() + c.File);
        w.Menus->HelpContentsAction->trigger();
        EXPECT_EQ(w.Help->CurrentFile(), ProgramFolder() + c.File);
        EXPECT_EQ(w.Help->CurrentTopic(), 0);
    }
    w.Help->close();
}

// ---- Menu commands ----------------------------------------------------------

TEST_F(MainWindowTest, MissingHelpFileIsReported) {
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(QFile::remove(ProgramFolder() + "qz_eng.hlp"));
    w.Menus->HelpContentsAction->trigger();
    EXPECT_EQ(dialogs_.Shown,
              QStringList{"error: Cannot open the help file " +
                          QDir::toNativeSeparators(ProgramFolder() + "qz_eng.hlp")});
    EXPECT_FALSE(w.Help->isVisible());
}

TEST_F(MainWindowTest, AboutShowsTheLanguagesTextWithLineBreaks) {
    MainWindow& w = StartAndActivate();
    w.Menus->SpanishAction->trigger();
    w.Menus->AboutAction->trigger();
    ASSERT_EQ(dialogs_.Shown.size(), 1);
    const QString shown = dialogs_.Shown.first();
    EXPECT_TRUE(
        shown.startsWith(QString("information: Ardok Folimar version %1\nArdok Upload Helper\n")
                             .arg(kProgramVersion)));
    EXPECT_FALSE(shown.contains('\r'));
    EXPECT_TRUE(shown.endsWith("\n\n"));
    EXPECT_TRUE(shown.contains(QString::fromStdString(w.HomePageAddress)));
}

TEST_F(MainWindowTest, AddressesOpenThroughTheShell) {
    SaveStringToRegistry(kSettingsKey, "HomePageAddress", "https://home.example/eng");
    SaveStringToRegistry(kSettingsKey, "UpdatePageAddress",
                         "https://other.example/update/qznew.html");
    MainWindow& w = StartAndActivate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Menus->CheckUpdateAction->trigger();
    QTest::mouseClick(w.CreditLabel, Qt::LeftButton);
    QTest::mouseClick(w.HomePageLabel, Qt::LeftButton);
    EXPECT_EQ(shell_.Opened, (QStringList{"https://other.example/update/qznew.html",
                                          "https://home.example/eng", "https://home.example/eng"}));
    EXPECT_EQ(w.HomePageLabel->text(), "https://home.example/eng");
    EXPECT_EQ(w.StatusBar->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, SettingsItemOpensTheOptionsDialogModally) {
    MainWindow& w = StartAndActivate();
    QTimer::singleShot(0, &Options(), [this] {
        EXPECT_TRUE(Options().isModal() || Options().isVisible());
        Options().BorderWidthSpin->setValue(7);
        Options().ColumnsSpin->setValue(9);
        Options().OkButton->click();
    });
    w.Menus->SettingsAction->trigger();
    EXPECT_FALSE(Options().isVisible());
    EXPECT_EQ(w.Style.BorderWidth, 7);
    EXPECT_EQ(w.Style.Columns, 9);
}

TEST_F(MainWindowTest, UploadItemOpensTheUploadWindow) {
    const QString pictures = MakePictures({"a.jpg"});
    MainWindow& w = StartAndActivate();
    ASSERT_TRUE(w.ImageSelection->SetFolder(pictures));
    EXPECT_TRUE(w.Menus->UploadAction->isEnabled());
    EXPECT_EQ(w.Menus->UploadAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(w.Menus->FtpMenu->title(), "FTP");

    QString shownFolder;
    WhenModalShows([&](QWidget* modal) {
        if (modal != &app_->Upload())
            return false;
        shownFolder = app_->Upload().LocalFolder();
        modal->close();
        return true;
    });
    w.Menus->UploadAction->trigger();
    EXPECT_EQ(shownFolder, pictures); // the local side follows the main window's folder
}

TEST_F(MainWindowTest, NewVersionAndTheSetupItemOpenTheSetupWindow) {
    const QString welcome =
        QString("information confirm: Welcome!\n\nThis setup program will install "
                "%1 to your computer.")
            .arg(kNameAndVersion);
    app_ = std::make_unique<DesktopApplication>(dialogs_, shell_, settings_, ProgramFolder());
    MainWindow& w = Window();
    EXPECT_TRUE(w.Menus->SetupAction->isEnabled());
    EXPECT_FALSE(app_->Setup().isVisible());

    w.HandleActivation();
    EXPECT_EQ(dialogs_.Shown, QStringList{welcome});
    EXPECT_TRUE(app_->Setup().isVisible());
    EXPECT_EQ(app_->Setup().Heading->text(), "Setup for " + kNameAndVersion);
    EXPECT_EQ(StoredText("verzija"), kProgramVersion);

    app_->Setup().CloseSetup();
    dialogs_.Shown.clear();
    settings_.Log.clear();
    w.Menus->SetupAction->trigger();
    EXPECT_EQ(dialogs_.Shown, QStringList{welcome});
    EXPECT_TRUE(app_->Setup().isVisible());
    EXPECT_TRUE(settings_.Log.isEmpty()) << "the menu item writes nothing";

    // While it is open, activating the main window hands the focus to it.
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->Setup().isActiveWindow(); }));
}

TEST_F(MainWindowTest, PackagedCopyStartsNoSetupAndItsMenuItemSaysWhy) {
    app_ = std::make_unique<DesktopApplication>(dialogs_, shell_, settings_, ProgramFolder());
    MainWindow& w = Window();
    w.InstalledByPackage = true;
    w.HandleActivation();
    EXPECT_TRUE(dialogs_.Shown.isEmpty());
    EXPECT_FALSE(app_->Setup().isVisible());
    EXPECT_EQ(StoredText("verzija"), kProgramVersion);
    EXPECT_TRUE(w.Menus->SetupAction->isEnabled());

    // The menu item only says who installed the program.
    for (int language : {English, German}) {
        w.PickLanguage(language);
        dialogs_.Shown.clear();
        settings_.Log.clear();
        w.Menus->SetupAction->trigger();
        EXPECT_EQ(dialogs_.Shown,
                  QStringList{"information: " + T(language, text::kInstalledByPackageManager)});
        EXPECT_TRUE(setupCalls_.isEmpty());
        EXPECT_FALSE(app_->Setup().isVisible());
        EXPECT_TRUE(settings_.Log.isEmpty());
    }
}

TEST_F(MainWindowTest, HelpFilesComeFromTheDataFolderWhenNotBesideTheProgram) {
    const QString bin = Path("usr/bin/");
    const QString data = Path("usr/share/ardok-folimar/");
    QDir().mkpath(bin);
    QDir().mkpath(data);
    for (const char* help : {"qz_eng.hlp", "qz_deu.hlp"})
        QFile::copy(ProgramFolder() + help, data + help);
    app_ = std::make_unique<DesktopApplication>(dialogs_, shell_, settings_, bin);
    MainWindow& w = Window();
    w.HandleActivation();
    EXPECT_EQ(w.HelpFile, data + "qz_eng.hlp");
    w.PickLanguage(German);
    EXPECT_EQ(w.HelpFile, data + "qz_deu.hlp");
    // In neither place the path beside the program stays, for the error it gives.
    w.PickLanguage(Slovene);
    EXPECT_EQ(w.HelpFile, bin + "qz_slo.hlp");
}

} // namespace
} // namespace ardok

// ---- Preview ----------------------------------------------------------------

namespace ardok {
namespace {

class PreviewTest : public MainWindowTest {
protected:
    // Real pictures of the given sizes in the pictures folder.
    QString MakeJpegs(const std::vector<std::pair<QString, QSize>>& pictures) {
        for (const auto& [name, size] : pictures) {
            const int w = size.width(), h = size.height();
            test::WriteFile(
                QFile::encodeName(Path("pictures/" + name)).toStdString(),
                test::MakeJpeg(w, h, [w, h](int x, int y) { return test::Quadrants(x, y, w, h); }));
        }
        return Path("pictures");
    }

    // The main window leaves room on its right for the preview, unless told
    // where to be.
    MainWindow& StartOnPictures(int left = 20, int width = 400) {
        const QString folder = MakeJpegs({{"a.jpg", {200, 100}}, {"b.jpg", {120, 80}}});
        SaveIntToRegistry(kSettingsKey, "left", left);
        SaveIntToRegistry(kSettingsKey, "width", width);
        MainWindow& w = StartAndActivate();
        EXPECT_TRUE(w.ImageSelection->SetFolder(folder));
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    PreviewWindow& Preview() const { return *Window().Preview; }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QListWidget* list = Window().ImageSelection->FileListView;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }
    void DoubleClickRow(int row) {
        QListWidget* list = Window().ImageSelection->FileListView;
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(row)).center());
    }
    // Waits until the preview shows the picture of that name.
    void ExpectShown(const QString& name) {
        QTRY_COMPARE_WITH_TIMEOUT(Preview().PicturePath(), Path("pictures/" + name), 5000);
    }
};

TEST_F(PreviewTest, BoxShowsTheWindowAgainstTheMainWindowsRightSideAndHidesIt) {
    MainWindow& w = StartOnPictures();
    EXPECT_EQ(Preview().windowTitle(), T(2, text::kPreviewCaption));
    EXPECT_FALSE(Preview().isVisible());
    const int top = Preview().frameGeometry().y();
    w.PageStyle->PreviewCheck->setChecked(true);
    EXPECT_TRUE(Preview().isVisible());
    EXPECT_EQ(Preview().frameGeometry().x(), w.frameGeometry().x() + w.frameGeometry().width());
    EXPECT_EQ(Preview().frameGeometry().y(), top);
    w.PageStyle->PreviewCheck->setChecked(false);
    EXPECT_FALSE(Preview().isVisible());

    w.PickLanguage(Slovene);
    EXPECT_EQ(Preview().windowTitle(), T(1, text::kPreviewCaption));
}

TEST_F(PreviewTest, FileListClicksFollowTheFocusedRowOnlyWhileTheBoxIsChecked) {
    MainWindow& w = StartOnPictures();
    ClickRow(0);
    EXPECT_FALSE(Preview().Loading()) << "a click while the box is unchecked asks for nothing";
    EXPECT_TRUE(Preview().PicturePath().isEmpty());

    w.PageStyle->PreviewCheck->setChecked(true); // shows the focused, selected row
    ExpectShown("a.jpg");
    EXPECT_EQ(Preview().frameGeometry().size(), QSize(100, 50));
    ClickRow(1);
    ExpectShown("b.jpg");
    EXPECT_EQ(Preview().frameGeometry().size(), QSize(60, 40));

    // Ctrl+click that unselects the focused row: that row is no picture to show.
    QSignalSpy failed(&Preview(), &PreviewWindow::LoadFailed);
    ClickRow(0, Qt::ControlModifier);
    ExpectShown("a.jpg");
    ClickRow(0, Qt::ControlModifier);
    EXPECT_EQ(failed.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!Preview().Loading(), 5000);
    EXPECT_EQ(Preview().PicturePath(), Path("pictures/a.jpg"));
    EXPECT_EQ(Preview().frameGeometry().size(), QSize(100, 50));
}

TEST_F(PreviewTest, DoubleClickTurnsThePreviewOnWithThatPicture) {
    MainWindow& w = StartOnPictures();
    DoubleClickRow(1);
    EXPECT_TRUE(w.PageStyle->PreviewCheck->isChecked());
    EXPECT_TRUE(Preview().isVisible());
    EXPECT_EQ(Preview().frameGeometry().x(), w.frameGeometry().x() + w.frameGeometry().width());
    ExpectShown("b.jpg");

    // Already on: the window goes back beside the main window.
    Preview().move(10, Preview().y());
    DoubleClickRow(1);
    EXPECT_EQ(Preview().frameGeometry().x(), w.frameGeometry().x() + w.frameGeometry().width());
}

// The preview goes where it leaves the main window in view: its right side,
// else its left side; only without room on either it covers the main window.
TEST_F(PreviewTest, PreviewGoesBesideTheMainWindowWhereThereIsRoom) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int previewWidth = PreviewWindow::kDesignWidth;
    enum Side { Right, Left, ScreenEdge };
    const struct {
        const char* Name;
        int Left;
        Side Expected;
    } cases[] = {
        {"right", 20, Right},
        {"left", screen.right() + 1 - 600, Left},
        {"no room", 100, ScreenEdge},
    };
    for (const auto& c : cases) {
        Restart();
        MainWindow& w = StartOnPictures(c.Left, 600);
        const QRect main = w.frameGeometry();
        ASSERT_EQ(main.x(), c.Left) << c.Name;
        ASSERT_EQ(main.width(), 600) << c.Name;
        w.PageStyle->PreviewCheck->setChecked(true);
        const int expected = c.Expected == Right  ? main.right() + 1
                             : c.Expected == Left ? main.left() - previewWidth
                                                  : screen.right() + 1 - previewWidth;
        EXPECT_EQ(Preview().frameGeometry().x(), expected) << c.Name;
        EXPECT_TRUE(screen.contains(Preview().frameGeometry())) << c.Name;
    }
}

// A bigger picture that would take the preview off the screen puts it beside
// the main window again, and once it is small enough not to cover the main
// window it goes beside it; one that fits where the user moved it stays there.
TEST_F(PreviewTest, GrownPreviewStaysOnTheScreenAndClearOfTheMainWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    MakeJpegs({{"wide.jpg", {2 * (screen.width() - 420 + 40), 200}}});
    MainWindow& w = StartOnPictures();
    w.PageStyle->PreviewCheck->setChecked(true);
    const QPoint moved(w.frameGeometry().right() + 1 + 40, 30);
    Preview().move(moved);
    ClickRow(0); // a.jpg: 100 x 50 fits where it is
    ExpectShown("a.jpg");
    EXPECT_EQ(Preview().frameGeometry().topLeft(), moved);
    ClickRow(2); // wide.jpg: from there it would leave the screen
    ExpectShown("wide.jpg");
    EXPECT_TRUE(screen.contains(Preview().frameGeometry()))
        << Preview().frameGeometry().x() << " " << Preview().frameGeometry().width();
    EXPECT_EQ(Preview().frameGeometry().x(),
              screen.right() + 1 - Preview().frameGeometry().width());
    EXPECT_EQ(Preview().frameGeometry().y(), 30); // the top stays
    ASSERT_TRUE(Preview().frameGeometry().intersects(w.frameGeometry()));
    ClickRow(0); // small again: it no longer needs to cover the main window
    ExpectShown("a.jpg");
    EXPECT_EQ(Preview().frameGeometry().topLeft(), QPoint(w.frameGeometry().right() + 1, 30));
}

// Clicking the preview to change its scale leaves the keyboard with the file
// list, so the arrow keys go on moving through the pictures.
TEST_F(PreviewTest, ClickingThePreviewLeavesTheKeyboardWithTheFileList) {
    MainWindow& w = StartOnPictures();
    QListWidget* list = w.ImageSelection->FileListView;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    list->setFocus();
    ClickRow(0);
    w.PageStyle->PreviewCheck->setChecked(true);
    ExpectShown("a.jpg");
    // An activation the window system was asked for waits in its queue until
    // events are processed, which delivers it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isActiveWindow());
    QTest::mouseClick(Preview().View, Qt::LeftButton);
    QTest::mouseClick(Preview().View, Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_TRUE(w.isActiveWindow());
    EXPECT_FALSE(Preview().isActiveWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ExpectShown("b.jpg");
}

TEST_F(PreviewTest, ClosingThePreviewWindowUnchecksTheBoxAndIsStored) {
    MainWindow& w = StartOnPictures();
    w.PageStyle->PreviewCheck->setChecked(true);
    Preview().close();
    EXPECT_FALSE(w.PageStyle->PreviewCheck->isChecked());
    EXPECT_FALSE(Preview().isVisible());
    w.Menus->ExitAction->trigger();
    EXPECT_EQ(StoredInt("preview"), 0);
}

TEST_F(PreviewTest, StoredStateAndDivisorComeBack) {
    SaveIntToRegistry(kSettingsKey, "preview", 1);
    SaveIntToRegistry(kSettingsKey, "preview.faktor", 3);
    MainWindow& w = StartAndActivate();
    EXPECT_TRUE(Preview().isVisible());
    EXPECT_EQ(w.PreviewFactor, 3);
    Restart();

    // A stored divisor below 1 is taken as 1.
    for (int stored : {0, -4}) {
        SaveIntToRegistry(kSettingsKey, "preview.faktor", stored);
        EXPECT_EQ(Start().PreviewFactor, 1) << stored;
        Restart();
    }
}

} // namespace
} // namespace ardok
