#include "MainWindowReporter.h"

#include "MainMenus.h"
#include "MainWindow.h"
#include "PageStylePanel.h"
#include "TextNumbers.h"
#include "UserDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>

namespace ardok {

namespace {

constexpr qint64 kDrawEveryMs = 50;

} // namespace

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
    // The run holds the event loop: let the window paint (uncovered parts too)
    // and the window system know it is alive, but take no input, so the
    // selection and the settings cannot change during the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
    window_.LastGalleryPath = indexPath;
    window_.Menus->ViewLastGalleryAction->setEnabled(true);
}

void MainWindowReporter::ShowThumbnailFailures(const std::vector<ThumbnailFailure>&,
                                               const std::string& message) {
    window_.Dialogs().ErrorBox(&window_, QString::fromStdString(message));
}

void MainWindowReporter::ShowFinished() {
    window_.ShowFinishedDialog();
}

} // namespace ardok
