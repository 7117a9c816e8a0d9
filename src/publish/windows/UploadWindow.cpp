#include "UploadWindow.h"

#include "FileList.h"
#include "FtpCommandTexts.h"
#include "HelpViewer.h"
#include "LanguageTexts.h"
#include "LocalSelection.h"
#include "RemoteListing.h"
#include "SettingNames.h"
#include "SettingsAccess.h"
#include "ThumbnailNaming.h"
#include "ThumbnailUploads.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <string>
#include <vector>

namespace ardok {

namespace {

struct Filter {
    const char* Entry;
    const char* Mask;
};
constexpr Filter kFilters[] = {
    {"JPG, GIF, HTML", "*.jpg;*.gif;*.html;*.jpe"},
    {"HTML", "*.html"},
    {"JPG, GIF", "*.jpg;*.gif"},
    {"JPG", "*.jpg"},
    {"GIF", "*.gif"},
    {"(*.*)", "*.*"},
};

constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

const QString kConnectingText = QStringLiteral("Connecting\u2026");

} // namespace

UploadWindow::UploadWindow(UserDialogs& dialogs, SettingsAccess& settings,
                           std::function<QString()> currentFolder, const QString& helpFile,
                           QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), settings_(settings),
      currentFolder_(std::move(currentFolder)), helpFile_(helpFile) {
    setObjectName(QStringLiteral("UploadWindow"));
    setWindowTitle(QStringLiteral("Ardok Upload Helper"));
    setModal(true);
    setSizeGripEnabled(true);
    QFont small = font(); // the texts must fit the designed widths
    small.setPixelSize(13);
    setFont(small);
    help_ = new HelpViewer(this);
    help_->setWindowFlag(Qt::Window);
    help_->setObjectName(QStringLiteral("Help"));

    // Left: the local side.
    VolumeBox = new QComboBox;
    FolderList = new QListWidget;
    FolderList->setFixedHeight(104);
    FilterBox = new QComboBox;
    for (const Filter& filter : kFilters)
        FilterBox->addItem(QString::fromUtf8(filter.Entry), QString::fromUtf8(filter.Mask));
    FileListView = new QListWidget;
    FileListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* local = new QWidget;
    local->setFixedWidth(153);
    auto* localColumn = new QVBoxLayout(local);
    localColumn->setContentsMargins(0, 0, 0, 0);
    localColumn->setSpacing(0);
    localColumn->addWidget(VolumeBox);
    localColumn->addWidget(FolderList);
    localColumn->addWidget(FilterBox);
    localColumn->addWidget(FileListView, 1);

    // Right, top: the connection band.
    HostLabel = new QLabel(QStringLiteral("Host name"));
    HostEdit = new QLineEdit;
    UserLabel = new QLabel(QStringLiteral("User name"));
    UserEdit = new QLineEdit;
    PasswordLabel = new QLabel(QStringLiteral("Password"));
    PasswordEdit = new QLineEdit;
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PassiveCheck = new QCheckBox(QStringLiteral("Passive mode"));
    ConnectButton = new QPushButton(QStringLiteral("Connect"));
    ChangeFolderButton = new QPushButton(QStringLiteral("Change directory"));
    CreateFolderButton = new QPushButton(QStringLiteral("Create directory"));
    DisconnectButton = new QPushButton(QStringLiteral("Disconnect"));
    for (QLabel* label : {HostLabel, UserLabel, PasswordLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The designed widths, wider where a language's text needs it; the fields and
    // buttons of the column share its width, so their right edges line up.
    for (QWidget* wide : std::initializer_list<QWidget*>{HostEdit, UserEdit, PasswordEdit,
                                                         ConnectButton, DisconnectButton})
        wide->setMinimumWidth(259);
    ChangeFolderButton->setMinimumWidth(123);
    CreateFolderButton->setMinimumWidth(123);
    auto* folderButtons = new QHBoxLayout;
    folderButtons->setContentsMargins(0, 0, 0, 0);
    folderButtons->addWidget(CreateFolderButton);
    folderButtons->addStretch(1);
    folderButtons->addWidget(ChangeFolderButton);
    auto* band = new QWidget;
    band->setFixedHeight(208);
    auto* grid = new QGridLayout(band);
    grid->setColumnStretch(0, 1);
    grid->addWidget(HostLabel, 0, 0);
    grid->addWidget(HostEdit, 0, 1);
    grid->addWidget(UserLabel, 1, 0);
    grid->addWidget(UserEdit, 1, 1);
    grid->addWidget(PasswordLabel, 2, 0);
    grid->addWidget(PasswordEdit, 2, 1);
    grid->addWidget(PassiveCheck, 3, 1);
    grid->addWidget(ConnectButton, 4, 1);
    grid->addLayout(folderButtons, 5, 1);
    grid->addWidget(DisconnectButton, 6, 1);

    // Right, below: the upload button and the remote folder.
    UploadButton = new QPushButton(QStringLiteral("-------->"));
    RemoteList = new QTreeWidget;
    RemoteList->setColumnCount(1);
    RemoteList->setRootIsDecorated(false);
    RemoteList->setColumnWidth(0, 500);
    RemoteList->headerItem()->setText(0, QString());
    // One icon of each kind for every entry: a listing of many entries costs
    // what their names cost.
    fileIcon_ = style()->standardIcon(QStyle::SP_FileIcon);
    folderIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
    RemoteList->headerItem()->setIcon(0, fileIcon_);
    RemoteList->header()->setStretchLastSection(false);
    auto* strip = new QWidget;
    strip->setFixedWidth(96);
    auto* stripColumn = new QVBoxLayout(strip);
    stripColumn->addWidget(UploadButton);
    stripColumn->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(strip);
    lower->addWidget(RemoteList, 1);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(band);
    right->addLayout(lower, 1);

    StatusBar = new QStatusBar;
    StatusBar->setSizeGripEnabled(false);
    StatePanel = new QLabel;
    StatePanel->setFixedWidth(300);
    ProgressPanel = new QLabel;
    ProgressPanel->setMinimumWidth(200); // wider for a text that needs it
    StatusBar->addWidget(StatePanel);
    StatusBar->addWidget(ProgressPanel);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(local);
    columns->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(columns, 1);
    outer->addWidget(StatusBar);

    // No default button: Enter in a field does not run a command.
    for (QPushButton* button :
         {ConnectButton, ChangeFolderButton, CreateFolderButton, DisconnectButton, UploadButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(HostEdit, UserEdit);
    setTabOrder(UserEdit, PasswordEdit);
    setTabOrder(PasswordEdit, PassiveCheck);
    setTabOrder(PassiveCheck, ConnectButton);
    setTabOrder(ConnectButton, ChangeFolderButton);
    setTabOrder(ChangeFolderButton, DisconnectButton);
    setTabOrder(DisconnectButton, CreateFolderButton);

    const std::pair<QObject*, const char*> names[] = {
        {VolumeBox, "VolumeBox"},
        {FolderList, "FolderList"},
        {FilterBox, "FilterBox"},
        {FileListView, "FileListView"},
        {HostEdit, "HostEdit"},
        {UserEdit, "UserEdit"},
        {PasswordEdit, "PasswordEdit"},
        {PassiveCheck, "PassiveCheck"},
        {ConnectButton, "ConnectButton"},
        {ChangeFolderButton, "ChangeFolderButton"},
        {CreateFolderButton, "CreateFolderButton"},
        {DisconnectButton, "DisconnectButton"},
        {UploadButton, "UploadButton"},
        {RemoteList, "RemoteList"},
        {StatePanel, "StatePanel"},
        {ProgressPanel, "ProgressPanel"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    connect(ConnectButton, &QPushButton::clicked, this, &UploadWindow::ConnectToServer);
    connect(DisconnectButton, &QPushButton::clicked, this, &UploadWindow::DisconnectFromServer);
    connect(UploadButton, &QPushButton::clicked, this, &UploadWindow::UploadSelected);
    connect(CreateFolderButton, &QPushButton::clicked, this, &UploadWindow::CreateRemoteFolder);
    connect(ChangeFolderButton, &QPushButton::clicked, this, &UploadWindow::ChangeRemoteFolder);
    connect(RemoteList, &QTreeWidget::itemDoubleClicked, this, &UploadWindow::OpenRemoteEntry);
    connect(FolderList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetLocalFolder(item->data(kPathRole).toString()); });
    connect(VolumeBox, &QComboBox::activated, this,
            [this](int index) { SetLocalFolder(VolumeBox->itemData(index).toString()); });
    connect(FilterBox, &QComboBox::currentIndexChanged, this, &UploadWindow::ReadFiles);
    // Ticked or cleared while connected, it counts from the next data connection on.
    connect(PassiveCheck, &QCheckBox::toggled, &client_, &FtpClient::SetPassive);
    WireClient();

    try {
        ReadSettings();
    } catch (const std::exception& e) {
        dialogs_.GeneralErrorBox(this, GeneralErrorText(QString::fromUtf8(e.what())));
    }
}

UploadWindow::~UploadWindow() = default;

void UploadWindow::WireClient() {
    auto state = [this](const QString& text) { StatePanel->setText(text); };
    connect(&client_, &FtpClient::HostResolved, this, [=] {
        state("Host resolved");
        ProgressPanel->setText(kConnectingText); // and still connecting
    });
    // The box's own text, then what the client knows of the cause: the name and
    // the resolver's reason, the server's reply to the login, or the network's word.
    connect(&client_, &FtpClient::InvalidHost, this, [this](const QString& detail) {
        dialogs_.MessageBox(this, QStringLiteral("Invalid host\n") + detail);
    });
    connect(&client_, &FtpClient::ConnectionFailed, this, [this](const QString& detail) {
        dialogs_.ErrorBox(this, QStringLiteral("Connection failed\n") + detail);
    });
    connect(&client_, &FtpClient::Connected, this,
            [this] { dialogs_.InformationBox(this, QStringLiteral("Connected successfuly")); });
    connect(&client_, &FtpClient::Disconnected, this, [=] { state("Disconnected"); });
    connect(&client_, &FtpClient::TransactionStarted, this, [=] { state("Transaction start"); });
    connect(&client_, &FtpClient::TransactionStopped, this, [=] { state("Transaction stop"); });
    connect(&client_, &FtpClient::PacketSent, this, [this](qint64 sent, qint64 total) {
        ProgressPanel->setText(QStringLiteral("%1/%2").arg(sent).arg(total));
    });
    connect(&client_, &FtpClient::NetworkError, this, [this](int number, const QString& text) {
        dialogs_.MessageBox(this, QStringLiteral("Error %1: %2").arg(number).arg(text));
    });
    connect(&client_, &FtpClient::Failure, this, [=](int kind) {
        if (const FtpCommandTexts* texts = TextsOfCommandKind(kind))
            state(QString::fromLatin1(texts->Failure));
    });
    connect(&client_, &FtpClient::Success, this, [=](int kind) {
        const FtpCommandTexts* texts = TextsOfCommandKind(kind);
        if (texts && texts->Success)
            state(QString::fromLatin1(texts->Success));
    });
    connect(&client_, &FtpClient::Unsupported, this, [this](int kind) {
        if (const FtpCommandTexts* texts = TextsOfCommandKind(kind))
            dialogs_.MessageBox(this, QString::fromLatin1(texts->Unsupported));
    });
    connect(&client_, &FtpClient::ListItem, this, &UploadWindow::AddListingLine);
    connect(&client_, &FtpClient::Finished, this, &UploadWindow::OnFinished);
}

// ---- settings and lifecycle -------------------------------------------------

void UploadWindow::ReadSettings() {
    HostEdit->setText(Q(settings_.LoadString(setting::Host.Name, "")));
    UserEdit->setText(Q(settings_.LoadString(setting::User.Name, "")));
    PassiveCheck->setChecked(settings_.LoadInt(setting::Passive.Name, setting::Passive.Default) ==
                             1);
    const int left = settings_.LoadInt(setting::FtpLeft.Name, setting::FtpLeft.Default);
    const int top = settings_.LoadInt(setting::FtpTop.Name, setting::FtpTop.Default);
    const int width = settings_.LoadInt(setting::FtpWidth.Name, setting::FtpWidth.Default);
    const int height = settings_.LoadInt(setting::FtpHeight.Name, setting::FtpHeight.Default);
    move(left, top);
    resize(width, height);
}

// The password is never written.
void UploadWindow::SaveSettings() {
    try {
        settings_.SaveString(setting::Host.Name, HostEdit->text().toStdString());
        settings_.SaveString(setting::User.Name, UserEdit->text().toStdString());
        settings_.SaveInt(setting::Passive.Name, PassiveCheck->isChecked() ? 1 : 0);
        settings_.SaveInt(setting::FtpLeft.Name, x());
        settings_.SaveInt(setting::FtpTop.Name, y());
        settings_.SaveInt(setting::FtpWidth.Name, width());
        settings_.SaveInt(setting::FtpHeight.Name, height());
    } catch (const std::exception& e) {
        dialogs_.GeneralErrorBox(this, GeneralErrorText(QString::fromUtf8(e.what())));
    }
}

bool UploadWindow::event(QEvent* e) {
    // Each showing brings the local side back to the main window's folder; its
    // own boxes closing leave the local folder and the selection as they are.
    if (e->type() == QEvent::Show && !e->spontaneous() && currentFolder_)
        SetLocalFolder(currentFolder_());
    return QDialog::event(e);
}

void UploadWindow::closeEvent(QCloseEvent* e) {
    // The connection stays open and the remote list keeps its entries.
    SaveSettings();
    QDialog::closeEvent(e);
}

void UploadWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        help_->ShowTopic(helpFile_, 12);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        e->accept(); // only the close box closes the window
        return;
    }
    QDialog::keyPressEvent(e);
}

void UploadWindow::ApplyLanguageTexts(const LanguageTexts& texts) {
    texts_ = &texts;
    HostLabel->setText(Q(texts[601]));
    UserLabel->setText(Q(texts[602]));
    PasswordLabel->setText(Q(texts[603]));
    ConnectButton->setText(Q(texts[604]));
    ChangeFolderButton->setText(Q(texts[605]));
    DisconnectButton->setText(Q(texts[606]));
    CreateFolderButton->setText(Q(texts[607]));
    PassiveCheck->setText(Q(texts[kPassiveModeText]));
}

QString UploadWindow::Text(int number) const {
    return texts_ ? Q((*texts_)[number]) : QString();
}

// ---- the local side ---------------------------------------------------------

bool UploadWindow::SetLocalFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (folder.isEmpty() || !QDir(clean).isReadable())
        return false;
    localFolder_ = clean;
    ReadLocalFolder();
    ReadFiles();
    return true;
}

void UploadWindow::ReadLocalFolder() {
    // The volume box follows the folder.
    const QString root = QStorageInfo(localFolder_).rootPath();
    VolumeBox->clear();
    QStringList volumes;
    for (const QFileInfo& drive : QDir::drives())
        volumes << drive.absoluteFilePath();
    if (!root.isEmpty() && !volumes.contains(root))
        volumes << root;
    // Shown as the system writes them: "C:\" on Windows.
    for (const QString& volume : volumes)
        VolumeBox->addItem(QDir::toNativeSeparators(volume), volume);
    VolumeBox->setCurrentIndex(std::max(0, static_cast<int>(volumes.indexOf(root))));

    // The folder list: the open folders from the root down, then the subfolders.
    FolderList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    QStringList chain;
    for (QDir dir(localFolder_);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name =
            QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QDir(path).dirName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name);
        item->setData(kPathRole, path);
        FolderList->addItem(item);
        ++depth;
    }
    FolderList->setCurrentRow(FolderList->count() - 1);
    const QDir dir(localFolder_);
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub);
        item->setData(kPathRole, dir.filePath(sub));
        FolderList->addItem(item);
    }
}

