#pragma once

#include <QListWidget>
#include <QString>

namespace ardok {

// A folder list in the classic form: the folders from the root down to the
// current one, each a step further in, then the current folder's subfolders.
// Activating a row (double click, Enter) moves there.
class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);

    // Moves to folder and re-reads it; false (and nothing changed) when it is
    // not a readable folder. FolderChanged follows a change.
    bool SetFolder(const QString& folder);
    // Full path, no trailing separator except for the root "/".
    QString Folder() const;

    // The row that holds path, or -1.
    int RowOf(const QString& path) const;

signals:
    void FolderChanged(const QString& folder);

private:
    void Fill();
    QString folder_;
};

} // namespace ardok
