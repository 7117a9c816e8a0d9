#include "MainWindow.h"

#include "AboutText.h"
#include "ApplicationHelpFile.h"
#include "CreateRun.h"
#include "DesktopLanguage.h"
#include "FailureText.h"
#include "FileList.h"
#include "FinishedDialog.h"
#include "HelpViewer.h"
#include "ImageSelectionPanel.h"
#include "MainMenus.h"
#include "MainWindowReporter.h"
#include "OptionsDialog.h"
#include "PageStylePanel.h"
#include "PreviewWindow.h"
#include "ProgramVersion.h"
#include "SettingsAccess.h"
#include "SettingsFileNotices.h"
#include "SettingsTable.h"
#include "Shell.h"
#include "TextNumbers.h"
#include "UploadWindow.h"
#include "UserDialogs.h"
#include "WebCopyNaming.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>
#include <iostream>
#include <vector>

namespace ardok {

namespace {

constexpr const char* kCreditLine = "Ardok Folimar, free from Brenvale";
// The page background the colour sample and its dialog start with.
const QColor kDefaultSampleBackground(0xFF, 0xFF, 0xB3);

const char* HelpFileName(int language) {
    switch (language) {
    case Slovene:
        return "qz_slo.hlp";
    case German:
        return "qz_deu.hlp";
    default:
        return "qz_eng.hlp";
    }
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Where a first run opens: the user's pictures folder, else the home folder (the
// program's own folder is a build folder or /usr/bin here, never pictures).
QString DefaultStartFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

} // namespace

// Hands Create's and the upload item's keys to their menu items whatever control
// of the window has the focus: a key left unaccepted here goes to the shortcut
// instead of the control, and Ctrl+U would empty a text field. The other keys
// stay the control's, so a text field still cuts with Ctrl+X and selects all
// with Ctrl+A.
class MainWindow::ShortcutKeeper : public QObject {
public:
    explicit ShortcutKeeper(MainWindow* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        return e->type() == QEvent::ShortcutOverride &&
               window_->TakesShortcut(watched, *static_cast<QKeyEvent*>(e));
    }

private:
    MainWindow* window_;
};

template <typename Handler> void MainWindow::Guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowGeneralError(e);
    }
}