void UploadWindow::ReadFiles() {
    // The files still shown keep their selection when the same folder is read again.
    QSet<QString> selected;
    if (listedFolder_ == localFolder_) {
        for (const QListWidgetItem* item : FileListView->selectedItems())
            selected.insert(item->text());
    }
    FileListView->clear();
    listedFolder_ = localFolder_;
    if (localFolder_.isEmpty())
        return;
    // The main window's rule: "*.jpe" finds ".jpeg" too, case does not count.
    FileList sorted;
    sorted.AddAllSorted(ReadFolderPictures(localFolder_, FilterBox->currentData().toString()));
    for (const FileRow& row : sorted.Rows()) {
        auto* item = new QListWidgetItem(row.Text, FileListView);
        item->setSelected(selected.contains(row.Text));
    }
}

// ---- commands ---------------------------------------------------------------

void UploadWindow::Step(const std::function<bool()>& start, Then then) {
    then_ = std::move(then);
    if (!start()) {
        then_ = nullptr;
        EndCommand(); // cannot happen while commands wait for each other
    }
}

void UploadWindow::OnFinished(const FtpResult& result) {
    Then next = std::move(then_);
    then_ = nullptr;
    if (next)
        next(result);
}

void UploadWindow::BeginCommand() {
    busy_ = true;
    for (QWidget* control : std::initializer_list<QWidget*>{
             ConnectButton, ChangeFolderButton, CreateFolderButton, DisconnectButton, UploadButton})
        control->setEnabled(false);
}

