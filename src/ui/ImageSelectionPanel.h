#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QListWidget;
class QMenu;
class QAction;
class QToolButton;
class QTreeView;

namespace ardok {

class FileList;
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

    // Texts 201, 202 on the popup items; 403 is read when "dirlist.txt" fails.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    void SetLanguageTexts(const LanguageTexts* texts);

    // What the buttons and the popup items do.
    void MoveUp();
    void MoveDown();
    void InvertSelection();
    void OpenDirlist();
    void RefreshList();
    void ReadFolder();
    // Shows in FileListView what was changed through Rows() (rows, marks, focused row).
    void ShowRows();

    // Controls; public for the tests.
    QComboBox* VolumeBox;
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

private:
    struct Impl;
    Impl* d;
};

} // namespace ardok
