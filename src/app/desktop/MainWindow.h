#pragma once

#include "ColorDialog.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>

class QKeyEvent;
class QLabel;
class QStatusBar;

namespace ardok {

class HelpViewer;
class ImageSelectionPanel;
class MainMenus;
class OptionsDialog;
class PageStylePanel;
class PreviewWindow;
class SettingsAccess;
class Shell;
class UploadWindow;
class FinishedDialog;
class UserDialogs;

// The main window: picture selection on top, the page style and Create below,
// the menus and the status bar. It reads the program's settings at creation,
// does the first-activation work, writes the settings at close, and carries out
// the menu commands.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: the folder of the program file, where the help files lie.
    MainWindow(UserDialogs& dialogs, Shell& shell, SettingsAccess& settings,
               const QString& programFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows created after this one make themselves known here.
    void AttachOptionsDialog(OptionsDialog* options);
    void AttachUploadWindow(UploadWindow* upload);
    void AttachFinishedDialog(FinishedDialog* finished);
    void AttachPreviewWindow(PreviewWindow* preview);

    // Application state.
    std::string HomePageAddress;
    std::string UpdatePageAddress;
    int PreviewFactor = 2;
    int CurrentLanguage = English;
    bool FirstActivationDone = false;
    std::string LastGalleryPath;
    QString HelpFile; // full path; empty means the application's help file
    QString ProgramFolder;

    // The page style the controls keep between runs; the options dialog writes
    // its table values here too.
    GallerySettings Style;
    LanguageTexts Texts;
    ColorDialog TextColorDialog;       // text colour
    ColorDialog BackgroundColorDialog; // page background, shared with the table colour

    // Installs the program (setup name, language); the setup window plugs in here.
    std::function<void(const std::string& setupName, int language)> InstallProgram;
    // The setup window: the activations pass the focus to it while it is visible.
    QWidget* Setup = nullptr;
    // A package installed this copy and made its menu entry, so a new version
    // starts no setup by itself; the menu item still does.
    bool InstalledByPackage = false;
    // Plugs the setup window in and enables its menu item (nullptr: unplugs it).
    void AttachSetupWindow(QWidget* window,
                           std::function<void(const std::string&, int)> installProgram);

    // Lifecycle: every activation of the window, and the close that writes the
    // settings.
    void HandleActivation();
    void SaveSettings();

    // Create and the menu commands.
    void CreateGallery();
    void ViewLastGallery();
    void Exit();
    // Switches the texts and the help file to language (a LanguageNumber).
    void PickLanguage(int language);
    void ShowUploadWindow();
    void StartSetup();
    void ShowOptionsDialog();
    void ShowHelpContents();
    void OpenUpdatePage();
    void ShowAbout();
    void OpenHomePage();
    void HelpKey(); // F1: topic 11 of the main window's help file

    // The preview: the check box changed (by the user or by code), the user
    // changed the file list's selection, a row was double-clicked, the user
    // closes the preview window.
    void PreviewCheckChanged();
    void FileListClicked();
    void FileListDoubleClicked();
    void PreviewClosing();
    // Loads the focused row's picture into the preview when that row is selected.
    void ShowFocusedPicture();

    // Puts the loaded texts on every window that exists.
    void ApplyLanguageTexts();
    // The finished dialog after a gallery was written without errors.
    void ShowFinishedDialog();
    // Reports an error no handler caught.
    void ShowGeneralError(const std::string& text);
    void ShowGeneralError(const std::exception& failure);
    // Closes the window for SIGTERM or SIGINT: the settings are saved as at any
    // close, but whatever fails is told on stderr, not in a box that would keep
    // a logout waiting.
    void CloseOnSignal();
    UserDialogs& Dialogs() const { return dialogs_; }
    // The window was asked to close while Create runs: the run stops after the
    // page in progress, says so, and the window then closes.
    bool CloseRequestedDuringCreate() const { return closeRequestedDuringCreate_; }

    // The window's parts; public for the tests and the later windows.
    ImageSelectionPanel* ImageSelection;
    PageStylePanel* PageStyle;
    MainMenus* Menus;
    QStatusBar* StatusBar;
    QLabel* CreditLabel;
    QLabel* HomePageLabel;
    HelpViewer* Help;
    OptionsDialog* Options = nullptr;
    UploadWindow* Upload = nullptr;
    FinishedDialog* Finished = nullptr;
    PreviewWindow* Preview = nullptr;

signals:
    // The window was closed and its settings written; the program ends.
    void Closed();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ReadStartupSettings();
    void WireMenus();
    void BuildStatusBar();
    void ShowHelp(int topic); // 0: contents
    void FitFrameToStoredSize();
    void FocusVisibleSetup();
    // Whether a key for receiver is Create's or the upload item's shortcut, which
    // the window keeps whatever control has the focus.
    class ShortcutKeeper;
    bool TakesShortcut(QObject* receiver, const QKeyEvent& key) const;
    // Tells, once, what reading the settings files found wrong.
    void ShowSettingsFileNotices();
    template <typename Handler> void Guarded(Handler handler);

    UserDialogs& dialogs_;
    Shell& shell_;
    SettingsAccess& settings_;
    QRect storedBounds_;
    bool frameFitted_ = false;
    bool shownOnce_ = false;
    bool skipNextActivation_ = false;
    bool closed_ = false;
    bool closingOnSignal_ = false;
    bool createRunning_ = false;
    bool closeRequestedDuringCreate_ = false;
};

} // namespace ardok
