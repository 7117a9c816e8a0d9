#include "MainWindowReporter.h"

#include "MainMenus.h"
#include "MainWindow.h"
#include "PageStylePanel.h"
#include "TextNumbers.h"
#include "UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace ardok {

namespace {

constexpr qint64 kDrawEveryMs = 50;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// The widget an object belongs to: itself, or the nearest widget above it (the
// window of a shortcut, the menu of an item).
const QWidget* OwningWidget(const QObject* object) {
    for (; object != nullptr; object = object->parent())
        if (object->isWidgetType())
            return static_cast<const QWidget*>(object);
    return nullptr;
}

} // namespace

// Lets the user's input through only to a modal window shown during the run
// (its boxes, the finished dialog, what that opens). The window system's other
// events, a request to close among them, go on arriving.
class MainWindowReporter::InputBlocker : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        // Events to a window go on to its widgets, where they are judged.
        if (!IsUserInput(e->type()) || receiver->isWindowType())
            return false;
        const QWidget* modal = QApplication::activeModalWidget();
        const QWidget* widget = OwningWidget(receiver);
        return modal == nullptr || widget == nullptr ||
               (widget != modal && !modal->isAncestorOf(widget));
    }
};

MainWindowReporter::MainWindowReporter(MainWindow& window)
    : window_(window), inputBlocker_(std::make_unique<InputBlocker>()) {
    qApp->installEventFilter(inputBlocker_.get());
}

MainWindowReporter::~MainWindowReporter() = default;

void MainWindowReporter::ShowError(const std::string& text) {
    window_.Dialogs().ErrorBox(&window_, QString::fromStdString(text));
}

void MainWindowReporter::ShowWriteError(const std::string& text, const std::string& fileName,
                                        const std::string& reason) {
    // The index page has its own text (402); everything else that fails is a page.
    const bool page = text != window_.Texts[text::kIndexWriteError];
    if (page)
        ++pagesFailed_;
    const std::pair<std::string, std::string> kind{text, reason};
    if (std::find(shownReasons_.begin(), shownReasons_.end(), kind) != shownReasons_.end()) {
        if (page)
            ++pagesFailedSilently_;
        return;
    }
    shownReasons_.push_back(kind);
    std::string message = text;
    if (!fileName.empty())
        message += " " + fileName;
    if (!reason.empty())
        message += (fileName.empty() ? " " : ": ") + reason;
    window_.Dialogs().ErrorBox(&window_, QString::fromStdString(message));
}

void MainWindowReporter::ShowFailure(const std::string& text) {
    window_.ShowGeneralError(text);
}

void MainWindowReporter::ProgressStart(int maximum) {
    maximum_ = maximum;
    position_ = 0;
    QProgressBar* bar = window_.PageStyle->CreateProgress;
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->show();
    DrawProgress();
}

void MainWindowReporter::ProgressAdvance() {
    position_ = std::min(position_ + 1, maximum_);
    if (position_ == maximum_ || !sinceDrawn_.isValid() || sinceDrawn_.elapsed() >= kDrawEveryMs)
        DrawProgress();
}

void MainWindowReporter::DrawProgress() {
    window_.PageStyle->CreateProgress->setValue(position_);
    sinceDrawn_.start();
    // The run holds the event loop: let the window paint (uncovered parts too),
    // the window system know it is alive and a request to close arrive; the
    // user's input is held off by the input blocker.
    QCoreApplication::processEvents();
}

void MainWindowReporter::ProgressHide() {
    window_.PageStyle->CreateProgress->hide();
    if (pagesFailedSilently_ > 0) {
        pagesFailedSilently_ = 0;
        window_.Dialogs().ErrorBox(&window_,
                                   QString::fromStdString(window_.Texts[text::kPagesNotWritten] +
                                                          std::to_string(pagesFailed_)));
    }
}

void MainWindowReporter::GalleryWritten(const std::string& indexPath) {
    // In Qt's form, as the window keeps every path.
    window_.LastGalleryPath =
        QDir::fromNativeSeparators(QString::fromStdString(indexPath)).toStdString();
    window_.Menus->ViewLastGalleryAction->setEnabled(true);
}

void MainWindowReporter::ShowThumbnailFailures(const std::vector<ThumbnailFailure>&,
                                               const std::string& message) {
    window_.Dialogs().ErrorBox(&window_, QString::fromStdString(message));
}

void MainWindowReporter::ShowWebCopyFailures(const std::vector<ThumbnailFailure>&,
                                             const std::string& message) {
    window_.Dialogs().ErrorBox(&window_, QString::fromStdString(message));
}

void MainWindowReporter::ShowFinished() {
    // A window about to close has no use for it.
    if (!window_.CloseRequestedDuringCreate())
        window_.ShowFinishedDialog();
}

bool MainWindowReporter::StopRequested() {
    return window_.CloseRequestedDuringCreate();
}

} // namespace ardok
