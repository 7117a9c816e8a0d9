#include "MainWindowReporter.h"

#include "MainWindow.h"
#include "UserDialogs.h"

#include <QAction>
#include <QProgressBar>

namespace ardok {

void MainWindowReporter::ShowError(const std::string& text) {
    window_.Dialogs().ErrorBox(&window_, QString::fromStdString(text));
}

void MainWindowReporter::ShowFailure(const std::string& text) {
    window_.ShowGeneralError(text);
}

void MainWindowReporter::ProgressStart(int maximum) {
    window_.ProgressBar1->setRange(0, maximum);
    window_.ProgressBar1->setValue(0);
    window_.ProgressBar1->show();
}

void MainWindowReporter::ProgressAdvance() {
    QProgressBar* bar = window_.ProgressBar1;
    bar->setValue(bar->value() + 1);
    // The run holds the event loop; draw the step now.
    bar->repaint();
}

void MainWindowReporter::ProgressHide() {
    window_.ProgressBar1->hide();
}

void MainWindowReporter::GalleryWritten(const std::string& indexPath) {
    window_.LastGalleryPath = indexPath;
    window_.M13->setEnabled(true);
}

void MainWindowReporter::ShowFinished() {
    window_.ShowFinishedDialog();
}

} // namespace ardok