void UploadWindow::EndCommand() {
    busy_ = false;
    connecting_ = false;
    for (QWidget* control : std::initializer_list<QWidget*>{
             ConnectButton, ChangeFolderButton, CreateFolderButton, DisconnectButton, UploadButton})
        control->setEnabled(true);
}

void UploadWindow::ShowConnectFailure() {
    // Both texts, whatever the language.
    StatePanel->setText(QStringLiteral("Povezava ali prenos ni uspel"));
    ProgressPanel->setText(QStringLiteral("Connect or transfer not successful"));
}

void UploadWindow::ReportFailure(const FtpResult& result) {
    QString text = result.Text;
    if (result.Failure == FtpFailure::UnsafeName)
        text = Text(kUnsafeNameText);
    else if (result.Failure == FtpFailure::ActiveModeNoConnection)
        text = Text(kActiveModeFailedText);
    else if (result.Failure == FtpFailure::ListingTooLong)
        text = Text(kListingStoppedText);
    dialogs_.GeneralErrorBox(this, GeneralErrorText(text));
}

void UploadWindow::ConnectToServer() {
    if (busy_)
        return;
    BeginCommand();
    // Disconnect stays at hand: it stops a connect that waits for a silent server.
    connecting_ = true;
    DisconnectButton->setEnabled(true);
    if (!client_.IsConnected()) {
        StatePanel->setText(kConnectingText);
        ProgressPanel->clear();
    }
    client_.SetHost(HostEdit->text());
    client_.SetUser(UserEdit->text());
    client_.SetPassword(PasswordEdit->text());
    client_.SetPassive(PassiveCheck->isChecked());
    Step([this] { return client_.Connect(); },
         [this](const FtpResult& connected) {
             if (ProgressPanel->text() == kConnectingText)
                 ProgressPanel->clear();
             if (connected.Failure == FtpFailure::Stopped) {
                 StatePanel->setText(QStringLiteral("Disconnected"));
                 EndCommand();
                 return;
             }
             if (!connected.Ok) {
                 if (connected.Failure == FtpFailure::UnsafeName)
                     dialogs_.ErrorBox(this, Text(kUnsafeNameText));
                 ShowConnectFailure();
                 EndCommand();
                 return;
             }
             Relist([this](const FtpResult& listed) {
                 if (listed.Failure == FtpFailure::Stopped) {
                     StatePanel->setText(QStringLiteral("Disconnected"));
                 } else if (!listed.Ok) {
                     if (listed.Failure == FtpFailure::ActiveModeNoConnection)
                         dialogs_.ErrorBox(this, Text(kActiveModeFailedText));
                     else if (listed.Failure == FtpFailure::ListingTooLong)
                         dialogs_.ErrorBox(this, Text(kListingStoppedText));
                     ShowConnectFailure();
                 }
                 EndCommand();
             });
         });
}

