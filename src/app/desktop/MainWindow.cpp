#include "MainWindow.h"

#include "AboutText.h"
#include "ApplicationHelpFile.h"
#include "CreateRun.h"
#include "FileList.h"
#include "HelpViewer.h"
#include "ImageSelectionPanel.h"
#include "LanguageFlags.h"
#include "MainWindowReporter.h"
#include "OptionsForm.h"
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
    : QMainWindow(parent), ProgramFolder(programFolder), Color1(dialogs, Qt::black),
      Color2(dialogs, kDefaultSampleBackground), dialogs_(dialogs), shell_(shell),
      settings_(settings) {
    if (!ProgramFolder.isEmpty() && !ProgramFolder.endsWith('/'))
        ProgramFolder += '/';
    setWindowTitle("Ardok Folimar");
    resize(548, 534);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel = new ImageSelectionPanel(dialogs_);
    Panel->SetLanguageTexts(&Texts);
    column->addWidget(Panel, 1);
    LowerPanel = BuildLowerPanel();
    column->addWidget(LowerPanel, 0);
    setCentralWidget(central);

    BuildMenus();
    BuildStatusBar();
    SetTabOrder();

    Help = new HelpViewer(this);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &MainWindow::HelpKey);

    // Errors in the creation steps end them and are shown; the window still opens.
    Guarded([this] { FormCreate(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::AttachOptionsForm(OptionsForm* options) {
    Options = options;
}

QWidget* MainWindow::BuildLowerPanel() {
    auto* panel = new QWidget;
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(18);
    // Showing the bar during a run must not shift the controls below it.
    QSizePolicy keepPlace = ProgressBar1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ProgressBar1->setSizePolicy(keepPlace);
    ProgressBar1->hide();
    outer->addWidget(ProgressBar1);

    Label1 = RightAlignedLabel("Name of the files:");
    Label2 = RightAlignedLabel("Title on the pages:");
    Label3 = RightAlignedLabel("Colors on the pages:");
    Label4 = RightAlignedLabel("Title size:");
    Label5 = RightAlignedLabel("Title font:");

    ComboBox1 = new QComboBox;
    ComboBox1->addItems({"-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4"});
    ComboBox1->setMaxVisibleItems(9);
    ComboBox1->setMinimumWidth(57);
    ComboBox2 = new QComboBox;
    ComboBox2->addItems({"Times", "Arial", "Courier"});
    ComboBox2->setMinimumWidth(100);

    CheckBox1 = new QCheckBox("Bold");
    CheckBox2 = new QCheckBox("Italic");
    CheckBox3 = new QCheckBox("Background image");
    CheckBox4 =
        new QCheckBox("Add mp3 file with the same name to each page (Works only with MS IE)");
    CheckBox5 = new QCheckBox("Preview images");

    Edit3 = new QLineEdit("000000");
    Edit3->setMinimumWidth(81);
    SetSampleColors(Qt::black, kDefaultSampleBackground);
    Button3 = new QPushButton("Background...");
    Button2 = new QPushButton("Text...");
    for (QPushButton* button : {Button2, Button3})
        button->setMinimumSize(100, 24);

    // Only the picture dialog fills this field.
    Edit4 = new QLineEdit;
    Edit4->setReadOnly(true);
    Edit4->setMinimumWidth(200);

    Edit2 = new QLineEdit;
    Edit1 = new QLineEdit;
    Edit1->setMinimumWidth(180);
    Button1 = new QPushButton("Create!");
    Button1->setMinimumSize(100, 24);
    QPalette red = Button1->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    Button1->setPalette(red);

    // Columns: labels and check boxes; the fields; "Background..."; the face list,
    // "Text..." and Create; a last one that takes up the spare width.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(48, 8, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(ComboBox1, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label5, 0, 2);
    grid->addWidget(ComboBox2, 0, 3);
    grid->addWidget(CheckBox1, 1, 1);
    grid->addWidget(CheckBox2, 1, 3);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(Button3, 2, 2);
    grid->addWidget(Button2, 2, 3);
    grid->addWidget(CheckBox3, 3, 0);
    grid->addWidget(Edit4, 3, 1, 1, 3);
    grid->addWidget(CheckBox4, 4, 0, 1, 4);
    grid->addWidget(Label2, 5, 0);
    grid->addWidget(Edit2, 5, 1, 1, 3);
    grid->addWidget(Label1, 6, 0);
    grid->addWidget(Edit1, 6, 1, 1, 2);
    grid->addWidget(Button1, 6, 3);
    grid->addWidget(CheckBox5, 7, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    outer->addLayout(grid);

    connect(Button1, &QPushButton::clicked, this, &MainWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &MainWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &MainWindow::Button3Click);
    connect(Edit3, &QLineEdit::textChanged, this, &MainWindow::Edit3Change);
    connect(CheckBox1, &QCheckBox::toggled, this, &MainWindow::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &MainWindow::CheckBox2Click);
    // CheckBox5 drives the preview window once that window exists.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    Edit4->installEventFilter(this);
    return panel;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();

    M1 = bar->addMenu("File");
    M11 = M1->addAction("Create!");
    M11->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    M13 = M1->addAction("Preview last created gallery");
    M13->setEnabled(false); // until a gallery was written in this run
    M1->addSeparator();
    M12 = M1->addAction("Exit");
    M12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(M11, &QAction::triggered, this, &MainWindow::Button1Click);
    connect(M13, &QAction::triggered, this, &MainWindow::Button4Click);
    connect(M12, &QAction::triggered, this, &MainWindow::M12Click);

    // Fixed captions; no item is checked until the user picks one.
    M2 = bar->addMenu("Language");
    LanguageGroup = new QActionGroup(this);
    LanguageGroup->setExclusive(true);
    auto languageItem = [this](const char* caption, int language) {
        QAction* item = M2->addAction(LanguageFlagIcon(language), QString::fromUtf8(caption));
        item->setCheckable(true);
        LanguageGroup->addAction(item);
        return item;
    };
    M21 = languageItem("Slovenski", Slovene);
    M22 = languageItem("English", English);
    M23 = languageItem("Deutsch", German);
    M24 = languageItem("Español", Spanish);
    M25 = languageItem("Português", Portuguese);
    connect(M21, &QAction::triggered, this, &MainWindow::M21Click);
    connect(M22, &QAction::triggered, this, &MainWindow::M22Click);
    connect(M23, &QAction::triggered, this, &MainWindow::M23Click);
    connect(M24, &QAction::triggered, this, &MainWindow::M24Click);
    connect(M25, &QAction::triggered, this, &MainWindow::M25Click);

    // The upload window is not part of the program yet; its item waits disabled.
    M3 = bar->addMenu("FTP");
    M31 = M3->addAction("Upload to the internet...");
    M31->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    M31->setEnabled(false);
    connect(M31, &QAction::triggered, this, &MainWindow::M31Click);

    // Likewise the setup window.
    M4 = bar->addMenu("Options");
    M41 = M4->addAction(style()->standardIcon(QStyle::SP_ComputerIcon), "Program setup...");
    M41->setEnabled(false);
    connect(M41, &QAction::triggered, this, &MainWindow::M41Click);
    M4->addSeparator();
    M49 = M4->addAction("Settings...");
    connect(M49, &QAction::triggered, this, &MainWindow::M49Click);

    M5 = bar->addMenu("Help");
    M51 = M5->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), "Help contents...");
    M5->addSeparator();
    M52 = M5->addAction("Check internet for updated version");
    M5->addSeparator();
    M59 = M5->addAction("About...");
    M59->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(M51, &QAction::triggered, this, &MainWindow::M51Click);
    connect(M52, &QAction::triggered, this, &MainWindow::M52Click);
    connect(M59, &QAction::triggered, this, &MainWindow::M59Click);
}

void MainWindow::BuildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setCursor(Qt::PointingHandCursor);
    StatusPanel0 = new QLabel(kCreditLine);
    StatusPanel0->setMinimumWidth(200);
    StatusPanel1 = new QLabel;
    StatusPanel1->setMinimumWidth(50);
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1, 1);
    // Clicks on the panels reach the bar itself, so one filter sees them all.
    StatusBar1->installEventFilter(this);
}

