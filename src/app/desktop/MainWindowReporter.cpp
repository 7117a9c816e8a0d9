#include "MainWindowReporter.h"

#include "MainMenus.h"
#include "MainWindow.h"
#include "PageStylePanel.h"
#include "UserDialogs.h"

#include <QAction>
#include <QProgressBar>

namespace ardok {

void MainWindowReporter::ShowError(const std::string& text) {
    window_.Dialogs().ErrorBox(&window_, QString::fromStdString(text));
}

// The box names the page and the system's reason after the text.
void MainWindowReporter::ShowWriteError(const std::string& text, const std::string& fileName,
                                        const std::string& reason) {
    ShowError(text + " " + fileName + ": " + reason);
}

void MainWindowReporter::ShowFailure(const std::string& text) {
    window_.ShowGeneralError(text);
}

void MainWindowReporter::ProgressStart(int maximum) {
    window_.PageStyle->CreateProgress->setRange(0, maximum);
    window_.PageStyle->CreateProgress->setValue(0);
    window_.PageStyle->CreateProgress->show();
}

void MainWindowReporter::ProgressAdvance() {
    QProgressBar* bar = window_.PageStyle->CreateProgress;
    bar->setValue(bar->value() + 1);
    // The run holds the event loop; draw the step now.
    bar->repaint();
}

void MainWindowReporter::ProgressHide() {
    window_.PageStyle->CreateProgress->hide();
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
