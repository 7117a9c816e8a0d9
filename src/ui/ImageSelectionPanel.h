#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QToolButton;
class QTreeView;

namespace ardok {

class FileList;
class FolderEntries;
class LanguageTexts;
class UserDialogs;

// The upper half of the main window: volume box, folder list, filter box, file
// list with move up / move down / invert and its popup menu. The folder it
// shows is the current folder of the program; the process's current directory
// follows it.
class ImageSelectionPanel : public QWidget {
    Q_OBJECT
public:
    ImageSelectionPanel(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~ImageSelectionPanel() override;

    // Moves the folder list to folder and re-reads the file list; false (and
    // nothing changed) when the folder cannot be entered.
    bool SetFolder(const QString& folder);
    // Full path, no trailing separator except for the root "/".
    QString Folder() const;

    // The rows in order with their selection marks.
    FileList& Rows();
    const FileList& Rows() const;
    int SelectedCount() const;
    // Full path of the focused row when it is selected, else empty.
    QString FocusedSelectedPath() const;

    // The popup items' captions and the panel's messages in the language of texts.
    void ApplyLanguageTexts(const LanguageTexts& texts);

    // What the buttons and the popup items do.
    void MoveUp();
    void MoveDown();
    void InvertSelection();
    void OpenDirlist();
    void RefreshList();
    void ReadFolder();
    // Shows in FileListView what was changed through Rows() (rows, marks, focused row).
    void ShowRows();

    // Where the file list reads folders and the volume box its volumes from
    // (tests give a slow one).
    void SetFolderEntries(std::shared_ptr<FolderEntries> entries);
    // Asks for the mounted volumes again, as the volume box does when it opens.
    void RefreshVolumes();
    // A folder's names are still being read; the list fills when they arrive.
    bool ListingPending() const;
    // No listing is waited for, and none asked for still runs or is on its way.
    bool ListingsAtRest() const;
    // Off while Create writes its pages: the folder list shows folders only, and
    // hearing of thousands of new files would keep the window busy long after.
    void SetFolderTreeWatching(bool watching);
    // When the current folder no longer exists (deleted or moved while shown),
    // goes to its nearest parent that does and lists it.
    void LeaveFolderIfGone();
    // With modern on (web copies are), the filter's first entry also takes
    // PNG, WebP and HEIF pictures; the list is read again when that entry is
    // the one chosen and its mask changed.
    void SetModernFormats(bool modern);
    // Goes to a folder typed into the path field: absolute, relative to the
    // current folder, or under "~"; one that does not exist is said so, and
    // nothing changes.
    void GoToTypedFolder(const QString& typed);

    // Controls; public for the tests.
    QComboBox* VolumeBox;
    QLineEdit* FolderPathEdit;
    QTreeView* FolderTree;
    QComboBox* FilterBox;
    QListWidget* FileListView;
    QToolButton* MoveUpButton;
    QToolButton* MoveDownButton;
    QToolButton* InvertSelectionButton;
    QMenu* FileListMenu;
    QAction* OpenDirlistAction;
    QAction* RefreshAction;

signals:
    // The user changed the selection (mouse or keyboard); the marks are updated.
    void SelectionChangedByUser();
    void RowDoubleClicked();
    void FolderChanged(const QString& folder);
    // The names of a folder that was slow to answer have arrived in the list.
    void FolderListed();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ardok
