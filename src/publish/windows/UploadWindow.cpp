#include "UploadWindow.h"

#include "FileList.h"
#include "FolderEntries.h"
#include "FolderListBox.h"
#include "FtpCommandTexts.h"
#include "FtpEndpoint.h"
#include "GalleryCheckPanel.h"
#include "HelpViewer.h"
#include "LanguageTexts.h"
#include "PictureListing.h"
#include "RemoteListing.h"
#include "SettingsAccess.h"
#include "SettingsTable.h"
#include "SftpConnection.h"
#include "StayingBehind.h"
#include "TrustStore.h"
#include "UserDialogs.h"
#include "VolumeQuery.h"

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
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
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
// The first entry while the gallery has web copies: the formats they take too.
constexpr Filter kModernFirstFilter = {"JPG, GIF, HTML, PNG, WEBP, HEIC, HEIF",
                                       "*.jpg;*.gif;*.html;*.jpe;*.png;*.webp;*.heic;*.heif"};

constexpr int kFolderRole = Qt::UserRole + 1;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

const QString kConnectingText = QStringLiteral("Connecting\u2026");

// The hosts told that they offer no TLS that are kept; the oldest go first.
constexpr int kMaxPlainHosts = 200;

// The names the status bar gives of the originals that stay behind; the
// count tells how many more.
constexpr int kStayingBehindNamesShown = 10;

QString NamesText(const QStringList& names) {
    QStringList shown = names.mid(0, kStayingBehindNamesShown);
    if (names.size() > kStayingBehindNamesShown)
        shown << QStringLiteral("\u2026");
    return shown.join(QStringLiteral(", "));
}

} // namespace