MainWindow::MainWindow(UserDialogs& dialogs, Shell& shell, SettingsAccess& settings,
                       const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), ProgramFolder(programFolder), TextColorDialog(dialogs, Qt::black),
      BackgroundColorDialog(dialogs, kDefaultSampleBackground), dialogs_(dialogs), shell_(shell),
      settings_(settings) {
    if (!ProgramFolder.isEmpty() && !ProgramFolder.endsWith('/'))
        ProgramFolder += '/';
    setWindowTitle("Ardok Folimar");
    resize(548, 534);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ImageSelection = new ImageSelectionPanel(dialogs_);
    ImageSelection->setObjectName(QStringLiteral("ImageSelection"));
    column->addWidget(ImageSelection, 1);
    PageStyle = new PageStylePanel(Style, TextColorDialog, BackgroundColorDialog, dialogs_);
    PageStyle->setObjectName(QStringLiteral("PageStyle"));
    column->addWidget(PageStyle, 0);
    setCentralWidget(central);
    connect(PageStyle, &PageStylePanel::CreateRequested, this, &MainWindow::CreateGallery);
    connect(PageStyle->PreviewCheck, &QCheckBox::toggled, this, &MainWindow::PreviewCheckChanged);
    connect(ImageSelection, &ImageSelectionPanel::SelectionChangedByUser, this,
            &MainWindow::FileListClicked);
    connect(ImageSelection, &ImageSelectionPanel::RowDoubleClicked, this,
            &MainWindow::FileListDoubleClicked);

    Menus = new MainMenus(menuBar());
    WireMenus();
    BuildStatusBar();

    Help = new HelpViewer(this);
    Help->setObjectName(QStringLiteral("Help"));

    // Sees the key presses of every control before the control itself does.
    qApp->installEventFilter(new ShortcutKeeper(this));

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &MainWindow::HelpKey);

    // Errors in the creation steps end them and are shown; the window still opens.
    Guarded([this] { ReadStartupSettings(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::AttachOptionsDialog(OptionsDialog* options) {
    Options = options;
    if (Options) {
        Options->ShowThumbnailChoice();
        Options->ShowWebCopyChoice();
        Options->ShowPageFormChoice();
    }
}

void MainWindow::AttachPreviewWindow(PreviewWindow* preview) {
    if (Preview)
        disconnect(Preview, nullptr, this, nullptr);
    Preview = preview;
    if (Preview) {
        Preview->SetAnchor(this);
        connect(Preview, &PreviewWindow::CloseRequested, this, &MainWindow::PreviewClosing);
    }
}

void MainWindow::AttachUploadWindow(UploadWindow* upload) {
    Upload = upload;
    if (Upload)
        Upload->SetLanguageTexts(&Texts);
    Menus->UploadAction->setEnabled(Upload != nullptr);
}

void MainWindow::AttachFinishedDialog(FinishedDialog* finished) {
    Finished = finished;
}

void MainWindow::AttachSetupWindow(QWidget* window,
                                   std::function<void(const std::string&, int)> installProgram) {
    Setup = window;
    InstallProgram = std::move(installProgram);
    Menus->SetupAction->setEnabled(window != nullptr);
}

void MainWindow::FocusVisibleSetup() {
    if (Setup != nullptr && Setup->isVisible()) {
        Setup->raise();
        Setup->activateWindow();
    }
}

void MainWindow::WireMenus() {
    connect(Menus->CreateAction, &QAction::triggered, this, &MainWindow::CreateGallery);
    connect(Menus->ViewLastGalleryAction, &QAction::triggered, this, &MainWindow::ViewLastGallery);
    connect(Menus->ExitAction, &QAction::triggered, this, &MainWindow::Exit);
    for (int language : {Slovene, English, German, Spanish, Portuguese})
        connect(Menus->LanguageAction(language), &QAction::triggered, this,
                [this, language] { PickLanguage(language); });
    connect(Menus->UploadAction, &QAction::triggered, this, &MainWindow::ShowUploadWindow);
    connect(Menus->SetupAction, &QAction::triggered, this, &MainWindow::StartSetup);
    connect(Menus->SettingsAction, &QAction::triggered, this, &MainWindow::ShowOptionsDialog);
    connect(Menus->HelpContentsAction, &QAction::triggered, this, &MainWindow::ShowHelpContents);
    connect(Menus->CheckUpdateAction, &QAction::triggered, this, &MainWindow::OpenUpdatePage);
    connect(Menus->AboutAction, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::BuildStatusBar() {
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setCursor(Qt::PointingHandCursor);
    CreditLabel = new QLabel(kCreditLine);
    CreditLabel->setMinimumWidth(200);
    CreditLabel->setObjectName(QStringLiteral("CreditLabel"));
    HomePageLabel = new QLabel;
    HomePageLabel->setObjectName(QStringLiteral("HomePageLabel"));
    HomePageLabel->setMinimumWidth(50);
    StatusBar->addWidget(CreditLabel);
    StatusBar->addWidget(HomePageLabel, 1);
    // Clicks on the panels reach the bar itself, so one filter sees them all.
    StatusBar->installEventFilter(this);
}

// ---- Lifecycle --------------------------------------------------------------

void MainWindow::ReadStartupSettings() {
    Style.BorderWidth = 1;
    Style.Columns = 4;

    HomePageAddress = setting::HomePageAddress.Read(settings_);
    UpdatePageAddress = setting::UpdatePageAddress.Read(settings_);
    HomePageLabel->setText(Q(HomePageAddress));
    PreviewFactor = 2;
    FirstActivationDone = false;

    const int left = setting::Left.Read(settings_);
    const int top = setting::Top.Read(settings_);
    const int width = setting::Width.Read(settings_);
    const int height = setting::Height.Read(settings_);
    storedBounds_ = QRect(left, top, width, height);
    move(left, top);
    resize(width, height);

    // A folder that is gone (or any other trouble here) leaves the folder list
    // where the program started, without a word.
    try {
        const QString stored =
            Q(setting::StartDir.Read(settings_, DefaultStartFolder().toStdString()));
        if (stored.isEmpty() || !ImageSelection->SetFolder(QDir::cleanPath(stored))) {
            if (ImageSelection->Folder().isEmpty())
                ImageSelection->SetFolder(QDir::currentPath());
        }
    } catch (...) {
    }

    auto selectIndex = [](QComboBox* list, int index) {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    };
    selectIndex(PageStyle->TitleSizeBox, setting::TitleSizeIndex.Read(settings_));
    selectIndex(PageStyle->TitleFaceBox, setting::TitleFaceIndex.Read(settings_));
    PreviewFactor = setting::PreviewFactor.Read(settings_);
    setting::Present.Write(settings_, setting::Present.Default);
    // A first start speaks the desktop's language when it is one of the five.
    CurrentLanguage = setting::Language.Read(settings_, DesktopLanguage());
    HelpFile = HelpFilePath(ProgramFolder, HelpFileName(CurrentLanguage));
    // Unlike the other options, the thumbnail, web copy and page form choices
    // are kept between runs.
    Style.Thumbnails = setting::Thumbnails.ReadOn(settings_);
    Style.ThumbnailSize = setting::ThumbnailSize.Read(settings_);
    Style.WebCopies = setting::WebCopies.ReadOn(settings_);
    Style.WebCopySize = setting::WebCopySize.Read(settings_);
    Style.PublishOriginals = setting::PublishOriginals.ReadOn(settings_);
    ImageSelection->SetModernFormats(Style.WebCopies);
    Style.ModernPages = setting::ModernPages.ReadOn(settings_);
    Style.Captions = setting::Captions.ReadOn(settings_);
    Style.Utf8Pages = setting::Utf8Pages.ReadOn(settings_);
}

void MainWindow::HandleActivation() {
    if (FirstActivationDone) {
        FocusVisibleSetup();
        return;
    }
    try {
        LoadLanguageTexts(Texts, CurrentLanguage);
        ApplyLanguageTexts();

        if (setting::Version.Read(settings_) != kProgramVersion) {
            setting::Version.Write(settings_, kProgramVersion);
            if (InstallProgram && !InstalledByPackage)
                InstallProgram(kProgramNameAndVersion, CurrentLanguage);
        }

        PageStyle->TitleEdit->setText(Q(setting::Title.Read(settings_, Texts)));
        // Checking the box shows the preview window once that window exists.
        if (setting::Preview.ReadOn(settings_))
            PageStyle->PreviewCheck->setChecked(true);

        Style.BackgroundColor = "FFFFB3";
        Style.TextColor = "000000";
        Style.TableColor.clear();
        Style.BoldOpen.clear();
        Style.ItalicOpen.clear();

        FocusVisibleSetup();
        FirstActivationDone = true;
        ShowSettingsFileNotices();
    } catch (const std::exception& e) {
        // The next activation starts over; the one that follows this box closing
        // would only raise the same error again, so it is let pass.
        skipNextActivation_ = true;
        ShowGeneralError(e);
    }
}

void MainWindow::ShowSettingsFileNotices() {
    for (const SettingsFileNotice& notice : TakeSettingsFileNotices()) {
        if (notice.MovedTo.empty())
            dialogs_.InformationBox(this, Q(Texts[text::kSettingsLinesSkipped] + notice.File));
        else
            dialogs_.InformationBox(this, Q(Texts[text::kSettingsFileMovedAside] + notice.MovedTo));
    }
}

void MainWindow::CloseOnSignal() {
    closingOnSignal_ = true;
    close();
}

void MainWindow::SaveSettings() {
    try {
        setting::Language.Write(settings_, CurrentLanguage);
        const QRect bounds = frameGeometry();
        setting::Left.Write(settings_, bounds.x());
        setting::Top.Write(settings_, bounds.y());
        setting::Width.Write(settings_, bounds.width());
        setting::Height.Write(settings_, bounds.height());
        setting::TitleSizeIndex.Write(settings_, PageStyle->TitleSizeBox->currentIndex());
        setting::TitleFaceIndex.Write(settings_, PageStyle->TitleFaceBox->currentIndex());
        setting::Title.Write(settings_, PageStyle->TitleEdit->text().toStdString());
        setting::PreviewFactor.Write(settings_, PreviewFactor);
        setting::Preview.WriteOn(settings_, PageStyle->PreviewCheck->isChecked());
        // Written as the system writes paths: with backslashes on Windows.
        setting::StartDir.Write(settings_,
                                QDir::toNativeSeparators(ImageSelection->Folder()).toStdString());
        setting::Version.Write(settings_, kProgramVersion);
        setting::Thumbnails.WriteOn(settings_, Style.Thumbnails);
        setting::ThumbnailSize.Write(settings_, Style.ThumbnailSize);
        setting::WebCopies.WriteOn(settings_, Style.WebCopies);
        setting::WebCopySize.Write(settings_, Style.WebCopySize);
        setting::PublishOriginals.WriteOn(settings_, Style.PublishOriginals);
        setting::ModernPages.WriteOn(settings_, Style.ModernPages);
        setting::Captions.WriteOn(settings_, Style.Captions);
        setting::Utf8Pages.WriteOn(settings_, Style.Utf8Pages);
    } catch (const std::exception& e) {
        // A store that refuses a value must not keep the user from quitting.
        if (closingOnSignal_)
            std::cerr << "ardok-folimar: " << fileio::FailureText(e) << "\n";
        else
            ShowGeneralError(e);
    }
}

void MainWindow::FitFrameToStoredSize() {
    // The stored width and height are the outer size, decorations included; they
    // are known only once the window is on screen.
    if (frameFitted_ || !isVisible())
        return;
    frameFitted_ = true;
    const QSize decorations = frameGeometry().size() - geometry().size();
    if (decorations.width() > 0 || decorations.height() > 0)
        resize(storedBounds_.size() - decorations);
}

bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        FitFrameToStoredSize();
        if (skipNextActivation_)
            skipNextActivation_ = false;
        else
            HandleActivation();
    }
    return QMainWindow::event(e);
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Without a window manager (or when it keeps the focus elsewhere) the window
    // may never be activated; its first-activation work must not wait for that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!FirstActivationDone && !skipNextActivation_)
                HandleActivation();
        },
        Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (createRunning_) {
        // The run stops after the page it is writing, and the window closes then.
        closeRequestedDuringCreate_ = true;
        // A box the run shows (the finished dialog) would hold the close up, as a
        // logout would wait for it.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (!modal->isVisible() || !modal->close())
                break;
        }
        e->ignore();
        return;
    }
    if (!closed_) {
        closed_ = true;
        SaveSettings();
        e->accept();
        emit Closed();
        return;
    }
    e->accept();
}

bool MainWindow::TakesShortcut(QObject* receiver, const QKeyEvent& key) const {
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (widget == nullptr || widget->window() != this)
        return false;
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* action : {Menus->CreateAction, Menus->UploadAction})
        if (action->isEnabled() && pressed == action->shortcut())
            return true;
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == StatusBar && e->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton &&
            StatusBar->rect().contains(mouse->position().toPoint()))
            OpenHomePage();
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::ShowGeneralError(const std::exception& failure) {
    dialogs_.GeneralErrorBox(this, GeneralErrorText(failure));
}

