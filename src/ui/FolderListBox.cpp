#include "FolderListBox.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ardok {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kStepWidth = 12;

// Each row, icon and all, a step further in than the one above it.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + kStepWidth * index.data(kDepthRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += kStepWidth * index.data(kDepthRole).toInt();
        return size;
    }
};

} // namespace

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentingDelegate(this));
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetFolder(item->data(kPathRole).toString()); });
}

bool FolderListBox::SetFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == folder_) {
        Fill(); // the same folder read afresh, as a new folder may have appeared
        return true;
    }
    folder_ = clean;
    Fill();
    emit FolderChanged(folder_);
    return true;
}

QString FolderListBox::Folder() const {
    return folder_;
}

int FolderListBox::RowOf(const QString& path) const {
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(kPathRole).toString() == path)
            return row;
    return -1;
}

void FolderListBox::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QStringList branch;
    for (QDir up(folder_);;) {
        branch.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : branch) {
        // A root as the system writes it: "/", or "C:\" on Windows.
        const QString name =
            QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        auto* row = new QListWidgetItem(open, name, this);
        row->setData(kPathRole, path);
        row->setData(kDepthRole, depth);
        ++depth;
    }
    setCurrentRow(count() - 1);

    QStringList children =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(children.begin(), children.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    const QString parent = folder_.endsWith(u'/') ? folder_ : folder_ + u'/';
    for (const QString& child : children) {
        auto* row = new QListWidgetItem(closed, child, this);
        row->setData(kPathRole, parent + child);
        row->setData(kDepthRole, depth);
    }
    scrollToItem(currentItem());
}

} // namespace ardok