void UploadWindow::DisconnectFromServer() {
    if (connecting_) {
        client_.Abort(); // the connect's own step ends the command
        return;
    }
    if (busy_ || !client_.IsConnected())
        return;
    BeginCommand();
    Step([this] { return client_.Disconnect(); },
         [this](const FtpResult& result) {
             if (!result.Ok)
                 ReportFailure(result);
             EndCommand();
         });
}

void UploadWindow::Relist(Then then) {
    RemoteList->clear();
    auto* parent = new QTreeWidgetItem(RemoteList, QStringList{QStringLiteral("..")});
    parent->setIcon(0, fileIcon_);
    parent->setData(0, kFolderRole, false);
    Step([this] { return client_.List(); }, std::move(then));
}

void UploadWindow::AddListingLine(const QString& line) {
    const auto entry = ParseListingLine(line);
    if (!entry)
        return;
    auto* item = new QTreeWidgetItem(RemoteList, QStringList{entry->Name});
    item->setIcon(0, entry->IsFolder ? folderIcon_ : fileIcon_);
    item->setData(0, kFolderRole, entry->IsFolder);
}

void UploadWindow::OpenRemoteEntry() {
    if (busy_)
        return;
    const auto selected = RemoteList->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text(0);
    if (name != QLatin1String("..") && !selected.first()->data(0, kFolderRole).toBool())
        return; // a file
    BeginCommand();
    StepThenRelist([this, name] { return client_.ChangeDir(name); });
}

