#include "DesktopApplication.h"

#include "ApplicationHelpFile.h"
#include "MainWindow.h"
#include "OptionsDialog.h"
#include "PackagedProgram.h"
#include "PreviewWindow.h"
#include "SetupProgressWindow.h"
#include "SetupWindow.h"

#include <QApplication>

namespace ardok {

DesktopApplication::DesktopApplication(UserDialogs& dialogs, Shell& shell, SettingsAccess& settings,
                                       const QString& programFolder) {
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';

    // No application display name: Qt would append it to every window's caption,
    // and the captions are the windows' own. The boxes carry the title themselves.
    SetApplicationHelpFile(HelpFilePath(folder, "qz_eng.hlp"));

    main_ = std::make_unique<MainWindow>(dialogs, shell, settings, folder);
    // The upload window is created here, before the preview window, once it is
    // part of the program.
    preview_ = std::make_unique<PreviewWindow>(main_->PreviewFactor);
    main_->AttachPreviewWindow(preview_.get());
    setupProgress_ = std::make_unique<SetupProgressWindow>();
    setup_ = std::make_unique<SetupWindow>(dialogs, *setupProgress_,
                                           QCoreApplication::applicationFilePath());
    main_->AttachSetupWindow(setup_.get(),
                             [setup = setup_.get()](const std::string& name, int language) {
                                 setup->InstallProgram(name, language);
                             });
    main_->InstalledByPackage = IsPackagedProgram(
        QCoreApplication::applicationFilePath().toStdString(), PackageInstallPrefix());
    options_ =
        std::make_unique<OptionsDialog>(main_->Style, main_->BackgroundColorDialog, main_.get());
    main_->AttachOptionsDialog(options_.get());
    // The finished dialog is created here, last.
}

DesktopApplication::~DesktopApplication() {
    if (main_) {
        main_->AttachOptionsDialog(nullptr);
        main_->AttachPreviewWindow(nullptr);
        main_->AttachSetupWindow(nullptr, {});
    }
}

QString ProgramFolderPath() {
    return QCoreApplication::applicationDirPath() + '/';
}

} // namespace ardok
