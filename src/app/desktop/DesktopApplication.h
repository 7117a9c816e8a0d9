#pragma once

#include <QString>

#include <memory>

namespace ardok {

class MainWindow;
class OptionsDialog;
class UploadWindow;
class FinishedDialog;
class PreviewWindow;
class SetupProgressWindow;
class SetupWindow;
class SettingsAccess;
class Shell;
class UserDialogs;

// The program's windows, each made once, in a fixed order, and alive until the
// program ends; the main window is the first. Needs a QApplication.
class DesktopApplication {
public:
    // programFolder: where the program file and its help files lie.
    DesktopApplication(UserDialogs& dialogs, Shell& shell, SettingsAccess& settings,
                       const QString& programFolder);
    ~DesktopApplication();

    MainWindow& Main() const { return *main_; }
    OptionsDialog& Options() const { return *options_; }
    UploadWindow& Upload() const { return *upload_; }
    FinishedDialog& Finished() const { return *finished_; }
    PreviewWindow& Preview() const { return *preview_; }
    SetupProgressWindow& SetupProgress() const { return *setupProgress_; }
    SetupWindow& Setup() const { return *setup_; }

private:
    // Members are destroyed in reverse order, so the later windows go first.
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<UploadWindow> upload_;
    std::unique_ptr<PreviewWindow> preview_;
    std::unique_ptr<SetupProgressWindow> setupProgress_;
    std::unique_ptr<SetupWindow> setup_;
    std::unique_ptr<OptionsDialog> options_;
    std::unique_ptr<FinishedDialog> finished_;
};

// The folder of the running program file, with a trailing separator.
QString ProgramFolderPath();

} // namespace ardok