void UploadWindow::CreateRemoteFolder() {
    RunFolderCommand(true);
}

void UploadWindow::ChangeRemoteFolder() {
    RunFolderCommand(false);
}

void UploadWindow::RunFolderCommand(bool make) {
    if (busy_)
        return;
    const auto answer = make ? dialogs_.InputBox(this, Text(607), Text(609), QString())
                             : dialogs_.InputBox(this, Text(605), Text(608), QString());
    if (!answer || answer->isEmpty())
        return;
    const QString name = *answer; // sent exactly as typed
    BeginCommand();
    StepThenRelist(
        [this, make, name] { return make ? client_.MakeDir(name) : client_.ChangeDir(name); });
}

// Runs a command that changes the remote folder or what it holds, then lists it
// anew; either failing is reported and ends the command.
void UploadWindow::StepThenRelist(const std::function<bool()>& start) {
    Step(start, [this](const FtpResult& done) {
        if (!done.Ok) {
            ReportFailure(done);
            EndCommand();
            return;
        }
        Relist([this](const FtpResult& listed) {
            if (!listed.Ok)
                ReportFailure(listed);
            EndCommand();
        });
    });
}

void UploadWindow::UploadSelected() {
    if (busy_)
        return;
    QStringList names;
    const int count = FileListView->count();
    for (int i = 0; i < count; ++i) {
        if (FileListView->item(i)->isSelected())
            names << FileListView->item(i)->text();
    }
    if (names.isEmpty()) {
        dialogs_.ErrorBox(this, Text(404));
        return;
    }
    BeginCommand();
    // The folder shown now, even if a box closing meanwhile moves the list.
    for (QString& name : names)
        name = QDir(localFolder_).filePath(name);
    // An index page with thumbnails needs them on the server too, in their
    // folder beside it.
    std::vector<std::string> paths;
    for (const QString& name : names)
        paths.push_back(name.toStdString());
    QStringList thumbnails;
    QStringList notSent;
    for (const std::string& name : ThumbnailFoldersToSend(paths)) {
        const QString folder = QString::fromStdString(name);
        const FolderToSend contents = ReadFolderToSend(folder, folder);
        for (const QFileInfo& file : contents.Files) {
            if (!file.isHidden()) // a run's unfinished pieces are no thumbnails
                thumbnails << file.filePath();
        }
        for (const SkippedEntry& skipped : contents.Skipped)
            notSent << QDir(localFolder_).relativeFilePath(skipped.Path) + QStringLiteral(": ") +
                           skipped.Reason;
    }
    if (!notSent.isEmpty())
        dialogs_.ErrorBox(this, Text(kFilesNotSentText) + QLatin1Char('\n') +
                                    notSent.join(QLatin1Char('\n')));
    UploadNext(names, 0, thumbnails);
}

