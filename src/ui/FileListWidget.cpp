#include "FileListWidget.h"

#include "FileList.h"

#include <QEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ardok {

bool FileListWidget::event(QEvent* e) {
    // Ctrl+A selects every row here, as in any list; the window's shortcut of
    // the same keys (About) stays for everywhere else.
    if (e->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::SelectAll)) {
        e->accept();
        return true;
    }
    return QListWidget::event(e);
}

void FileListWidget::mousePressEvent(QMouseEvent* e) {
    // A right click on a selected row opens the popup for the selection as it is.
    if (OnSelectedRow(e))
        return;
    Bracket([&] { QListWidget::mousePressEvent(e); });
}

void FileListWidget::mouseMoveEvent(QMouseEvent* e) {
    Bracket([&] { QListWidget::mouseMoveEvent(e); });
}

void FileListWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (OnSelectedRow(e))
        return;
    Bracket([&] { QListWidget::mouseReleaseEvent(e); });
}

void FileListWidget::keyPressEvent(QKeyEvent* e) {
    Bracket([&] { QListWidget::keyPressEvent(e); });
}

void FileListWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Bracket([&] { QListWidget::mouseDoubleClickEvent(e); });
    if (DoubleClicked)
        DoubleClicked();
}

bool FileListWidget::OnSelectedRow(QMouseEvent* e) const {
    if (e->button() != Qt::RightButton)
        return false;
    const QModelIndex index = indexAt(e->position().toPoint());
    return index.isValid() && selectionModel()->isSelected(index);
}

void FileListWidget::ShowRows(const FileList& list) {
    const std::vector<FileRow>& rows = list.Rows();
    const int count = static_cast<int>(rows.size());
    setUpdatesEnabled(false);
    if (this->count() != count) {
        clear();
        QStringList texts;
        texts.reserve(count);
        for (const FileRow& row : rows)
            texts << row.Text;
        addItems(texts);
    } else {
        for (int i = 0; i < count; ++i)
            if (item(i)->text() != rows[i].Text)
                item(i)->setText(rows[i].Text);
    }
    QAbstractItemModel* rowModel = model();
    QItemSelection selection;
    for (int i = 0; i < count;) {
        if (!rows[i].Selected) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < count && rows[last + 1].Selected)
            ++last;
        selection.select(rowModel->index(i, 0), rowModel->index(last, 0));
        i = last + 1;
    }
    QItemSelectionModel* marks = selectionModel();
    marks->select(selection, QItemSelectionModel::ClearAndSelect);
    const int focused = list.Focused();
    marks->setCurrentIndex(focused >= 0 ? rowModel->index(focused, 0) : QModelIndex(),
                           QItemSelectionModel::NoUpdate);
    if (focused >= 0)
        scrollToItem(item(focused));
    setUpdatesEnabled(true);
}

} // namespace ardok