void MainWindow::ShowGeneralError(const std::string& text) {
    dialogs_.GeneralErrorBox(this, GeneralErrorText(Q(text)));
}

// ---- Create -----------------------------------------------------------------

void MainWindow::CreateGallery() {
    // The run holds the user's input off, so only code could start a second one.
    if (createRunning_)
        return;
    createRunning_ = true;
    bool stopped = false;
    Guarded([this, &stopped] {
        GallerySettings run = Style;
        // The run names its files in the system's form, as its messages show them.
        run.Folder = QDir::toNativeSeparators(ImageSelection->Folder()).toStdString();
        PageStyle->FillRun(run);
        run.Keywords = Options ? Options->KeywordsText() : std::string();
        run.HomePageAddress = HomePageAddress;
        ApplyPageTexts(run, Texts);

        std::vector<GalleryEntry> entries;
        for (const FileRow& row : ImageSelection->Rows().Rows())
            entries.push_back({row.Text.toStdString(), row.Selected});

        MainWindowReporter reporter(*this);
        ImageSelection->SetFolderTreeWatching(false);
        try {
            stopped = RunCreate(entries, run, Texts, reporter).StoppedOnRequest;
        } catch (...) {
            ImageSelection->SetFolderTreeWatching(true);
            PageStyle->CreateProgress->hide();
            throw;
        }
        ImageSelection->SetFolderTreeWatching(true);
    });
    createRunning_ = false;
    if (closeRequestedDuringCreate_) {
        closeRequestedDuringCreate_ = false;
        if (stopped) {
            if (closingOnSignal_)
                std::cerr << "ardok-folimar: " << Texts[text::kCreateStoppedByClose] << "\n";
            else
                dialogs_.InformationBox(this, Q(Texts[text::kCreateStoppedByClose]));
        }
        close();
    }
}