UploadWindow::UploadWindow(UserDialogs& dialogs, SettingsAccess& settings,
                           std::function<QString()> currentFolder, const QString& helpFile,
                           QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), settings_(settings),
      currentFolder_(std::move(currentFolder)), helpFile_(helpFile),
      entries_(SystemFolderEntries()), volumes_(std::make_unique<VolumeQuery>()),
      listing_(std::make_unique<PictureListing>()) {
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
    FolderList = new FolderListBox;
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
    ProtocolLabel = new QLabel(QStringLiteral("Protocol"));
    ProtocolLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProtocolBox = new QComboBox;
    for (const char* protocol : {"FTP (not encrypted)", "FTP, encrypted when the server offers TLS",
                                 "FTP over TLS (required)", "SFTP (over SSH)"})
        ProtocolBox->addItem(QString::fromLatin1(protocol));
    ConnectButton = new QPushButton(QStringLiteral("Connect"));
    ChangeFolderButton = new QPushButton(QStringLiteral("Change directory"));
    CreateFolderButton = new QPushButton(QStringLiteral("Create directory"));
    DisconnectButton = new QPushButton(QStringLiteral("Disconnect"));
    for (QLabel* label : {HostLabel, UserLabel, PasswordLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The designed widths, wider where a language's text needs it; the fields and
    // buttons of the column share its width, so their right edges line up.
    for (QWidget* wide : std::initializer_list<QWidget*>{
             HostEdit, UserEdit, PasswordEdit, ProtocolBox, ConnectButton, DisconnectButton})
        wide->setMinimumWidth(259);
    ChangeFolderButton->setMinimumWidth(123);
    CreateFolderButton->setMinimumWidth(123);
    auto* folderButtons = new QHBoxLayout;
    folderButtons->setContentsMargins(0, 0, 0, 0);
    folderButtons->addWidget(CreateFolderButton);
    folderButtons->addStretch(1);
    folderButtons->addWidget(ChangeFolderButton);
    auto* band = new QWidget;
    band->setFixedHeight(236);
    auto* grid = new QGridLayout(band);
    grid->setColumnStretch(0, 1);
    grid->addWidget(HostLabel, 0, 0);
    grid->addWidget(HostEdit, 0, 1);
    grid->addWidget(UserLabel, 1, 0);
    grid->addWidget(UserEdit, 1, 1);
    grid->addWidget(PasswordLabel, 2, 0);
    grid->addWidget(PasswordEdit, 2, 1);
    grid->addWidget(ProtocolLabel, 3, 0);
    grid->addWidget(ProtocolBox, 3, 1);
    grid->addWidget(PassiveCheck, 4, 1);
    grid->addWidget(ConnectButton, 5, 1);
    grid->addLayout(folderButtons, 6, 1);
    grid->addWidget(DisconnectButton, 7, 1);

    // Right, below: the upload button and the remote folder.
    UploadButton = new QPushButton(QStringLiteral("-------->"));
    PublishButton = new QPushButton(QStringLiteral("Publish changes"));
    ConnectionsLabel = new QLabel(QStringLiteral("Connections"));
    ConnectionsBox = new QSpinBox;
    ConnectionsBox->setRange(1, 8);
    ConnectionsBox->setValue(setting::Connections.Default);
    ConnectionsLabel->setBuddy(ConnectionsBox);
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
    // A few entries stay in sight when the check's results take room below.
    RemoteList->setMinimumHeight(110);
    auto* strip = new QWidget;
    // As wide as its widest text in the language shown, never narrower than 96.
    strip->setMinimumWidth(96);
    strip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* stripColumn = new QVBoxLayout(strip);
    stripColumn->addWidget(UploadButton);
    stripColumn->addSpacing(12);
    stripColumn->addWidget(PublishButton);
    stripColumn->addWidget(ConnectionsLabel);
    stripColumn->addWidget(ConnectionsBox);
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
    StatePanel = new ElidedLabel;
    StatePanel->setFixedWidth(300);
    ProgressPanel = new QLabel;
    ProgressPanel->setMinimumWidth(200); // wider for a text that needs it
    // Never wider than the window leaves it: an SSH cipher's name is long.
    SecurityPanel = new ElidedLabel;
    StatusBar->addWidget(StatePanel);
    StatusBar->addWidget(ProgressPanel);
    StatusBar->addPermanentWidget(SecurityPanel);

    // Across the bottom: the check of the published gallery.
    CheckPanel = new GalleryCheckPanel(dialogs_, [this] { return localFolder_; });

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(local);
    columns->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(columns, 1);
    outer->addWidget(CheckPanel);
    outer->addWidget(StatusBar);

    // No default button: Enter in a field does not run a command.
    for (QPushButton* button : {ConnectButton, ChangeFolderButton, CreateFolderButton,
                                DisconnectButton, UploadButton, PublishButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(HostEdit, UserEdit);
    setTabOrder(UserEdit, PasswordEdit);
    setTabOrder(PasswordEdit, ProtocolBox);
    setTabOrder(ProtocolBox, PassiveCheck);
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
        {ProtocolBox, "ProtocolBox"},
        {SecurityPanel, "SecurityPanel"},
        {ConnectButton, "ConnectButton"},
        {ChangeFolderButton, "ChangeFolderButton"},
        {CreateFolderButton, "CreateFolderButton"},
        {DisconnectButton, "DisconnectButton"},
        {UploadButton, "UploadButton"},
        {PublishButton, "PublishButton"},
        {ConnectionsBox, "ConnectionsBox"},
        {RemoteList, "RemoteList"},
        {StatePanel, "StatePanel"},
        {ProgressPanel, "ProgressPanel"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    connect(ConnectButton, &QPushButton::clicked, this, &UploadWindow::ConnectToServer);
    connect(DisconnectButton, &QPushButton::clicked, this, &UploadWindow::DisconnectFromServer);
    connect(UploadButton, &QPushButton::clicked, this, &UploadWindow::UploadSelected);
    connect(PublishButton, &QPushButton::clicked, this, &UploadWindow::PublishChanges);
    connect(CreateFolderButton, &QPushButton::clicked, this, &UploadWindow::CreateRemoteFolder);
    connect(ChangeFolderButton, &QPushButton::clicked, this, &UploadWindow::ChangeRemoteFolder);
    connect(RemoteList, &QTreeWidget::itemDoubleClicked, this, &UploadWindow::OpenRemoteEntry);
    connect(FolderList, &FolderListBox::FolderChanged, this, &UploadWindow::ShowLocalFolder);
    connect(VolumeBox, &QComboBox::activated, this,
            [this](int index) { SetLocalFolder(VolumeBox->itemData(index).toString()); });
    connect(FilterBox, &QComboBox::currentIndexChanged, this, &UploadWindow::ReadFiles);
    // Ticked or cleared while connected, it counts from the next data connection on.
    connect(PassiveCheck, &QCheckBox::toggled, &ftp_, &FtpConnection::SetPassive);
    // SFTP has no data connections to make passive.
    connect(ProtocolBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        PassiveCheck->setEnabled(ProtocolFromStored(index) != PublishProtocol::Sftp);
    });
    certificatesFile_ = TrustStore::DefaultFile();
    ftpPublisher_ = std::make_unique<Publisher>(ftp_, static_cast<PublishReporter&>(*this));
    WireClient();
    WireConnection(ftp_);

    try {
        ReadSettings();
    } catch (const std::exception& e) {
        dialogs_.GeneralErrorBox(this, GeneralErrorText(e));
    }
}

UploadWindow::~UploadWindow() = default;

void UploadWindow::SetFolderEntries(std::shared_ptr<FolderEntries> entries) {
    entries_ = std::move(entries);
}

bool UploadWindow::LocalListingPending() const {
    return listing_->Pending();
}

bool UploadWindow::LocalListingsAtRest() const {
    return listing_->AtRest();
}

void UploadWindow::WireClient() {
    FtpClient& client = ftp_.Client();
    auto state = [this](const QString& text) { StatePanel->setText(text); };
    connect(&client, &FtpClient::HostResolved, this, [=] {
        state("Host resolved");
        ProgressPanel->setText(kConnectingText); // and still connecting
    });
    // The box's own text, then what the client knows of the cause: the name and
    // the resolver's reason, the server's reply to the login, or the network's word.
    connect(&client, &FtpClient::InvalidHost, this, [this](const QString& detail) {
        dialogs_.MessageBox(this, QStringLiteral("Invalid host\n") + detail);
    });
    connect(&client, &FtpClient::ConnectionFailed, this, [this](const QString& detail) {
        dialogs_.ErrorBox(this, QStringLiteral("Connection failed\n") + detail);
    });
    connect(&client, &FtpClient::Connected, this,
            [this] { dialogs_.InformationBox(this, QStringLiteral("Connected successfuly")); });
    connect(&client, &FtpClient::Disconnected, this, [=] {
        state("Disconnected");
        ShowSecurity();
    });
    connect(&client, &FtpClient::TransactionStarted, this, [=] { state("Transaction start"); });
    connect(&client, &FtpClient::TransactionStopped, this, [=] { state("Transaction stop"); });
    connect(&client, &FtpClient::PacketSent, this, [this](qint64 sent, qint64 total) {
        ProgressPanel->setText(QStringLiteral("%1/%2").arg(sent).arg(total));
    });
    connect(&client, &FtpClient::NetworkError, this, [this](int number, const QString& text) {
        dialogs_.MessageBox(this, QStringLiteral("Error %1: %2").arg(number).arg(text));
    });
    connect(&client, &FtpClient::Failure, this, [=](FtpCommandKind kind) {
        // A publish steps into its folders to learn whether they are there;
        // one that is not is made next, and one that cannot be entered comes
        // back through FolderFailed.
        if (publishing_ && kind == FtpCommandKind::ChangeDir)
            return;
        if (const FtpCommandTexts* texts = TextsOfCommandKind(kind))
            state(QString::fromLatin1(texts->Failure));
    });
    connect(&client, &FtpClient::Success, this, [=](FtpCommandKind kind) {
        const FtpCommandTexts* texts = TextsOfCommandKind(kind);
        if (texts && texts->Success)
            state(QString::fromLatin1(texts->Success));
    });
    connect(&client, &FtpClient::Unsupported, this, [this](FtpCommandKind kind) {
        if (const FtpCommandTexts* texts = TextsOfCommandKind(kind))
            dialogs_.MessageBox(this, QString::fromLatin1(texts->Unsupported));
    });
}

// What every kind of connection reports the same way.
void UploadWindow::WireConnection(Connection& connection) {
    connect(&connection, &Connection::Item, this, &UploadWindow::AddItem);
    connect(&connection, &Connection::Finished, this, &UploadWindow::OnFinished);
    if (&connection == &ftp_)
        return; // the client's own events tell the rest for FTP
    connect(&connection, &Connection::Progress, this, [this](qint64 sent, qint64 total) {
        ProgressPanel->setText(QStringLiteral("%1/%2").arg(sent).arg(total));
    });
    connect(&connection, &Connection::Closed, this, [this] {
        StatePanel->setText(QStringLiteral("Disconnected"));
        ShowSecurity();
    });
}

Publisher& UploadWindow::CurrentPublisher() {
    return connection_ == &ftp_ ? *ftpPublisher_ : *sftpPublisher_;
}

// The third panel, whenever a session is open: encrypted, and how, or not.
void UploadWindow::ShowSecurity() {
    if (!connection_->IsConnected()) {
        SecurityPanel->clear();
        return;
    }
    const QString how = connection_->Encryption();
    SecurityPanel->setText(how.isEmpty() ? Text(text::kNotEncrypted)
                                         : Text(text::kEncrypted).arg(how));
}

// ---- settings and lifecycle -------------------------------------------------

void UploadWindow::ReadSettings() {
    HostEdit->setText(Q(setting::Host.Read(settings_)));
    CheckPanel->WebAddressEdit->setText(Q(setting::WebAddress.Read(settings_)));
    UserEdit->setText(Q(setting::User.Read(settings_)));
    PassiveCheck->setChecked(setting::Passive.ReadOn(settings_));
    ProtocolBox->setCurrentIndex(setting::Protocol.Read(settings_));
    ConnectionsBox->setValue(setting::Connections.Read(settings_));
    const int left = setting::FtpLeft.Read(settings_);
    const int top = setting::FtpTop.Read(settings_);
    const int width = setting::FtpWidth.Read(settings_);
    const int height = setting::FtpHeight.Read(settings_);
    move(left, top);
    resize(width, height);
}

// The password is never written.
void UploadWindow::SaveSettings() {
    try {
        setting::Host.Write(settings_, HostEdit->text().toStdString());
        setting::WebAddress.Write(settings_,
                                  CheckPanel->WebAddressEdit->text().trimmed().toStdString());
        setting::User.Write(settings_, UserEdit->text().toStdString());
        setting::Passive.WriteOn(settings_, PassiveCheck->isChecked());
        setting::Protocol.Write(settings_, ProtocolBox->currentIndex());
        setting::Connections.Write(settings_, ConnectionsBox->value());
        setting::FtpLeft.Write(settings_, x());
        setting::FtpTop.Write(settings_, y());
        setting::FtpWidth.Write(settings_, width());
        setting::FtpHeight.Write(settings_, height());
    } catch (const std::exception& e) {
        dialogs_.GeneralErrorBox(this, GeneralErrorText(e));
    }
}

bool UploadWindow::event(QEvent* e) {
    // Each showing brings the local side back to the main window's folder; its
    // own boxes closing leave the local folder and the selection as they are.
    if (e->type() == QEvent::Show && !e->spontaneous()) {
        if (currentFolder_)
            SetLocalFolder(currentFolder_());
        StartPendingPublish();
    }
    return QDialog::event(e);
}

void UploadWindow::closeEvent(QCloseEvent* e) {
    // The connection stays open and the remote list keeps its entries; a check
    // of the gallery ends.
    CheckPanel->Cancel();
    publishPending_ = false; // asked for by this showing only
    SaveSettings();
    QDialog::closeEvent(e);
}

void UploadWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        // In the check's field or buttons, the part of the topic about them.
        const bool inCheck = CheckPanel->isAncestorOf(focusWidget());
        help_->ShowTopic(helpFile_, 12, nullptr, inCheck ? QStringLiteral("check") : QString());
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        e->accept(); // only the close box closes the window
        return;
    }
    QDialog::keyPressEvent(e);
}

void UploadWindow::SetLanguageTexts(const LanguageTexts* texts) {
    texts_ = texts;
    CheckPanel->SetLanguageTexts(texts);
}

void UploadWindow::ApplyLanguageTexts(const LanguageTexts& texts) {
    texts_ = &texts;
    CheckPanel->ApplyLanguageTexts(texts);
    HostLabel->setText(Q(texts[text::kHostLabel]));
    UserLabel->setText(Q(texts[text::kUserLabel]));
    PasswordLabel->setText(Q(texts[text::kPasswordLabel]));
    ConnectButton->setText(Q(texts[text::kConnectButton]));
    ChangeFolderButton->setText(Q(texts[text::kChangeFolderButton]));
    DisconnectButton->setText(Q(texts[text::kDisconnectButton]));
    CreateFolderButton->setText(Q(texts[text::kMakeFolderButton]));
    PassiveCheck->setText(Q(texts[text::kPassiveMode]));
    ProtocolLabel->setText(Q(texts[text::kProtocolLabel]));
    PublishButton->setText(Q(texts[text::kPublishChanges]));
    ConnectionsLabel->setText(Q(texts[text::kConnectionsLabel]));
    const int protocolTexts[] = {text::kProtocolFtp, text::kProtocolTlsWhenOffered,
                                 text::kProtocolTlsRequired, text::kProtocolSftp};
    for (int i = 0; i < 4; ++i)
        ProtocolBox->setItemText(i, Q(texts[protocolTexts[i]]));
    ShowSecurity();
}

QString UploadWindow::Text(int number) const {
    return texts_ ? Q((*texts_)[number]) : QString();
}

// ---- the local side ---------------------------------------------------------

void UploadWindow::SetModernFormats(bool modern) {
    const Filter& first = modern ? kModernFirstFilter : kFilters[0];
    const QString mask = QString::fromUtf8(first.Mask);
    if (FilterBox->itemData(0).toString() == mask)
        return;
    FilterBox->setItemText(0, QString::fromUtf8(first.Entry));
    FilterBox->setItemData(0, mask);
    if (FilterBox->currentIndex() == 0)
        ReadFiles();
}

bool UploadWindow::SetLocalFolder(const QString& folder) {
    const QString before = FolderList->Folder();
    if (folder.isEmpty() || !FolderList->SetFolder(folder))
        return false;
    if (FolderList->Folder() == before)
        ShowLocalFolder(); // the same folder read again (a new folder it shows told it)
    return true;
}

void UploadWindow::ShowLocalFolder() {
    localFolder_ = FolderList->Folder();
    // The volume box follows the folder; a volume that does not answer leaves it
    // as it was.
    volumes_->Refresh(*VolumeBox, entries_);
    QList<MountedVolume> shown;
    for (int i = 0; i < VolumeBox->count(); ++i)
        shown << MountedVolume{VolumeBox->itemData(i).toString(), VolumeBox->itemText(i)};
    VolumeBox->setCurrentIndex(VolumeHolding(shown, localFolder_));
    ReadFiles();
}

void UploadWindow::ReadFiles() {
    // The files still shown keep their selection when the same folder is read again.
    QSet<QString> selected;
    if (listedFolder_ == localFolder_) {
        for (const QListWidgetItem* item : FileListView->selectedItems())
            selected.insert(item->text());
    }
    listing_->Abandon();
    FileListView->unsetCursor();
    FileListView->clear();
    listedFolder_ = localFolder_;
    if (localFolder_.isEmpty())
        return;
    // Read as the main window reads its folder, off this thread and with its rule
    // of names ("*.jpe" finds ".jpeg" too, case does not count): a folder that
    // does not answer leaves the window working, and its names come later.
    auto show = [this, selected](const QStringList& names) {
        FileList sorted;
        sorted.AddAllSorted(names);
        for (const FileRow& row : sorted.Rows()) {
            auto* item = new QListWidgetItem(row.Text, FileListView);
            item->setSelected(selected.contains(row.Text));
        }
    };
    const std::optional<QStringList> names =
        listing_->Read(entries_, localFolder_, FilterBox->currentData().toString(), this,
                       [this, show](const QStringList& late) {
                           FileListView->unsetCursor();
                           show(late);
                       });
    if (names)
        show(*names);
    else
        FileListView->setCursor(Qt::BusyCursor);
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
    ProtocolBox->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{
             ConnectButton, ChangeFolderButton, CreateFolderButton, DisconnectButton, UploadButton,
             PublishButton, ConnectionsBox})
        control->setEnabled(false);
}

void UploadWindow::EndCommand() {
    busy_ = false;
    connecting_ = false;
    ProtocolBox->setEnabled(!connection_->IsConnected());
    for (QWidget* control : std::initializer_list<QWidget*>{
             ConnectButton, ChangeFolderButton, CreateFolderButton, DisconnectButton, UploadButton,
             PublishButton, ConnectionsBox})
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
        text = Text(text::kUnsafeName);
    else if (result.Failure == FtpFailure::ActiveModeNoConnection)
        text = Text(text::kActiveModeFailed);
    else if (result.Failure == FtpFailure::ListingTooLong)
        text = Text(text::kListingStopped);
    dialogs_.GeneralErrorBox(this, GeneralErrorText(text));
}

ConnectionOptions UploadWindow::OptionsFromFields() const {
    ConnectionOptions options;
    options.Protocol = ProtocolFromStored(ProtocolBox->currentIndex());
    options.HostField = HostEdit->text();
    options.User = UserEdit->text();
    options.Password = PasswordEdit->text();
    options.Passive = PassiveCheck->isChecked();
    options.CertificatesFile = certificatesFile_;
    options.KnownHostsFile = knownHostsFile_;
    return options;
}

void UploadWindow::ConnectToServer() {
    if (busy_)
        return;
    BeginCommand();
    // Disconnect stays at hand: it stops a connect that waits for a silent server.
    connecting_ = true;
    DisconnectButton->setEnabled(true);
    if (!connection_->IsConnected()) {
        // The protocol box chooses the kind of session; it is locked while one is open.
        const ConnectionOptions options = OptionsFromFields();
        if (options.Protocol == PublishProtocol::Sftp) {
            if (!sftp_) {
                sftp_ = std::make_unique<SftpConnection>();
                sftpPublisher_ =
                    std::make_unique<Publisher>(*sftp_, static_cast<PublishReporter&>(*this));
                WireConnection(*sftp_);
                sftp_->SetSecretQuestion([this](Connection::Secret secret, const QString& about) {
                    const int prompt = secret == Connection::Secret::KeyPassphrase
                                           ? text::kPassphrasePrompt
                                           : text::kPasswordPrompt;
                    return dialogs_.SecretInputBox(this, Text(text::kSecretCaption),
                                                   Text(prompt).arg(about));
                });
            }
            connection_ = sftp_.get();
        } else {
            connection_ = &ftp_;
        }
        connection_->SetOptions(options);
        StatePanel->setText(Text(text::kConnecting).arg(options.HostField.trimmed()));
        ProgressPanel->clear();
    }
    const bool sftp = connection_ != &ftp_;
    Then connected = [this, sftp](const FtpResult& result) {
        if (ProgressPanel->text() == kConnectingText)
            ProgressPanel->clear();
        if (result.Failure == FtpFailure::Stopped ||
            (sftp && result.Text == QLatin1String("Stopped"))) {
            StatePanel->setText(QStringLiteral("Disconnected"));
            EndCommand();
            return;
        }
        if (!result.Ok) {
            if (result.Failure == FtpFailure::UnsafeName)
                dialogs_.ErrorBox(this, Text(text::kUnsafeName));
            else if (result.Failure == FtpFailure::Untrusted && connection_->Peer().Changed())
                ShowRefusedPeer(connection_->Peer());
            else if (result.Failure == FtpFailure::Untrusted)
                dialogs_.ErrorBox(this, QStringLiteral("Connection failed\n") + result.Text);
            else if (result.Failure == FtpFailure::TlsUnavailable)
                dialogs_.ErrorBox(this, Text(text::kTlsUnavailable));
            else if (sftp && result.Failure == FtpFailure::InvalidHost)
                dialogs_.MessageBox(this, QStringLiteral("Invalid host\n") + result.Text);
            else if (sftp || result.Failure == FtpFailure::Tls)
                dialogs_.ErrorBox(this, QStringLiteral("Connection failed\n") + result.Text);
            ShowConnectFailure();
            publishPending_ = false;
            EndCommand();
            return;
        }
        if (sftp) {
            // FTP's own events replace the connecting text; SFTP has none.
            StatePanel->setText(QStringLiteral("Connected successfuly"));
            dialogs_.InformationBox(this, QStringLiteral("Connected successfuly"));
        }
        ShowSecurity();
        Relist([this](const FtpResult& listed) {
            if (listed.Failure == FtpFailure::Stopped) {
                StatePanel->setText(QStringLiteral("Disconnected"));
            } else if (!listed.Ok) {
                if (listed.Failure == FtpFailure::ActiveModeNoConnection)
                    dialogs_.ErrorBox(this, Text(text::kActiveModeFailed));
                else if (listed.Failure == FtpFailure::ListingTooLong)
                    dialogs_.ErrorBox(this, Text(text::kListingStopped));
                else if (listed.Failure == FtpFailure::Tls)
                    dialogs_.ErrorBox(this, listed.Text);
                ShowConnectFailure();
            }
            EndCommand();
            if (listed.Ok && publishPending_)
                PublishChanges();
        });
    };
    if (connection_->IsConnected())
        Step([this] { return connection_->LogIn(); }, connected); // only relists
    else
        CurrentPublisher().LogIn(connected);
}

// An unknown certificate or host key: what it is, and whether to trust it.
bool UploadWindow::AcceptPeer(const PeerIdentity& peer) {
    const QString problems = peer.Problems.join(QStringLiteral("; "));
    if (peer.Type == PeerIdentity::Kind::Certificate)
        return dialogs_.QuestionBox(
            this,
            Text(text::kCertificateQuestion)
                .arg(peer.Host, problems, peer.Subject, peer.Issuer,
                     QLocale().toString(peer.ValidFrom, QLocale::ShortFormat),
                     QLocale().toString(peer.ValidUntil, QLocale::ShortFormat), peer.Fingerprint));
    const QString file = knownHostsFile_.isEmpty()
                             ? QDir::homePath() + QStringLiteral("/.ssh/known_hosts")
                             : knownHostsFile_;
    return dialogs_.QuestionBox(
        this, Text(text::kHostKeyQuestion).arg(peer.Host, peer.KeyType, peer.Fingerprint, file));
}

void UploadWindow::ShowRefusedPeer(const PeerIdentity& peer) {
    if (!peer.Changed())
        return; // an unknown one the user turned down
    if (peer.Type == PeerIdentity::Kind::Certificate)
        dialogs_.ErrorBox(this, Text(text::kCertificateChanged)
                                    .arg(peer.Host, peer.Remembered, peer.Fingerprint,
                                         QDir::toNativeSeparators(certificatesFile_)));
    else
        dialogs_.ErrorBox(
            this, Text(text::kHostKeyChanged).arg(peer.Host, peer.Remembered, peer.Fingerprint));
}

// Once per host, in this run and the later ones: the password and the files
// went in clear. The status bar says so at every connection.
void UploadWindow::PlainFallback(const QString& host) {
    const std::optional<FtpEndpoint> endpoint = ParseFtpEndpoint(host);
    const QString key = endpoint ? TrustStore::HostKey(*endpoint) : host.toLower();
    if (warnedInClear_.contains(key))
        return;
    warnedInClear_.insert(key);
    try {
        QStringList told =
            Q(setting::PlainHosts.Read(settings_)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (told.contains(key))
            return;
        told << key;
        while (told.size() > kMaxPlainHosts)
            told.removeFirst();
        setting::PlainHosts.Write(settings_, told.join(QLatin1Char(' ')).toStdString());
    } catch (const std::exception&) {
        // Not kept for later runs; this one still tells the host once.
    }
    dialogs_.MessageBox(this, Text(text::kPlainFallback).arg(host));
}

void UploadWindow::DisconnectFromServer() {
    if (connecting_) {
        if (connection_ == &ftp_)
            ftp_.Client().Abort(); // the connect's own step ends the command
        else
            connection_->Abort();
        return;
    }
    if (busy_ || !connection_->IsConnected())
        return;
    BeginCommand();
    Step([this] { return connection_->LogOut(); },
         [this](const FtpResult& result) {
             if (!result.Ok)
                 ReportFailure(result);
             StatePanel->setText(QStringLiteral("Disconnected"));
             ShowSecurity();
             EndCommand();
         });
}

void UploadWindow::Relist(Then then) {
    RemoteList->clear();
    auto* parent = new QTreeWidgetItem(RemoteList, QStringList{QStringLiteral("..")});
    parent->setIcon(0, fileIcon_);
    parent->setData(0, kFolderRole, false);
    Step([this] { return connection_->List(); }, std::move(then));
}

void UploadWindow::AddItem(const RemoteItem& entry) {
    if (!busy_)
        return; // only a listing the window asked for
    auto* item = new QTreeWidgetItem(RemoteList, QStringList{entry.Name});
    item->setIcon(0, entry.IsFolder ? folderIcon_ : fileIcon_);
    item->setData(0, kFolderRole, entry.IsFolder);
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
    StepThenRelist([this, name] { return connection_->ChangeDir(name); });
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
    const auto answer = make ? dialogs_.InputBox(this, Text(text::kMakeFolderButton),
                                                 Text(text::kMakeFolderPrompt), QString())
                             : dialogs_.InputBox(this, Text(text::kChangeFolderButton),
                                                 Text(text::kChangeFolderPrompt), QString());
    if (!answer || answer->isEmpty())
        return;
    const QString name = *answer; // sent exactly as typed
    BeginCommand();
    StepThenRelist([this, make, name] {
        return make ? connection_->MakeDir(name) : connection_->ChangeDir(name);
    });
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
    QStringList paths;
    const int count = FileListView->count();
    for (int i = 0; i < count; ++i) {
        // The folder shown now, even if a box closing meanwhile moves the list.
        if (FileListView->item(i)->isSelected())
            paths << QDir(localFolder_).filePath(FileListView->item(i)->text());
    }
    if (paths.isEmpty()) {
        dialogs_.ErrorBox(this, Text(text::kNoFilesSelected));
        return;
    }
    CheckPanel->Cancel(); // what it fetches is about to change
    BeginCommand();
    ClearRunPanels();
    // The same plan as the command line's: the files into the current remote
    // folder, an index page's thumbnails into a thumbs folder beside them.
    PublishPlan plan = PlanUpload(paths);
    QStringList notSent;
    for (const PlanNote& note : plan.LeftOut + plan.Blocking)
        if (!note.Shown.startsWith(QLatin1String(".ardok-")) &&
            !note.Shown.contains(QLatin1String("/.ardok-")))
            notSent << note.Shown + QStringLiteral(": ") + note.Why;
    if (!notSent.isEmpty())
        dialogs_.ErrorBox(this, Text(text::kFilesNotSent) + QLatin1Char('\n') +
                                    notSent.join(QLatin1Char('\n')));
    // Originals a gallery links that tell anyone where they were taken: the
    // user decides before anything is sent.
    if (!plan.Located.isEmpty()) {
        QList<PublishStep> located;
        for (const int step : plan.Located)
            located << plan.Steps[step];
        if (!SendLocated(located))
            plan.KeepBack(plan.Located, HoldsLocationReason());
    }
    const QStringList stayingBehind = StayingBehindLines(plan);
    for (const PlanNote& note : plan.Refused) {
        (void)note; // gone since it was listed: it fails as any file that cannot be read
        StatePanel->setText(QStringLiteral("Prenos ni uspel"));
    }
    CurrentPublisher().Run(
        plan, [this, stayingBehind](const PublishSummary&) { EndUpload(stayingBehind); });
}

// After the listing, whose own events tell the panels their state; a listing
// that failed keeps its word there.
void UploadWindow::EndUpload(const QStringList& stayingBehind) {
    Relist([this, stayingBehind](const FtpResult& listed) {
        if (listed.Ok && !stayingBehind.isEmpty())
            StatePanel->ShowWithTip(stayingBehind.join(QStringLiteral("; ")),
                                    stayingBehind.join(QLatin1Char('\n')));
        if (!listed.Ok)
            ReportFailure(listed);
        EndCommand();
        CheckPanel->CheckAfterPublish();
    });
}

void UploadWindow::PublishWhenConnected() {
    publishPending_ = true;
    if (isVisible())
        StartPendingPublish();
}

// Once the local side shows the folder to publish: now when connected, else
// after the next connect.
void UploadWindow::StartPendingPublish() {
    if (!publishPending_ || busy_)
        return;
    if (connection_->IsConnected())
        QTimer::singleShot(0, this, [this] {
            if (publishPending_)
                PublishChanges();
        });
    else
        StatePanel->setText(Text(text::kPublishNeedsConnection));
}

void UploadWindow::PublishChanges() {
    publishPending_ = false;
    if (busy_)
        return;
    if (!connection_->IsConnected()) {
        StatePanel->setText(Text(text::kPublishNeedsConnection));
        dialogs_.ErrorBox(this, Text(text::kPublishNeedsConnection));
        return;
    }
    if (localFolder_.isEmpty() ||
        QFileInfo(QFileInfo(localFolder_).absoluteFilePath()).fileName().isEmpty()) {
        dialogs_.ErrorBox(this, Text(text::kNoGalleryFolder));
        return;
    }
    CheckPanel->Cancel(); // what it fetches is about to change
    BeginCommand();
    ClearRunPanels();
    publishing_ = true;
    lastProgress_.clear();
    PublishRequest request;
    request.LocalFolder = localFolder_;
    request.RemoteFolder = QString(); // into the remote folder shown
    request.Connections = ConnectionsBox->value();
    request.OrphanRule = PublishRequest::Orphans::Ask;
    request.OpenConnection = [this] { return OpenLikeCurrent(); };
    CurrentPublisher().Publish(request,
                               [this](const PublishSummary& summary) { EndPublish(summary); });
}

// Another session like the open one, for a publish on several connections.
std::unique_ptr<Connection> UploadWindow::OpenLikeCurrent() {
    std::unique_ptr<Connection> session;
    if (connection_ == &ftp_) {
        session = std::make_unique<FtpConnection>();
    } else {
        auto sftp = std::make_unique<SftpConnection>();
        sftp->SetSecretQuestion([this](Connection::Secret secret, const QString& about) {
            const int prompt = secret == Connection::Secret::KeyPassphrase ? text::kPassphrasePrompt
                                                                           : text::kPasswordPrompt;
            return dialogs_.SecretInputBox(this, Text(text::kSecretCaption),
                                           Text(prompt).arg(about));
        });
        session = std::move(sftp);
    }
    session->SetOptions(connection_->Options());
    return session;
}

void UploadWindow::EndPublish(const PublishSummary& summary) {
    publishing_ = false;
    lastPublish_ = summary;
    QStringList said = {
        Text(text::kPublishDone).arg(summary.Sent).arg(summary.UpToDate).arg(summary.Removed)};
    if (!summary.AllInPlace())
        said = QStringList{Text(text::kPublishNotDone).arg(summary.Failed)};
    else if (summary.OrphansLeft > 0)
        said << Text(text::kOrphansKept).arg(summary.OrphansLeft);
    said << StayingBehindLines(CurrentPublisher().LastPlan());
    // After the listing, whose own events tell the panels their state.
    const QString progress = lastProgress_;
    Relist([this, said, progress](const FtpResult& listed) {
        StatePanel->ShowWithTip(said.join(QStringLiteral("; ")), said.join(QLatin1Char('\n')));
        ProgressPanel->setText(progress);
        if (!listed.Ok)
            ReportFailure(listed);
        EndCommand();
        CheckPanel->CheckAfterPublish();
    });
}

void UploadWindow::ClearRunPanels() {
    StatePanel->clear();
    ProgressPanel->clear();
}

QStringList UploadWindow::StayingBehindLines(const PublishPlan& plan) const {
    const StayingBehind behind = OriginalsStayingBehind(plan);
    QStringList lines;
    // Both at once: a name that holds "%2" stays as it is.
    const auto line = [&](int number, const QStringList& names) {
        if (!names.isEmpty())
            lines << Text(number).arg(QString::number(names.size()), NamesText(names));
    };
    line(text::kOriginalsShownAsWebCopies, behind.WebCopyOnly);
    line(text::kOriginalsWithLocationLeftOut, behind.HoldsLocation);
    return lines;
}

void UploadWindow::Surveying(const QString& shown) {
    StatePanel->setText(Text(text::kPublishSurveying).arg(shown));
}

void UploadWindow::Progress(const PublishProgress& progress) {
    if (!publishing_)
        return; // an upload's panel shows the file's bytes
    const QLocale locale;
    QString said = Text(text::kPublishProgress)
                       .arg(progress.FilesDone)
                       .arg(progress.FilesTotal)
                       .arg(locale.formattedDataSize(progress.BytesDone),
                            locale.formattedDataSize(progress.BytesTotal));
    if (progress.SecondsLeft >= 0)
        said += QStringLiteral(", ") +
                Text(text::kPublishTimeLeft)
                    .arg(QStringLiteral("%1:%2")
                             .arg(progress.SecondsLeft / 60)
                             .arg(progress.SecondsLeft % 60, 2, 10, QLatin1Char('0')));
    lastProgress_ = said;
    ProgressPanel->setText(said);
}

void UploadWindow::Reconnecting(const ReconnectAttempt& attempt) {
    StatePanel->setText(Text(text::kReconnecting)
                            .arg(attempt.Reason)
                            .arg(attempt.WaitSeconds)
                            .arg(attempt.Try)
                            .arg(attempt.Tries));
}

void UploadWindow::Reconnected() {
    StatePanel->setText(Text(text::kReconnected));
}

// Asked once, after every file arrived.
bool UploadWindow::ConfirmRemoval(const QList<PublishStep>& orphans) {
    QStringList names;
    for (const PublishStep& step : orphans)
        names << step.Shown;
    return dialogs_.QuestionBox(this, Text(text::kConfirmOrphans) + QLatin1Char('\n') +
                                          names.join(QLatin1Char('\n')));
}

// An upload and a publish alike ask before such originals leave; the careful
// answer is the box's default.
bool UploadWindow::SendLocated(const QList<PublishStep>& located) {
    QStringList names;
    for (const PublishStep& step : located)
        names << step.Shown;
    return dialogs_.ChoiceBox(
        this, Text(text::kLocationInOriginals) + QLatin1Char('\n') + names.join(QLatin1Char('\n')),
        Text(text::kSendAnyway), Text(text::kLeaveOriginalsOut));
}

void UploadWindow::SendStarted(const PublishStep& step) {
    StatePanel->setText(QStringLiteral("Uploading ") + step.Name);
}

void UploadWindow::SendDone(const PublishStep& step, const FtpResult& sent) {
    (void)step;
    if (sent.Ok) {
        if (connection_ != &ftp_) // FTP says it through the client's own event
            StatePanel->setText(QStringLiteral("Upload success"));
        return;
    }
    StatePanel->setText(QStringLiteral("Prenos ni uspel"));
    if (sent.Failure == FtpFailure::UnsafeName)
        dialogs_.ErrorBox(this, Text(text::kUnsafeName));
    else if (sent.Failure == FtpFailure::ActiveModeNoConnection)
        dialogs_.ErrorBox(this, Text(text::kActiveModeFailed));
    else if (sent.Failure == FtpFailure::Tls)
        dialogs_.ErrorBox(this, sent.Text);
}

void UploadWindow::NotSent(const PublishStep&) {
    StatePanel->setText(QStringLiteral("Prenos ni uspel"));
}

// A folder of the plan (thumbs) could not be entered; not connected at all,
// the listing after the upload says so.
void UploadWindow::FolderFailed(const PublishStep&, const FtpResult& result) {
    if (!connection_->IsConnected())
        return;
    if (publishing_ && connection_ == &ftp_) // the client's own word, held back meanwhile
        if (const FtpCommandTexts* texts = TextsOfCommandKind(FtpCommandKind::ChangeDir))
            StatePanel->setText(QString::fromLatin1(texts->Failure));
    ReportFailure(result);
}

} // namespace ardok
