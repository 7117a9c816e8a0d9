#include "SetupWindow.h"

#include "FolderListBox.h"
#include "MountedVolumes.h"
#include "PaintedIcons.h"
#include "ProgramInstaller.h"
#include "SetupPaths.h"
#include "SetupProgressWindow.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <exception>

namespace ardok {

namespace {

const QColor kFrameColor(0, 0, 128);  // navy
const QColor kPanelColor(87, 87, 87); // dark grey
const QColor kHeadingColor(0, 255, 255);
constexpr int kFrameWidth = 10;
constexpr int kHeadingPixels = 27;

QToolButton* FlatButton(QWidget* parent, const QString& name, const QIcon& icon, QSize size,
                        QSize iconSize) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void Paint(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

SetupWindow::SetupWindow(UserDialogs& dialogs, SetupProgressWindow& progress,
                         const QString& programPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), dialogs_(dialogs), progress_(progress),
      programPath_(programPath) {
    setObjectName(QStringLiteral("SetupWindow"));
    // Not shown anywhere, the window having no title bar; the task bar may use it.
    setWindowTitle(QStringLiteral("Ardok Install Helper"));
    setFixedSize(506 + 2 * kFrameWidth, 359 + 2 * kFrameWidth);
    Paint(this, kFrameColor);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::NoFrame);
    Paint(Panel, kPanelColor);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    outer->addWidget(Panel);

    Heading = new QLabel(Panel);
    Heading->setObjectName(QStringLiteral("Heading"));
    QFont headingFont(QStringLiteral("Times New Roman"));
    headingFont.setStyleHint(QFont::Serif);
    headingFont.setPixelSize(kHeadingPixels);
    headingFont.setBold(true);
    headingFont.setItalic(true);
    Heading->setFont(headingFont);
    QPalette headingPalette = Heading->palette();
    headingPalette.setColor(QPalette::WindowText, kHeadingColor);
    Heading->setPalette(headingPalette);

    TargetEdit = new QLineEdit(Panel);
    TargetEdit->setObjectName(QStringLiteral("TargetEdit"));
    TargetEdit->setFixedSize(361, 22);
    TargetEdit->setFrame(true);
    Folders = new FolderListBox(Panel);
    Folders->setObjectName(QStringLiteral("Folders"));
    Folders->setFixedSize(361, 201);
    Folders->setFrameShape(QFrame::Box);
    Drives = new QComboBox(Panel);
    Drives->setObjectName(QStringLiteral("Drives"));
    Drives->setFixedSize(361, 22);

    InstallButton = FlatButton(Panel, QStringLiteral("InstallButton"), DoubleChevronIcon(),
                               QSize(89, 41), QSize(40, 32));
    CloseButton =
        FlatButton(Panel, QStringLiteral("CloseButton"), CrossIcon(), QSize(41, 33), QSize(20, 20));

    // Heading at the top left, the close button in the top right corner; the
    // target, folder list and drive box in one column, the install button to
    // their right at the height of the drive box.
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 0, 0);
    top->addWidget(Heading, 0, Qt::AlignTop);
    top->addStretch(1);
    top->addWidget(CloseButton, 0, Qt::AlignTop);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(8);
    fields->addWidget(TargetEdit);
    fields->addWidget(Folders);
    fields->addWidget(Drives);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(24, 0, 0, 0);
    middle->addLayout(fields);
    middle->addStretch(1);
    middle->addWidget(InstallButton, 0, Qt::AlignBottom);
    auto* panelLayout = new QVBoxLayout(Panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addLayout(top);
    panelLayout->addSpacing(4);
    panelLayout->addLayout(middle);
    panelLayout->addStretch(1);
    setTabOrder(TargetEdit, Folders);
    setTabOrder(Folders, Drives);
    setTabOrder(Drives, InstallButton);
    setTabOrder(InstallButton, CloseButton);

    FillDrives();
    connect(Folders, &FolderListBox::FolderChanged, this, &SetupWindow::FolderChosen);
    connect(Drives, &QComboBox::activated, this, [this](int index) {
        const QString root = Drives->itemData(index).toString();
        if (!Folders->SetFolder(root))
            ShowDriveOf(Folders->Folder());
    });
    connect(InstallButton, &QToolButton::clicked, this, &SetupWindow::Install);
    connect(CloseButton, &QToolButton::clicked, this, &SetupWindow::CloseSetup);

    // Without a title bar the window is moved by its background and heading.
    Panel->installEventFilter(this);
    Heading->installEventFilter(this);

    // The folder list starts in the folder that is current at program start.
    Folders->SetFolder(QDir::currentPath());
}

void SetupWindow::FillDrives() {
    Drives->clear();
    for (const MountedVolume& volume : UserVolumes())
        Drives->addItem(volume.Caption, volume.Root);
}

void SetupWindow::ShowDriveOf(const QString& folder) {
    QList<MountedVolume> volumes;
    for (int i = 0; i < Drives->count(); ++i)
        volumes << MountedVolume{Drives->itemData(i).toString(), Drives->itemText(i)};
    if (!volumes.isEmpty())
        Drives->setCurrentIndex(VolumeHolding(volumes, folder));
}

void SetupWindow::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

QString SetupWindow::Shown(const std::string& text) const {
    QString shown = QString::fromStdString(text);
    shown.replace(u'\r', u'\n');
    return shown;
}

void SetupWindow::InstallProgram(const std::string& setupName, int language) {
    CentreOnScreen();
    show();
    raise();
    activateWindow();

    SetupName = setupName;
    SetupLanguage = language;
    FillSetupTexts(Texts, language);
    ShowHeading(QString::fromStdString(SetupHeading(Texts, SetupName)));
    // Volumes come and go while the program runs.
    FillDrives();
    ShowDriveOf(Folders->Folder());
    ProposeTargetIn(Folders->Folder());

    if (!dialogs_.InformationConfirmBox(this, Shown(WelcomeMessage(Texts, SetupName)))) {
        dialogs_.MessageBox(this, Shown(NotCompleteMessage(Texts)));
        hide();
    }
}

void SetupWindow::ShowHeading(const QString& text) {
    // Where the serif face at hand runs wider than the design's, the heading
    // gets smaller rather than run under the close button.
    const int room = 506 - 8 - CloseButton->width() - 4;
    QFont font = Heading->font();
    font.setPixelSize(kHeadingPixels);
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    Heading->setFont(font);
    Heading->setText(text);
}

void SetupWindow::FolderChosen(const QString& folder) {
    ShowDriveOf(folder);
    ProposeTargetIn(folder);
}

void SetupWindow::ProposeTargetIn(const QString& folder) {
    // Written as the system writes paths: with backslashes on Windows.
    TargetEdit->setText(QString::fromStdString(
        TargetFolderFor(QDir::toNativeSeparators(folder).toStdString(), SetupName)));
}

void SetupWindow::Install() {
    try {
        RunInstall();
    } catch (const std::exception& e) {
        dialogs_.GeneralErrorBox(this, GeneralErrorText(e));
    }
}

void SetupWindow::RunInstall() {
    InstallRequest request;
    request.ProgramPath = programPath_.toStdString();
    request.TargetFolder = TargetEdit->text().toStdString();
    request.SetupName = SetupName;
    if (!FolderExists(request.TargetFolder)) {
        if (!dialogs_.QuestionBox(this, Shown(Texts.AskCreateFolder)))
            return;
        request.MakeTargetFolder = true;
    }

    const InstallResult result = InstallProgramFiles(request);
    for (const SetupBox& box : InstallBoxes(result, Texts, SetupName)) {
        switch (box.BoxKind) {
        case SetupBox::Kind::Message:
            dialogs_.MessageBox(this, Shown(box.Text));
            break;
        case SetupBox::Kind::Installed:
            progress_.Run(Texts);
            dialogs_.InformationBox(this, Shown(box.Text));
            hide();
            break;
        case SetupBox::Kind::Error:
            dialogs_.ErrorBox(isVisible() ? this : parentWidget(), Shown(box.Text));
            break;
        }
    }
    // A new folder may have been made below the one the list shows.
    Folders->SetFolder(Folders->Folder());
}

void SetupWindow::CloseSetup() {
    hide();
}

bool SetupWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Panel || watched == Heading) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && windowHandle() != nullptr)
        return windowHandle()->startSystemMove();
    return QWidget::eventFilter(watched, event);
}

} // namespace ardok