void MainWindow::ShowFinishedDialog() {
    if (Finished)
        Finished->exec();
}

// ---- Preview ----------------------------------------------------------------

void MainWindow::ShowFocusedPicture() {
    // Every failure here is silent: the preview keeps what it showed.
    try {
        if (Preview)
            Preview->ShowPicture(ImageSelection->FocusedSelectedPath());
    } catch (...) {
    }
}

void MainWindow::PreviewCheckChanged() {
    if (!Preview)
        return;
    if (!PageStyle->PreviewCheck->isChecked()) {
        Preview->hide();
        return;
    }
    Preview->show();
    // Against the main window's right side where there is room (else its left
    // side); the top edge stays where it was.
    Preview->PlaceBesideAnchor();
    ShowFocusedPicture();
}

void MainWindow::FileListClicked() {
    if (PageStyle->PreviewCheck->isChecked())
        ShowFocusedPicture();
}

void MainWindow::FileListDoubleClicked() {
    // Checking the box runs the preview's handler once when it was unchecked;
    // it runs once more either way, so the preview is placed and shows this row.
    PageStyle->PreviewCheck->setChecked(true);
    PreviewCheckChanged();
}

void MainWindow::PreviewClosing() {
    PageStyle->PreviewCheck->setChecked(false);
}