void MainWindow::SetTabOrder() {
    const std::vector<QWidget*> order = {Edit2,   Edit1,     Button1,   Edit3,     Button3,
                                         Button2, ComboBox1, ComboBox2, CheckBox1, CheckBox2,
                                         Edit4,   CheckBox3, CheckBox4, CheckBox5};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::SetSampleColors(const QColor& text, const QColor& background) {
    QPalette sample = Edit3->palette();
    sample.setColor(QPalette::Text, text);
    sample.setColor(QPalette::Base, background);
    Edit3->setPalette(sample);
}

void MainWindow::SetSampleFont() {
    QFont font = Edit3->font();
    font.setBold(CheckBox1->isChecked());
    font.setItalic(CheckBox2->isChecked());
    Edit3->setFont(font);
}

// ---- Lifecycle --------------------------------------------------------------

void MainWindow::FormCreate() {
    Style.BorderWidth = 1;
    Style.Columns = 4;

    ProgramVersion = "0.9";
    HomePageAddress =
        settings_.LoadString(setting::HomePageAddress.Name, setting::kDefaultHomePageAddress);
    UpdatePageAddress =
        settings_.LoadString(setting::UpdatePageAddress.Name, setting::kDefaultUpdatePageAddress);
    StatusPanel1->setText(Q(HomePageAddress));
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
        if (stored.isEmpty() || !Panel->SetFolder(QDir::cleanPath(stored))) {
            if (Panel->Folder().isEmpty())
                Panel->SetFolder(QDir::currentPath());
        }
    } catch (...) {
    }

    auto selectIndex = [](QComboBox* list, int index) {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    };
    selectIndex(ComboBox1,
                settings_.LoadInt(setting::TitleSizeIndex.Name, setting::TitleSizeIndex.Default));
    selectIndex(ComboBox2,
                settings_.LoadInt(setting::TitleFaceIndex.Name, setting::TitleFaceIndex.Default));
    PreviewFactor = settings_.LoadInt(setting::PreviewFactor.Name, setting::PreviewFactor.Default);
    settings_.SaveString(setting::Present.Name, "ja");
    CurrentLanguage = settings_.LoadInt(setting::Language.Name, setting::Language.Default);
    if (CurrentLanguage == 0)
        CurrentLanguage = English;
    HelpFile = ProgramFolder + HelpFileName(CurrentLanguage);
}

