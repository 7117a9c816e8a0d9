#pragma once

#include "ColorDialog.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace ardok {

class HelpViewer;
class ImageSelectionPanel;
class OptionsDialog;
class SettingsAccess;
class Shell;
class UserDialogs;

// The main window: picture selection on top, the page style and Create below,
// the menus, and the program's settings read at creation and written at close.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: the folder of the program file, where the help files lie.
    MainWindow(UserDialogs& dialogs, Shell& shell, SettingsAccess& settings,
               const QString& programFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows created after this one make themselves known here.
    void AttachOptionsDialog(OptionsDialog* options);

    // Application state.
    std::string ProgramVersion = "0.9";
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

    // Lifecycle: every activation of the window, and the close that writes the
    // settings.
    void HandleActivation();
    void SaveSettings();

    // What the controls and menu items do.
    void BaseNameKeyReleased(int key);
    void TitleKeyReleased(int key);
    void CreateGallery();
    void PickTextColor();
    void PickBackgroundColor();
    void TextColorTyped();
    void BoldToggled();
    void ItalicToggled();
    void PickBackgroundPicture();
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

    // Puts the loaded texts on every window that exists.
    void ApplyLanguageTexts();
    // The finished dialog after a gallery was written without errors.
    void ShowFinishedDialog();
    // Reports an error no handler caught.
    void ShowGeneralError(const std::string& text);
    UserDialogs& Dialogs() const { return dialogs_; }
    // The language menu's item of language.
    QAction* LanguageAction(int language) const;

    // Controls; public for the tests.
    ImageSelectionPanel* ImageSelection;
    QWidget* PageStyle;
    QProgressBar* CreateProgress;
    QLabel* BaseNameLabel;
    QLabel* TitleLabel;
    QLabel* ColorsLabel;
    QLabel* TitleSizeLabel;
    QLabel* TitleFaceLabel;
    QComboBox* TitleSizeBox;
    QComboBox* TitleFaceBox;
    QCheckBox* BoldCheck;
    QCheckBox* ItalicCheck;
    QCheckBox* BackgroundPictureCheck;
    QCheckBox* Mp3Check;
    QCheckBox* PreviewCheck;
    QLineEdit* BaseNameEdit;
    QLineEdit* TitleEdit;
    QLineEdit* ColorSample;
    QLineEdit* BackgroundPictureEdit;
    QPushButton* CreateButton;
    QPushButton* TextColorButton;
    QPushButton* BackgroundColorButton;
    QStatusBar* StatusBar;
    QLabel* CreditLabel;
    QLabel* HomePageLabel;
    QMenu* FileMenu;
    QAction* CreateAction;
    QAction* ViewLastGalleryAction;
    QAction* ExitAction;
    QMenu* LanguageMenu;
    QActionGroup* LanguageGroup;
    QAction* SloveneAction;
    QAction* EnglishAction;
    QAction* GermanAction;
    QAction* SpanishAction;
    QAction* PortugueseAction;
    QMenu* FtpMenu;
    QAction* UploadAction;
    QMenu* OptionsMenu;
    QAction* SetupAction;
    QAction* SettingsAction;
    QMenu* HelpMenu;
    QAction* HelpContentsAction;
    QAction* CheckUpdateAction;
    QAction* AboutAction;
    HelpViewer* Help;
    OptionsDialog* Options = nullptr;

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
    void BuildMenus();
    QWidget* BuildLowerPanel();
    void BuildStatusBar();
    void SetTabOrder();
    void NameObjects();
    void ShowHelp(int topic); // 0: contents
    void FitFrameToStoredSize();
    void SetSampleColors(const QColor& text, const QColor& background);
    void SetSampleFont();
    template <typename Handler> void Guarded(Handler handler);

    UserDialogs& dialogs_;
    Shell& shell_;
    SettingsAccess& settings_;
    QRect storedBounds_;
    bool frameFitted_ = false;
    bool shownOnce_ = false;
    bool skipNextActivation_ = false;
    bool closed_ = false;
};

} // namespace ardok
