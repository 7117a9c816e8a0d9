#pragma once

#include "FtpClient.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ardok {

class HelpViewer;
class LanguageTexts;
class SettingsAccess;
class UserDialogs;

// The upload window: the local folder and its files on the left, the connection
// fields and commands and the current remote folder on the right, the state and
// the progress in the status bar. All network work goes through an FtpClient,
// which runs asynchronously; while one command runs, the commands are disabled
// and their handlers return at once, so a second command never starts.
class UploadWindow : public QDialog {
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
    void SetLanguageTexts(const LanguageTexts* texts) { texts_ = texts; }

    // The commands.
    void ConnectToServer();
    void DisconnectFromServer();
    void UploadSelected();
    void CreateRemoteFolder();
    void ChangeRemoteFolder();
    void OpenRemoteEntry();
    bool IsBusy() const { return busy_; }

    // Points the local side at folder; false when it cannot be read.
    bool SetLocalFolder(const QString& folder);
    QString LocalFolder() const { return localFolder_; }
    void SaveSettings();

    FtpClient& Client() { return client_; }

    // Controls; public for the tests.
    QComboBox* VolumeBox;
    QListWidget* FolderList;
    QComboBox* FilterBox;
    QListWidget* FileListView;
    QLabel* HostLabel;
    QLineEdit* HostEdit;
    QLabel* UserLabel;
    QLineEdit* UserEdit;
    QLabel* PasswordLabel;
    QLineEdit* PasswordEdit;
    QCheckBox* PassiveCheck;
    QPushButton* ConnectButton;
    QPushButton* ChangeFolderButton;
    QPushButton* CreateFolderButton;
    QPushButton* DisconnectButton;
    QPushButton* UploadButton;
    QTreeWidget* RemoteList;
    QStatusBar* StatusBar;
    QLabel* StatePanel;
    QLabel* ProgressPanel;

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
    void AddListingLine(const QString& line);
    void ReportFailure(const FtpResult& result);
    void ShowConnectFailure();
    void UploadNext(QStringList paths, int index, QStringList thumbnails);
    void UploadThumbnails(QStringList paths, int index);
    void EndUpload();
    void RunFolderCommand(bool make);
    QString Text(int number) const;

    void ReadSettings();
    void ReadLocalFolder();
    void ReadFiles();
    void WireClient();

    UserDialogs& dialogs_;
    SettingsAccess& settings_;
    std::function<QString()> currentFolder_;
    QString helpFile_;
    HelpViewer* help_;
    const LanguageTexts* texts_ = nullptr;
    FtpClient client_;
    Then then_;
    bool busy_ = false;
    bool connecting_ = false; // the connect command runs (Disconnect stops it)
    QString localFolder_;
    QString listedFolder_; // the folder the file list shows now
    QIcon fileIcon_;
    QIcon folderIcon_;
};

} // namespace ardok
