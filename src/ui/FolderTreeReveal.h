#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QEvent;
class QFileSystemModel;
class QTimer;
class QTreeView;

namespace ardok {

// Keeps a folder in view in a folder tree: opens the tree down to it, selects
// it and scrolls it to the middle. The model fills and sorts folders lazily, so
// rows keep moving after the folder was set, and so does the first layout of a
// tree that was still hidden; each such change reveals the folder again, once
// the model has settled, until the user works in the tree (a click, a key, the
// scroll bar).
class FolderTreeReveal : public QObject {
public:
    // tree shows folders; both must outlive this object (tree is its parent).
    FolderTreeReveal(QTreeView* tree, QFileSystemModel* folders);

    // Reveals folder now and after each change to come; the branches opened
    // for the folder before that do not lead to this one close.
    void Show(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reveal();
    void Schedule();

    QTreeView* tree_;
    QFileSystemModel* folders_;
    QString folder_;
    QTimer* timer_;
    // Cleared by the user's own moves in the tree, which stay.
    bool pending_ = false;
    // The folders Reveal opened, so a new folder closes the old branch.
    QStringList opened_;
};

} // namespace ardok
