#include "DesktopApplication.h"

#include "ApplicationHelpFile.h"
#include "MainWindow.h"
#include "OptionsDialog.h"

#include <QApplication>

namespace ardok {

DesktopApplication::DesktopApplication(UserDialogs& dialogs, Shell& shell, SettingsAccess& settings,
                                       const QString& programFolder) {
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';

    QApplication::setApplicationDisplayName("Ardok Folimar");
    SetApplicationHelpFile(folder + "qz_eng.hlp");

    main_ = std::make_unique<MainWindow>(dialogs, shell, settings, folder);
    // Upload window, preview window, setup progress window and setup window are
    // created here, in this order, once they are part of the program.
    options_ =
        std::make_unique<OptionsDialog>(main_->Style, main_->BackgroundColorDialog, main_.get());
    main_->AttachOptionsDialog(options_.get());
    // The finished dialog is created here, last.
}

DesktopApplication::~DesktopApplication() {
    if (main_)
        main_->AttachOptionsDialog(nullptr);
}

QString ProgramFolderPath() {
    return QCoreApplication::applicationDirPath() + '/';
}

} // namespace ardok
