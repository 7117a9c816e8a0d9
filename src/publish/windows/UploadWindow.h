#pragma once

#include "ElidedLabel.h"
#include "FtpConnection.h"
#include "PublishReporter.h"
#include "Publisher.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <QSet>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ardok {

class FolderEntries;
class FolderListBox;
class GalleryCheckPanel;
class HelpViewer;
class PictureListing;
class SftpConnection;
class VolumeQuery;
class LanguageTexts;
class SettingsAccess;
class UserDialogs;

// The upload window: the local folder and its files on the left, the connection
// fields and commands and the current remote folder on the right, the state and
// the progress and whether the session is encrypted in the status bar. All
// network work goes through a Connection (FTP, FTP over TLS or SFTP, as the
// protocol box says) and the Publisher, which run asynchronously; while one
// command runs, the commands are disabled and their handlers return at once, so
// a second command never starts.
class UploadWindow : public QDialog, private PublishReporter {
    Q_OBJECT
public:
    // currentFolder: the main window's current folder, which the local side
    // follows at each activation. helpFile: the main window's help file now.
    UploadWindow(UserDialogs& dialogs, SettingsAccess& settings,
                 std::function<QString()> currentFolder, const QString& helpFile,
                 QWidget* parent = nullptr);
    ~UploadWindow() override;

    // Texts 601-607 and the passive-mode caption.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    void SetLanguageTexts(const LanguageTexts* texts);

    // The commands.
    void ConnectToServer();
    void DisconnectFromServer();
    void UploadSelected();
    void CreateRemoteFolder();
    void ChangeRemoteFolder();
    void OpenRemoteEntry();
    // Sends what changed in the local folder into the current remote folder,
    // on as many connections as the box says; orphans go after one question.
    void PublishChanges();
    // Publishes now when connected, else as soon as the next connect succeeds
    // (the finished dialog's way).
    void PublishWhenConnected();
    bool IsBusy() const { return busy_; }
    // How the last publish went (for the tests).
    const PublishSummary& LastPublish() const { return lastPublish_; }

    // Points the local side at folder; false when it cannot be read.
    bool SetLocalFolder(const QString& folder);
    QString LocalFolder() const { return localFolder_; }
    // With modern on (the gallery has web copies), the filter's first entry
    // also takes PNG, WebP and HEIF pictures, the originals its pages may link;
    // the list is read again when that entry is chosen and its mask changed.
    void SetModernFormats(bool modern);
    // Where the file list reads folders and the volume box its volumes from
    // (tests give a slow one).
    void SetFolderEntries(std::shared_ptr<FolderEntries> entries);
    // The local folder's names are still being read; the file list fills when
    // they arrive.
    bool LocalListingPending() const;
    // No reading of the local folder is waited for, and none still runs or is on
    // its way.
    bool LocalListingsAtRest() const;
    void SaveSettings();

    FtpClient& Client() { return ftp_.Client(); }
    Connection& CurrentConnection() { return *connection_; }
    // Where accepted certificates and host keys are remembered (the tests' own).
    void SetTrustFiles(const QString& certificates, const QString& knownHosts) {
        certificatesFile_ = certificates;
        knownHostsFile_ = knownHosts;
    }

    // Controls; public for the tests.
    QComboBox* VolumeBox;
    FolderListBox* FolderList;
    QComboBox* FilterBox;
    QListWidget* FileListView;
    QLabel* HostLabel;
    QLineEdit* HostEdit;
    QLabel* UserLabel;
    QLineEdit* UserEdit;
    QLabel* PasswordLabel;
    QLineEdit* PasswordEdit;
    QCheckBox* PassiveCheck;
    QLabel* ProtocolLabel;
    QComboBox* ProtocolBox; // index = the stored value "protocol"
    QPushButton* ConnectButton;
    QPushButton* ChangeFolderButton;
    QPushButton* CreateFolderButton;
    QPushButton* DisconnectButton;
    QPushButton* UploadButton;
    QPushButton* PublishButton;
    QLabel* ConnectionsLabel;
    QSpinBox* ConnectionsBox; // the stored value "connections"
    QTreeWidget* RemoteList;
    QStatusBar* StatusBar;
    ElidedLabel* StatePanel; // a long text ends in "…"; its tooltip shows it whole
    QLabel* ProgressPanel;
    ElidedLabel* SecurityPanel;    // encrypted or not, whenever connected
    GalleryCheckPanel* CheckPanel; // the published gallery as visitors get it

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    using Then = std::function<void(const FtpResult&)>;
    void Step(const std::function<bool()>& start, Then then);
    void OnFinished(const FtpResult& result);
    void BeginCommand();
    void EndCommand();
    void Relist(Then then);
    void StepThenRelist(const std::function<bool()>& start);
    void AddItem(const RemoteItem& item);
    void ReportFailure(const FtpResult& result);
    void ShowConnectFailure();
    void EndUpload(const QStringList& stayingBehind);
    void ShowSecurity();
    ConnectionOptions OptionsFromFields() const;
    Publisher& CurrentPublisher();
    void WireConnection(Connection& connection);

    // What the Publisher tells and asks.
    bool AcceptPeer(const PeerIdentity& peer) override;
    void PlainFallback(const QString& host) override;
    void FolderFailed(const PublishStep& step, const FtpResult& result) override;
    void SendStarted(const PublishStep& step) override;
    void SendDone(const PublishStep& step, const FtpResult& result) override;
    void NotSent(const PublishStep& step) override;
    void Progress(const PublishProgress& progress) override;
    void Reconnecting(const ReconnectAttempt& attempt) override;
    void Reconnected() override;
    void Surveying(const QString& shown) override;
    bool ConfirmRemoval(const QList<PublishStep>& orphans) override;
    bool SendLocated(const QList<PublishStep>& located) override;
    std::unique_ptr<Connection> OpenLikeCurrent();
    void StartPendingPublish();
    void EndPublish(const PublishSummary& summary);
    // A new run's panels start empty: nothing of the last run's stays.
    void ClearRunPanels();
    // One line for each reason originals of plan stayed behind.
    QStringList StayingBehindLines(const PublishPlan& plan) const;
    void ShowRefusedPeer(const PeerIdentity& peer);
    void RunFolderCommand(bool make);
    QString Text(int number) const;

    void ReadSettings();
    void ShowLocalFolder();
    void ReadFiles();
    void WireClient();

    UserDialogs& dialogs_;
    SettingsAccess& settings_;
    std::function<QString()> currentFolder_;
    QString helpFile_;
    HelpViewer* help_;
    const LanguageTexts* texts_ = nullptr;
    FtpConnection ftp_;
    std::unique_ptr<SftpConnection> sftp_; // made when SFTP is first chosen
    Connection* connection_ = &ftp_;       // the one the commands use
    std::unique_ptr<Publisher> ftpPublisher_, sftpPublisher_;
    QString certificatesFile_, knownHostsFile_;
    QSet<QString> warnedInClear_; // hosts told in this run that they offer no TLS
    Then then_;
    bool busy_ = false;
    bool connecting_ = false;     // the connect command runs (Disconnect stops it)
    bool publishPending_ = false; // publish once the connect succeeds
    bool publishing_ = false;     // the command running is a publish
    PublishSummary lastPublish_;
    QString lastProgress_; // of the publish running
    std::shared_ptr<FolderEntries> entries_;
    std::unique_ptr<VolumeQuery> volumes_;
    std::unique_ptr<PictureListing> listing_; // the file list's reading of the folder
    QString localFolder_;
    QString listedFolder_; // the folder the file list shows now
    QIcon fileIcon_;
    QIcon folderIcon_;
};

} // namespace ardok