void UploadWindow::EndUpload() {
    Relist([this](const FtpResult& listed) {
        if (!listed.Ok)
            ReportFailure(listed);
        EndCommand();
    });
}

void UploadWindow::UploadNext(QStringList paths, int index, QStringList thumbnails) {
    if (index >= paths.size()) {
        if (thumbnails.isEmpty() || !client_.IsConnected()) {
            EndUpload();
            return;
        }
        // The folder may be there from an earlier upload: only entering it counts.
        const QString folder = QString::fromLatin1(kThumbnailFolderName);
        Step([this, folder] { return client_.MakeDir(folder); },
             [this, folder, thumbnails](const FtpResult&) {
                 Step([this, folder] { return client_.ChangeDir(folder); },
                      [this, thumbnails](const FtpResult& entered) {
                          if (!entered.Ok) {
                              ReportFailure(entered);
                              EndUpload();
                              return;
                          }
                          UploadThumbnails(thumbnails, 0);
                      });
             });
        return;
    }
    const QString path = paths[index];
    const QString name = QFileInfo(path).fileName();
    StatePanel->setText(QStringLiteral("Uploading ") + name);
    Step([this, path, name] { return client_.Upload(path, name); },
         [this, paths, index, thumbnails](const FtpResult& sent) {
             if (!sent.Ok) {
                 StatePanel->setText(QStringLiteral("Prenos ni uspel"));
                 if (sent.Failure == FtpFailure::UnsafeName)
                     dialogs_.ErrorBox(this, Text(kUnsafeNameText));
                 else if (sent.Failure == FtpFailure::ActiveModeNoConnection)
                     dialogs_.ErrorBox(this, Text(kActiveModeFailedText));
             }
             UploadNext(paths, index + 1, thumbnails);
         });
}

void UploadWindow::UploadThumbnails(QStringList paths, int index) {
    if (index >= paths.size()) {
        Step([this] { return client_.ChangeDir(QStringLiteral("..")); },
             [this](const FtpResult& back) {
                 if (!back.Ok)
                     ReportFailure(back);
                 EndUpload();
             });
        return;
    }
    const QString path = paths[index];
    const QString name = QFileInfo(path).fileName();
    StatePanel->setText(QStringLiteral("Uploading ") + name);
    Step([this, path, name] { return client_.Upload(path, name); },
         [this, paths, index](const FtpResult& sent) {
             if (!sent.Ok)
                 StatePanel->setText(QStringLiteral("Prenos ni uspel"));
             UploadThumbnails(paths, index + 1);
         });
}

} // namespace ardok
