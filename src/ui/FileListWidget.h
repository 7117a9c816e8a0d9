#pragma once

#include <QListWidget>

#include <functional>

class QEvent;
class QKeyEvent;
class QMouseEvent;

namespace ardok {

class FileList;

// The picture selection's file list. It brackets every mouse and key event,
// so that the panel tells the selection changes the user made from those made
// by its own code.
class FileListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> InputBegins;
    std::function<void()> InputEnds;
    std::function<void()> DoubleClicked;

    // Shows the rows of list: their texts, selection marks and focused row,
    // scrolled into view; items whose text stays are kept.
    void ShowRows(const FileList& list);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool OnSelectedRow(QMouseEvent* e) const;
    template <typename F> void Bracket(F&& f) {
        if (InputBegins)
            InputBegins();
        f();
        if (InputEnds)
            InputEnds();
    }
};

} // namespace ardok
