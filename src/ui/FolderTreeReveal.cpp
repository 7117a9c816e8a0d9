#include "FolderTreeReveal.h"

#include "FolderPaths.h"

#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QList>
#include <QModelIndex>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <utility>

namespace ardok {

FolderTreeReveal::FolderTreeReveal(QTreeView* tree, QFileSystemModel* folders)
    : QObject(tree), tree_(tree), folders_(folders), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    // A reveal queued just before the user scrolled or clicked stays undone.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (pending_)
            Reveal();
    });
    auto onBranch = [this](const QModelIndex& parent) {
        if (IsInside(folder_, folders_->filePath(parent)))
            Schedule();
    };
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (IsInside(folder_, path))
            Schedule();
    });
    connect(folders_, &QAbstractItemModel::layoutChanged, this, [this] { Schedule(); });
    connect(folders_, &QAbstractItemModel::rowsInserted, this, onBranch);
    connect(folders_, &QAbstractItemModel::rowsRemoved, this, onBranch);
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);
    connect(tree_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { pending_ = false; });
}

void FolderTreeReveal::Show(const QString& folder) {
    folder_ = folder;
    for (const QString& opened : std::as_const(opened_))
        if (!IsInside(folder_, opened) && QFileInfo(opened).isDir())
            tree_->collapse(folders_->index(opened));
    opened_.clear();
    pending_ = true;
    Reveal();
    Schedule();
}

bool FolderTreeReveal::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        Schedule();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        pending_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FolderTreeReveal::Schedule() {
    if (pending_)
        timer_->start();
}

void FolderTreeReveal::Reveal() {
    const QModelIndex current = folders_->index(folder_);
    if (!current.isValid())
        return;
    QList<QModelIndex> branch;
    for (QModelIndex up = current; up.isValid() && up != tree_->rootIndex(); up = up.parent())
        branch.prepend(up);
    for (const QModelIndex& index : std::as_const(branch)) {
        tree_->expand(index);
        const QString path = folders_->filePath(index);
        if (!opened_.contains(path))
            opened_ << path;
    }
    if (tree_->currentIndex() != current)
        tree_->setCurrentIndex(current);
    tree_->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

} // namespace ardok