void MainWindow::FormActivate() {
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
            if (Instaliraj)
                Instaliraj("Ardok Folimar " + ProgramVersion, CurrentLanguage);
        }

        Edit2->setText(Q(settings_.LoadString(setting::Title.Name, Texts[351])));
        // Checking the box shows the preview window once that window exists.
        if (settings_.LoadInt(setting::Preview.Name, setting::Preview.Default) == 1)
            CheckBox5->setChecked(true);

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

void MainWindow::FormClose() {
    try {
        settings_.SaveInt(setting::Language.Name, CurrentLanguage);
        const QRect bounds = frameGeometry();
        settings_.SaveInt(setting::Left.Name, bounds.x());
        settings_.SaveInt(setting::Top.Name, bounds.y());
        settings_.SaveInt(setting::Width.Name, bounds.width());
        settings_.SaveInt(setting::Height.Name, bounds.height());
        settings_.SaveInt(setting::TitleSizeIndex.Name, ComboBox1->currentIndex());
        settings_.SaveInt(setting::TitleFaceIndex.Name, ComboBox2->currentIndex());
        settings_.SaveString(setting::Title.Name, Edit2->text().toStdString());
        settings_.SaveInt(setting::PreviewFactor.Name, PreviewFactor);
        settings_.SaveInt(setting::Preview.Name, CheckBox5->isChecked() ? 1 : 0);
        settings_.SaveString(setting::StartDir.Name, Panel->Folder().toStdString());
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
            FormActivate();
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
                FormActivate();
        },
        Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!closed_) {
        closed_ = true;
        FormClose();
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
            if (watched == Edit1)
                Edit1KeyUp(key->key());
            if (watched == Edit2)
                Edit2KeyUp(key->key());
            if (watched == Edit4 && (IsEnter(key->key()) || key->key() == Qt::Key_Space))
                Edit4Click();
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inside = widget && widget->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && inside) {
            if (watched == Edit4)
                Edit4Click();
            if (watched == StatusBar1)
                StatusBar1Click();
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::ShowGeneralError(const std::string& text) {
    dialogs_.GeneralErrorBox(this, GeneralErrorText(Q(text)));
}

// ---- Enter keys and Create --------------------------------------------------

void MainWindow::Edit2KeyUp(int key) {
    if (IsEnter(key))
        Edit1->setFocus();
}

void MainWindow::Edit1KeyUp(int key) {
    if (!IsEnter(key))
        return;
    Button1Click();
    Button1->setFocus();
}

void MainWindow::Button1Click() {
    Guarded([this] {
        GallerySettings run = Style;
        run.Folder = Panel->Folder().toStdString();
        run.BaseName = Edit1->text().toStdString();
        run.Title = Edit2->text().toStdString();
        run.TitleSize = ComboBox1->currentText().toStdString();
        run.TitleFace = ComboBox2->currentText().toStdString();
        run.UseBackgroundPicture = CheckBox3->isChecked();
        run.AddMp3 = CheckBox4->isChecked();
        run.Keywords = Options ? Options->KeywordsText() : std::string();
        run.HomePageAddress = HomePageAddress;
        ApplyPageTexts(run, Texts);

        std::vector<GalleryEntry> entries;
        for (const FileRow& row : Panel->Rows().Rows())
            entries.push_back({row.Text.toStdString(), row.Selected});

        MainWindowReporter reporter(*this);
        try {
            RunCreate(entries, run, Texts, reporter);
        } catch (...) {
            ProgressBar1->hide();
            throw;
        }
    });
}

void MainWindow::ShowFinishedDialog() {
    // The finished dialog (open the gallery or upload it) is shown here, modally,
    // once it is part of the program; until then the run simply ends.
}

// ---- Page style -------------------------------------------------------------

void MainWindow::Button2Click() {
    const std::optional<QColor> chosen = Color1.Execute(this);
    if (!chosen)
        return;
    Style.TextColor = RGB2HTML(ColorValue(*chosen));
    Edit3->setText(Q(Style.TextColor));
    SetSampleColors(*chosen, Edit3->palette().color(QPalette::Base));
}

void MainWindow::Button3Click() {
    const std::optional<QColor> chosen = Color2.Execute(this);
    if (!chosen)
        return;
    Style.BackgroundColor = RGB2HTML(ColorValue(*chosen));
    SetSampleColors(Edit3->palette().color(QPalette::Text), *chosen);
}

void MainWindow::Edit3Change() {
    Style.TextColor = Edit3->text().toStdString();
}

void MainWindow::CheckBox1Click() {
    const bool on = CheckBox1->isChecked();
    Style.BoldOpen = on ? "<B>" : "";
    Style.BoldClose = on ? "</B>" : "";
    SetSampleFont();
}

void MainWindow::CheckBox2Click() {
    const bool on = CheckBox2->isChecked();
    Style.ItalicOpen = on ? "<I>" : "";
    Style.ItalicClose = on ? "</I>" : "";
    SetSampleFont();
}

void MainWindow::Edit4Click() {
    const std::optional<QString> chosen = dialogs_.OpenPicture(this);
    if (!chosen)
        return;
    const QString name = QFileInfo(*chosen).fileName();
    Style.BackgroundPicture = name.toStdString();
    Edit4->setText(name);
    CheckBox3->setChecked(true);
}

// ---- Languages --------------------------------------------------------------

void MainWindow::ApplyLanguageTexts() {
    auto t = [this](int n) { return Q(Texts[n]); };
    Label1->setText(t(101));
    Label2->setText(t(102));
    Label3->setText(t(103));
    Button3->setText(t(104));
    Button2->setText(t(105));
    Label4->setText(t(106));
    Label5->setText(t(107));
    CheckBox1->setText(t(108));
    CheckBox2->setText(t(109));
    Button1->setText(t(110));
    CheckBox3->setText(t(113));
    CheckBox4->setText(t(114));
    CheckBox5->setText(t(115));
    // The preview window's caption (116) is set here once that window exists.
    Panel->ApplyLanguageTexts(Texts);
    Edit2->setText(t(351));
    Edit1->setText(t(352));
    M1->setTitle(t(510));
    M11->setText(t(511));
    M12->setText(t(512));
    M13->setText(t(513));
    M2->setTitle(t(520));
    M31->setText(t(531));
    M4->setTitle(t(540));
    M41->setText(t(541));
    M49->setText(t(549));
    M5->setTitle(t(550));
    M51->setText(t(551));
    M52->setText(t(552));
    M59->setText(t(559));
    // The upload window's rows (601-607) are set here once that window exists.
    if (Options)
        Options->ApplyLanguageTexts(Texts);
    // The finished dialog's rows (790, 111, 791-793) are set here once it exists.
}

void MainWindow::PickLanguage(int language, QAction* item, const char* helpFileName) {
    CurrentLanguage = language;
    LoadLanguageTexts(Texts, language);
    ApplyLanguageTexts();
    item->setChecked(true);
    HelpFile = ProgramFolder + helpFileName;
}

void MainWindow::M21Click() {
    PickLanguage(Slovene, M21, "qz_slo.hlp");
}
void MainWindow::M22Click() {
    PickLanguage(English, M22, "qz_eng.hlp");
}
void MainWindow::M23Click() {
    PickLanguage(German, M23, "qz_deu.hlp");
}
void MainWindow::M24Click() {
    PickLanguage(Spanish, M24, "qz_eng.hlp");
}
void MainWindow::M25Click() {
    PickLanguage(Portuguese, M25, "qz_eng.hlp");
}

// ---- Menu commands ----------------------------------------------------------

void MainWindow::Button4Click() {
    shell_.Open(Q(LastGalleryPath));
}

void MainWindow::M12Click() {
    close();
}

void MainWindow::M31Click() {
    // The upload window is shown here, modally, once it is part of the program.
}

void MainWindow::M41Click() {
    // Unlike the automatic start at the first activation, nothing is written here.
    if (Instaliraj)
        Instaliraj("Ardok Folimar " + ProgramVersion, CurrentLanguage);
}

void MainWindow::M49Click() {
    if (Options)
        Options->exec();
}

void MainWindow::M51Click() {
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

void MainWindow::M52Click() {
    shell_.Open(Q(UpdatePageAddress));
}

void MainWindow::StatusBar1Click() {
    shell_.Open(Q(HomePageAddress));
}

void MainWindow::M59Click() {
    // The text separates its lines with a bare CR; the box wants LF.
    QString text = Q(AboutText(CurrentLanguage, ProgramVersion, HomePageAddress));
    text.replace('\r', '\n');
    dialogs_.InformationBox(this, text);
}

} // namespace ardok
