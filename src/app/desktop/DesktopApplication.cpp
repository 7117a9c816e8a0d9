#include "DesktopApplication.h"

#include "ApplicationHelpFile.h"
#include "FinishedDialog.h"
#include "GalleryCheckPanel.h"
#include "ImageSelectionPanel.h"
#include "MainWindow.h"
#include "OptionsDialog.h"
#include "PackagedProgram.h"
#include "PreviewWindow.h"
#include "SetupProgressWindow.h"
#include "SetupWindow.h"
#include "UploadWindow.h"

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
    MainWindow* main = main_.get();
    // The upload window reads its own settings now and keeps the main window's
    // help file of this moment.
    upload_ = std::make_unique<UploadWindow>(
        dialogs, settings, [main] { return main->ImageSelection->Folder(); }, main->HelpFile, main);
    main_->AttachUploadWindow(upload_.get());
    upload_->CheckPanel->SetLastGallery(
        [main] { return QString::fromStdString(main->LastGalleryPath); });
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
    finished_ = std::make_unique<FinishedDialog>(
        shell, [main] { return QString::fromStdString(main->LastGalleryPath); },
        [main] { main->ShowUploadWindow(); }, main);
    finished_->SetPublish([main, upload = upload_.get()] {
        upload->PublishWhenConnected();
        main->ShowUploadWindow();
    });
    main_->AttachFinishedDialog(finished_.get());
}

DesktopApplication::~DesktopApplication() {
    if (main_) {
        main_->AttachFinishedDialog(nullptr);
        main_->AttachOptionsDialog(nullptr);
        main_->AttachPreviewWindow(nullptr);
        main_->AttachSetupWindow(nullptr, {});
        main_->AttachUploadWindow(nullptr);
    }
}

QString ProgramFolderPath() {
    return QCoreApplication::applicationDirPath() + '/';
}

} // namespace ardok
