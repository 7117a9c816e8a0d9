#include "MainWindow.h"

#include "AboutText.h"
#include "ApplicationHelpFile.h"
#include "CreateRun.h"
#include "FileList.h"
#include "HelpViewer.h"
#include "ImageSelectionPanel.h"
#include "LanguageFlags.h"
#include "MainWindowReporter.h"
#include "OptionsDialog.h"
#include "RGB2HTML.h"
#include "SettingNames.h"
#include "SettingsAccess.h"
#include "Shell.h"
#include "UserDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <exception>
#include <utility>
#include <vector>

namespace ardok {

namespace {

constexpr const char* kCreditLine = "Ardok Folimar, free from Brenvale";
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

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* RightAlignedLabel(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

template <typename Handler> void MainWindow::Guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowGeneralError(e.what());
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
    ImageSelection->SetLanguageTexts(&Texts);
    column->addWidget(ImageSelection, 1);
    PageStyle = BuildLowerPanel();
    column->addWidget(PageStyle, 0);
    setCentralWidget(central);

    BuildMenus();
    BuildStatusBar();
    SetTabOrder();

    Help = new HelpViewer(this);
    NameObjects();

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &MainWindow::HelpKey);

    // Errors in the creation steps end them and are shown; the window still opens.
    Guarded([this] { ReadStartupSettings(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::AttachOptionsDialog(OptionsDialog* options) {
    Options = options;
}

QWidget* MainWindow::BuildLowerPanel() {
    auto* panel = new QWidget;
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    CreateProgress = new QProgressBar;
    CreateProgress->setRange(0, 100);
    CreateProgress->setTextVisible(false);
    CreateProgress->setFixedHeight(18);
    // Showing the bar during a run must not shift the controls below it.
    QSizePolicy keepPlace = CreateProgress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    CreateProgress->setSizePolicy(keepPlace);
    CreateProgress->hide();
    outer->addWidget(CreateProgress);

    BaseNameLabel = RightAlignedLabel("Name of the files:");
    TitleLabel = RightAlignedLabel("Title on the pages:");
    ColorsLabel = RightAlignedLabel("Colors on the pages:");
    TitleSizeLabel = RightAlignedLabel("Title size:");
    TitleFaceLabel = RightAlignedLabel("Title font:");

    TitleSizeBox = new QComboBox;
    TitleSizeBox->addItems({"-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4"});
    TitleSizeBox->setMaxVisibleItems(9);
    TitleSizeBox->setMinimumWidth(57);
    TitleFaceBox = new QComboBox;
    TitleFaceBox->addItems({"Times", "Arial", "Courier"});
    TitleFaceBox->setMinimumWidth(100);

    BoldCheck = new QCheckBox("Bold");
    ItalicCheck = new QCheckBox("Italic");
    BackgroundPictureCheck = new QCheckBox("Background image");
    Mp3Check =
        new QCheckBox("Add mp3 file with the same name to each page (Works only with MS IE)");
    PreviewCheck = new QCheckBox("Preview images");

    ColorSample = new QLineEdit("000000");
    ColorSample->setMinimumWidth(81);
    SetSampleColors(Qt::black, kDefaultSampleBackground);
    BackgroundColorButton = new QPushButton("Background...");
    TextColorButton = new QPushButton("Text...");
    for (QPushButton* button : {TextColorButton, BackgroundColorButton})
        button->setMinimumSize(100, 24);

    // Only the picture dialog fills this field.
    BackgroundPictureEdit = new QLineEdit;
    BackgroundPictureEdit->setReadOnly(true);
    BackgroundPictureEdit->setMinimumWidth(200);

    TitleEdit = new QLineEdit;
    BaseNameEdit = new QLineEdit;
    BaseNameEdit->setMinimumWidth(180);
    CreateButton = new QPushButton("Create!");
    CreateButton->setMinimumSize(100, 24);
    QPalette red = CreateButton->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    CreateButton->setPalette(red);

    // Columns: labels and check boxes; the fields; "Background..."; the face list,
    // "Text..." and Create; a last one that takes up the spare width.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(48, 8, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    grid->addWidget(TitleSizeLabel, 0, 0);
    grid->addWidget(TitleSizeBox, 0, 1, Qt::AlignLeft);
    grid->addWidget(TitleFaceLabel, 0, 2);
    grid->addWidget(TitleFaceBox, 0, 3);
    grid->addWidget(BoldCheck, 1, 1);
    grid->addWidget(ItalicCheck, 1, 3);
    grid->addWidget(ColorsLabel, 2, 0);
    grid->addWidget(ColorSample, 2, 1);
    grid->addWidget(BackgroundColorButton, 2, 2);
    grid->addWidget(TextColorButton, 2, 3);
    grid->addWidget(BackgroundPictureCheck, 3, 0);
    grid->addWidget(BackgroundPictureEdit, 3, 1, 1, 3);
    grid->addWidget(Mp3Check, 4, 0, 1, 4);
    grid->addWidget(TitleLabel, 5, 0);
    grid->addWidget(TitleEdit, 5, 1, 1, 3);
    grid->addWidget(BaseNameLabel, 6, 0);
    grid->addWidget(BaseNameEdit, 6, 1, 1, 2);
    grid->addWidget(CreateButton, 6, 3);
    grid->addWidget(PreviewCheck, 7, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    outer->addLayout(grid);

    connect(CreateButton, &QPushButton::clicked, this, &MainWindow::CreateGallery);
    connect(TextColorButton, &QPushButton::clicked, this, &MainWindow::PickTextColor);
    connect(BackgroundColorButton, &QPushButton::clicked, this, &MainWindow::PickBackgroundColor);
    connect(ColorSample, &QLineEdit::textChanged, this, &MainWindow::TextColorTyped);
    connect(BoldCheck, &QCheckBox::toggled, this, &MainWindow::BoldToggled);
    connect(ItalicCheck, &QCheckBox::toggled, this, &MainWindow::ItalicToggled);
    // PreviewCheck drives the preview window once that window exists.
    BaseNameEdit->installEventFilter(this);
    TitleEdit->installEventFilter(this);
    BackgroundPictureEdit->installEventFilter(this);
    return panel;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();

    FileMenu = bar->addMenu("File");
    CreateAction = FileMenu->addAction("Create!");
    CreateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ViewLastGalleryAction = FileMenu->addAction("Preview last created gallery");
    ViewLastGalleryAction->setEnabled(false); // until a gallery was written in this run
    FileMenu->addSeparator();
    ExitAction = FileMenu->addAction("Exit");
    ExitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(CreateAction, &QAction::triggered, this, &MainWindow::CreateGallery);
    connect(ViewLastGalleryAction, &QAction::triggered, this, &MainWindow::ViewLastGallery);
    connect(ExitAction, &QAction::triggered, this, &MainWindow::Exit);

    // Fixed captions; no item is checked until the user picks one.
    LanguageMenu = bar->addMenu("Language");
    LanguageGroup = new QActionGroup(this);
    LanguageGroup->setExclusive(true);
    auto languageItem = [this](const char* caption, int language) {
        QAction* item =
            LanguageMenu->addAction(LanguageFlagIcon(language), QString::fromUtf8(caption));
        item->setCheckable(true);
        LanguageGroup->addAction(item);
        return item;
    };
    SloveneAction = languageItem("Slovenski", Slovene);
    EnglishAction = languageItem("English", English);
    GermanAction = languageItem("Deutsch", German);
    SpanishAction = languageItem("Español", Spanish);
    PortugueseAction = languageItem("Português", Portuguese);
    for (int language : {Slovene, English, German, Spanish, Portuguese})
        connect(LanguageAction(language), &QAction::triggered, this,
                [this, language] { PickLanguage(language); });

    // The upload window is not part of the program yet; its item waits disabled.
    FtpMenu = bar->addMenu("FTP");
    UploadAction = FtpMenu->addAction("Upload to the internet...");
    UploadAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    UploadAction->setEnabled(false);
    connect(UploadAction, &QAction::triggered, this, &MainWindow::ShowUploadWindow);

    // Likewise the setup window.
    OptionsMenu = bar->addMenu("Options");
    SetupAction =
        OptionsMenu->addAction(style()->standardIcon(QStyle::SP_ComputerIcon), "Program setup...");
    SetupAction->setEnabled(false);
    connect(SetupAction, &QAction::triggered, this, &MainWindow::StartSetup);
    OptionsMenu->addSeparator();
    SettingsAction = OptionsMenu->addAction("Settings...");
    connect(SettingsAction, &QAction::triggered, this, &MainWindow::ShowOptionsDialog);

    HelpMenu = bar->addMenu("Help");
    HelpContentsAction =
        HelpMenu->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), "Help contents...");
    HelpMenu->addSeparator();
    CheckUpdateAction = HelpMenu->addAction("Check internet for updated version");
    HelpMenu->addSeparator();
    AboutAction = HelpMenu->addAction("About...");
    AboutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(HelpContentsAction, &QAction::triggered, this, &MainWindow::ShowHelpContents);
    connect(CheckUpdateAction, &QAction::triggered, this, &MainWindow::OpenUpdatePage);
    connect(AboutAction, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::BuildStatusBar() {
    StatusBar = statusBar();
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setCursor(Qt::PointingHandCursor);
    CreditLabel = new QLabel(kCreditLine);
    CreditLabel->setMinimumWidth(200);
    HomePageLabel = new QLabel;
    HomePageLabel->setMinimumWidth(50);
    StatusBar->addWidget(CreditLabel);
    StatusBar->addWidget(HomePageLabel, 1);
    // Clicks on the panels reach the bar itself, so one filter sees them all.
    StatusBar->installEventFilter(this);
}

// Tests and screenshots find the controls by these names.
void MainWindow::NameObjects() {
    const std::pair<QObject*, const char*> names[] = {
        {ImageSelection, "ImageSelection"},
        {PageStyle, "PageStyle"},
        {CreateProgress, "CreateProgress"},
        {BaseNameLabel, "BaseNameLabel"},
        {TitleLabel, "TitleLabel"},
        {ColorsLabel, "ColorsLabel"},
        {TitleSizeLabel, "TitleSizeLabel"},
        {TitleFaceLabel, "TitleFaceLabel"},
        {TitleSizeBox, "TitleSizeBox"},
        {TitleFaceBox, "TitleFaceBox"},
        {BoldCheck, "BoldCheck"},
        {ItalicCheck, "ItalicCheck"},
        {BackgroundPictureCheck, "BackgroundPictureCheck"},
        {Mp3Check, "Mp3Check"},
        {PreviewCheck, "PreviewCheck"},
        {BaseNameEdit, "BaseNameEdit"},
        {TitleEdit, "TitleEdit"},
        {ColorSample, "ColorSample"},
        {BackgroundPictureEdit, "BackgroundPictureEdit"},
        {CreateButton, "CreateButton"},
        {TextColorButton, "TextColorButton"},
        {BackgroundColorButton, "BackgroundColorButton"},
        {StatusBar, "StatusBar"},
        {CreditLabel, "CreditLabel"},
        {HomePageLabel, "HomePageLabel"},
        {FileMenu, "FileMenu"},
        {CreateAction, "CreateAction"},
        {ViewLastGalleryAction, "ViewLastGalleryAction"},
        {ExitAction, "ExitAction"},
        {LanguageMenu, "LanguageMenu"},
        {LanguageGroup, "LanguageGroup"},
        {SloveneAction, "SloveneAction"},
        {EnglishAction, "EnglishAction"},
        {GermanAction, "GermanAction"},
        {SpanishAction, "SpanishAction"},
        {PortugueseAction, "PortugueseAction"},
        {FtpMenu, "FtpMenu"},
        {UploadAction, "UploadAction"},
        {OptionsMenu, "OptionsMenu"},
        {SetupAction, "SetupAction"},
        {SettingsAction, "SettingsAction"},
        {HelpMenu, "HelpMenu"},
        {HelpContentsAction, "HelpContentsAction"},
        {CheckUpdateAction, "CheckUpdateAction"},
        {AboutAction, "AboutAction"},
        {Help, "Help"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

void MainWindow::SetTabOrder() {
    const std::vector<QWidget*> order = {
        TitleEdit,    BaseNameEdit,          CreateButton,
        ColorSample,  BackgroundColorButton, TextColorButton,
        TitleSizeBox, TitleFaceBox,          BoldCheck,
        ItalicCheck,  BackgroundPictureEdit, BackgroundPictureCheck,
        Mp3Check,     PreviewCheck};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::SetSampleColors(const QColor& text, const QColor& background) {
    QPalette sample = ColorSample->palette();
    sample.setColor(QPalette::Text, text);
    sample.setColor(QPalette::Base, background);
    ColorSample->setPalette(sample);
}

void MainWindow::SetSampleFont() {
    QFont font = ColorSample->font();
    font.setBold(BoldCheck->isChecked());
    font.setItalic(ItalicCheck->isChecked());
    ColorSample->setFont(font);
}

// ---- Lifecycle --------------------------------------------------------------

void MainWindow::ReadStartupSettings() {
    Style.BorderWidth = 1;
    Style.Columns = 4;

    ProgramVersion = "0.9";
    HomePageAddress =
        settings_.LoadString(setting::HomePageAddress.Name, setting::kDefaultHomePageAddress);
    UpdatePageAddress =
        settings_.LoadString(setting::UpdatePageAddress.Name, setting::kDefaultUpdatePageAddress);
    HomePageLabel->setText(Q(HomePageAddress));
    PreviewFactor = 2;
    FirstActivationDone = false;

    const int left = settings_.LoadInt(setting::Left.Name, setting::Left.Default);
    const int top = settings_.LoadInt(setting::Top.Name, setting::Top.Default);
    const int width = settings_.LoadInt(setting::Width.Name, setting::Width.Default);
    const int height = settings_.LoadInt(setting::Height.Name, setting::Height.Default);
    storedBounds_ = QRect(left, top, width, height);
    move(left, top);
    resize(width, height);

    // A folder that is gone (or any other trouble here) leaves the folder list
    // where the program started, without a word.
    try {
        const QString stored =
            Q(settings_.LoadString(setting::StartDir.Name, ProgramFolder.toStdString()));
        if (stored.isEmpty() || !ImageSelection->SetFolder(QDir::cleanPath(stored))) {
            if (ImageSelection->Folder().isEmpty())
                ImageSelection->SetFolder(QDir::currentPath());
        }
    } catch (...) {
    }

    auto selectIndex = [](QComboBox* list, int index) {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    };
    selectIndex(TitleSizeBox,
                settings_.LoadInt(setting::TitleSizeIndex.Name, setting::TitleSizeIndex.Default));
    selectIndex(TitleFaceBox,
                settings_.LoadInt(setting::TitleFaceIndex.Name, setting::TitleFaceIndex.Default));
    PreviewFactor = settings_.LoadInt(setting::PreviewFactor.Name, setting::PreviewFactor.Default);
    settings_.SaveString(setting::Present.Name, "ja");
    CurrentLanguage = settings_.LoadInt(setting::Language.Name, setting::Language.Default);
    if (CurrentLanguage == 0)
        CurrentLanguage = English;
    HelpFile = ProgramFolder + HelpFileName(CurrentLanguage);
}

void MainWindow::HandleActivation() {
    if (FirstActivationDone) {
        // The setup window, once it exists: give it the focus when it is visible.
        return;
    }
    try {
        LoadLanguageTexts(Texts, CurrentLanguage);
        ApplyLanguageTexts();

        const std::string stored = settings_.LoadString(setting::Version.Name, "");
        if (stored != ProgramVersion) {
            settings_.SaveString(setting::Version.Name, ProgramVersion);
            if (InstallProgram)
                InstallProgram("Ardok Folimar " + ProgramVersion, CurrentLanguage);
        }

        TitleEdit->setText(Q(settings_.LoadString(setting::Title.Name, Texts[351])));
        // Checking the box shows the preview window once that window exists.
        if (settings_.LoadInt(setting::Preview.Name, setting::Preview.Default) == 1)
            PreviewCheck->setChecked(true);

        Style.BackgroundColor = "FFFFB3";
        Style.TextColor = "000000";
        Style.TableColor.clear();
        Style.BoldOpen.clear();
        Style.ItalicOpen.clear();

        // The setup window, once it exists: give it the focus when it is visible.
        FirstActivationDone = true;
    } catch (const std::exception& e) {
        // The next activation starts over; the one that follows this box closing
        // would only raise the same error again, so it is let pass.
        skipNextActivation_ = true;
        ShowGeneralError(e.what());
    }
}

void MainWindow::SaveSettings() {
    try {
        settings_.SaveInt(setting::Language.Name, CurrentLanguage);
        const QRect bounds = frameGeometry();
        settings_.SaveInt(setting::Left.Name, bounds.x());
        settings_.SaveInt(setting::Top.Name, bounds.y());
        settings_.SaveInt(setting::Width.Name, bounds.width());
        settings_.SaveInt(setting::Height.Name, bounds.height());
        settings_.SaveInt(setting::TitleSizeIndex.Name, TitleSizeBox->currentIndex());
        settings_.SaveInt(setting::TitleFaceIndex.Name, TitleFaceBox->currentIndex());
        settings_.SaveString(setting::Title.Name, TitleEdit->text().toStdString());
        settings_.SaveInt(setting::PreviewFactor.Name, PreviewFactor);
        settings_.SaveInt(setting::Preview.Name, PreviewCheck->isChecked() ? 1 : 0);
        settings_.SaveString(setting::StartDir.Name, ImageSelection->Folder().toStdString());
        settings_.SaveString(setting::Version.Name, ProgramVersion);
    } catch (const std::exception& e) {
        // A store that refuses a value must not keep the user from quitting.
        ShowGeneralError(e.what());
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
    if (!closed_) {
        closed_ = true;
        SaveSettings();
        e->accept();
        emit Closed();
        return;
    }
    e->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!key->isAutoRepeat()) {
            if (watched == BaseNameEdit)
                BaseNameKeyReleased(key->key());
            if (watched == TitleEdit)
                TitleKeyReleased(key->key());
            if (watched == BackgroundPictureEdit &&
                (IsEnter(key->key()) || key->key() == Qt::Key_Space))
                PickBackgroundPicture();
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inside = widget && widget->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && inside) {
            if (watched == BackgroundPictureEdit)
                PickBackgroundPicture();
            if (watched == StatusBar)
                OpenHomePage();
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::ShowGeneralError(const std::string& text) {
    dialogs_.GeneralErrorBox(this, GeneralErrorText(Q(text)));
}

// ---- Enter keys and Create --------------------------------------------------

void MainWindow::TitleKeyReleased(int key) {
    if (IsEnter(key))
        BaseNameEdit->setFocus();
}

void MainWindow::BaseNameKeyReleased(int key) {
    if (!IsEnter(key))
        return;
    CreateGallery();
    CreateButton->setFocus();
}

void MainWindow::CreateGallery() {
    Guarded([this] {
        GallerySettings run = Style;
        run.Folder = ImageSelection->Folder().toStdString();
        run.BaseName = BaseNameEdit->text().toStdString();
        run.Title = TitleEdit->text().toStdString();
        run.TitleSize = TitleSizeBox->currentText().toStdString();
        run.TitleFace = TitleFaceBox->currentText().toStdString();
        run.UseBackgroundPicture = BackgroundPictureCheck->isChecked();
        run.AddMp3 = Mp3Check->isChecked();
        run.Keywords = Options ? Options->KeywordsText() : std::string();
        run.HomePageAddress = HomePageAddress;
        ApplyPageTexts(run, Texts);

        std::vector<GalleryEntry> entries;
        for (const FileRow& row : ImageSelection->Rows().Rows())
            entries.push_back({row.Text.toStdString(), row.Selected});

        MainWindowReporter reporter(*this);
        try {
            RunCreate(entries, run, Texts, reporter);
        } catch (...) {
            CreateProgress->hide();
            throw;
        }
    });
}

void MainWindow::ShowFinishedDialog() {
    // The finished dialog (open the gallery or upload it) is shown here, modally,
    // once it is part of the program; until then the run simply ends.
}

// ---- Page style -------------------------------------------------------------

void MainWindow::PickTextColor() {
    const std::optional<QColor> chosen = TextColorDialog.Execute(this);
    if (!chosen)
        return;
    Style.TextColor = RGB2HTML(ColorValue(*chosen));
    ColorSample->setText(Q(Style.TextColor));
    SetSampleColors(*chosen, ColorSample->palette().color(QPalette::Base));
}

void MainWindow::PickBackgroundColor() {
    const std::optional<QColor> chosen = BackgroundColorDialog.Execute(this);
    if (!chosen)
        return;
    Style.BackgroundColor = RGB2HTML(ColorValue(*chosen));
    SetSampleColors(ColorSample->palette().color(QPalette::Text), *chosen);
}

void MainWindow::TextColorTyped() {
    Style.TextColor = ColorSample->text().toStdString();
}

void MainWindow::BoldToggled() {
    const bool on = BoldCheck->isChecked();
    Style.BoldOpen = on ? "<B>" : "";
    Style.BoldClose = on ? "</B>" : "";
    SetSampleFont();
}

void MainWindow::ItalicToggled() {
    const bool on = ItalicCheck->isChecked();
    Style.ItalicOpen = on ? "<I>" : "";
    Style.ItalicClose = on ? "</I>" : "";
    SetSampleFont();
}

void MainWindow::PickBackgroundPicture() {
    const std::optional<QString> chosen = dialogs_.OpenPicture(this);
    if (!chosen)
        return;
    const QString name = QFileInfo(*chosen).fileName();
    Style.BackgroundPicture = name.toStdString();
    BackgroundPictureEdit->setText(name);
    BackgroundPictureCheck->setChecked(true);
}

// ---- Languages --------------------------------------------------------------

void MainWindow::ApplyLanguageTexts() {
    auto t = [this](int n) { return Q(Texts[n]); };
    BaseNameLabel->setText(t(101));
    TitleLabel->setText(t(102));
    ColorsLabel->setText(t(103));
    BackgroundColorButton->setText(t(104));
    TextColorButton->setText(t(105));
    TitleSizeLabel->setText(t(106));
    TitleFaceLabel->setText(t(107));
    BoldCheck->setText(t(108));
    ItalicCheck->setText(t(109));
    CreateButton->setText(t(110));
    BackgroundPictureCheck->setText(t(113));
    Mp3Check->setText(t(114));
    PreviewCheck->setText(t(115));
    // The preview window's caption (116) is set here once that window exists.
    ImageSelection->ApplyLanguageTexts(Texts);
    TitleEdit->setText(t(351));
    BaseNameEdit->setText(t(352));
    FileMenu->setTitle(t(510));
    CreateAction->setText(t(511));
    ExitAction->setText(t(512));
    ViewLastGalleryAction->setText(t(513));
    LanguageMenu->setTitle(t(520));
    UploadAction->setText(t(531));
    OptionsMenu->setTitle(t(540));
    SetupAction->setText(t(541));
    SettingsAction->setText(t(549));
    HelpMenu->setTitle(t(550));
    HelpContentsAction->setText(t(551));
    CheckUpdateAction->setText(t(552));
    AboutAction->setText(t(559));
    // The upload window's rows (601-607) are set here once that window exists.
    if (Options)
        Options->ApplyLanguageTexts(Texts);
    // The finished dialog's rows (790, 111, 791-793) are set here once it exists.
}

QAction* MainWindow::LanguageAction(int language) const {
    switch (language) {
    case Slovene:
        return SloveneAction;
    case German:
        return GermanAction;
    case Spanish:
        return SpanishAction;
    case Portuguese:
        return PortugueseAction;
    default:
        return EnglishAction;
    }
}

void MainWindow::PickLanguage(int language) {
    CurrentLanguage = language;
    LoadLanguageTexts(Texts, language);
    ApplyLanguageTexts();
    LanguageAction(language)->setChecked(true);
    HelpFile = ProgramFolder + HelpFileName(language);
}

// ---- Menu commands ----------------------------------------------------------

void MainWindow::ViewLastGallery() {
    shell_.Open(Q(LastGalleryPath));
}

void MainWindow::Exit() {
    close();
}

void MainWindow::ShowUploadWindow() {
    // The upload window is shown here, modally, once it is part of the program.
}

void MainWindow::StartSetup() {
    // Unlike the automatic start at the first activation, nothing is written here.
    if (InstallProgram)
        InstallProgram("Ardok Folimar " + ProgramVersion, CurrentLanguage);
}

void MainWindow::ShowOptionsDialog() {
    if (Options)
        Options->exec();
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
    if (!Help->ShowTopic(file, topic))
        dialogs_.ErrorBox(this, QString("Cannot open the help file %1").arg(file));
}

void MainWindow::OpenUpdatePage() {
    shell_.Open(Q(UpdatePageAddress));
}

void MainWindow::OpenHomePage() {
    shell_.Open(Q(HomePageAddress));
}

void MainWindow::ShowAbout() {
    // The text separates its lines with a bare CR; the box wants LF.
    QString text = Q(AboutText(CurrentLanguage, ProgramVersion, HomePageAddress));
    text.replace('\r', '\n');
    dialogs_.InformationBox(this, text);
}

} // namespace ardok