// ---- Languages --------------------------------------------------------------

void MainWindow::ApplyLanguageTexts() {
    PageStyle->ApplyLanguageTexts(Texts);
    if (Preview)
        Preview->setWindowTitle(Q(Texts[text::kPreviewCaption]));
    ImageSelection->ApplyLanguageTexts(Texts);
    Menus->ApplyLanguageTexts(Texts);
    if (Upload)
        Upload->ApplyLanguageTexts(Texts);
    if (Options)
        Options->ApplyLanguageTexts(Texts);
    if (Finished)
        Finished->ApplyLanguageTexts(Texts);
}

void MainWindow::PickLanguage(int language) {
    CurrentLanguage = language;
    LoadLanguageTexts(Texts, language);
    ApplyLanguageTexts();
    Menus->LanguageAction(language)->setChecked(true);
    HelpFile = HelpFilePath(ProgramFolder, HelpFileName(language));
}

// ---- Menu commands ----------------------------------------------------------

void MainWindow::ViewLastGallery() {
    shell_.Open(Q(LastGalleryPath));
}

void MainWindow::Exit() {
    close();
}

void MainWindow::ShowUploadWindow() {
    if (!Upload)
        return;
    // A gallery with web copies may link PNG and WebP originals: the list offers them.
    Upload->SetModernFormats(Style.WebCopies);
    Upload->exec();
}

void MainWindow::StartSetup() {
    // The package manager installed this copy and looks after it; a personal
    // copy beside it would only add a second menu entry.
    if (InstalledByPackage) {
        dialogs_.InformationBox(this, Q(Texts[text::kInstalledByPackageManager]));
        return;
    }
    // Unlike the automatic start at the first activation, nothing is written here.
    if (InstallProgram)
        InstallProgram(kProgramNameAndVersion, CurrentLanguage);
}

void MainWindow::ShowOptionsDialog() {
    if (!Options)
        return;
    Options->exec();
    // Web copies take the pictures of today's formats: the list offers them.
    ImageSelection->SetModernFormats(Style.WebCopies);
}

void MainWindow::ShowHelpContents() {
    ShowHelp(0);
}

void MainWindow::HelpKey() {
    ShowHelp(11);
}

void MainWindow::ShowHelp(int topic) {
    const QString file = HelpFile.isEmpty() ? ApplicationHelpFile() : HelpFile;
    // What the help system itself says when it cannot find the file.
    if (!Help->ShowTopic(file, topic, this))
        dialogs_.ErrorBox(
            this, QString("Cannot open the help file %1").arg(QDir::toNativeSeparators(file)));
}

void MainWindow::OpenUpdatePage() {
    shell_.Open(Q(UpdatePageAddress));
}

void MainWindow::OpenHomePage() {
    shell_.Open(Q(HomePageAddress));
}

void MainWindow::ShowAbout() {
    // The text separates its lines with a bare CR; the box wants LF.
    QString text = Q(AboutText(CurrentLanguage, kProgramVersion, HomePageAddress));
    text.replace('\r', '\n');
    dialogs_.InformationBox(this, text);
}

} // namespace ardok
