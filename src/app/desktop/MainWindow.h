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
class OptionsForm;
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
    void AttachOptionsForm(OptionsForm* options);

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
    ColorDialog Color1; // text colour
    ColorDialog Color2; // page background, shared with the table colour

    // Setup (setup name, language); the setup window plugs in here.
    std::function<void(const std::string& setupName, int language)> Instaliraj;

    // Lifecycle.
    void FormActivate();
    void FormClose();

    // Handlers, named after their controls.
    void Edit1KeyUp(int key);
    void Edit2KeyUp(int key);
    void Button1Click(); // Create
    void Button2Click(); // text colour
    void Button3Click(); // background colour
    void Edit3Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void Edit4Click();
    void Button4Click(); // view the last gallery
    void M12Click();
    void M21Click();
    void M22Click();
    void M23Click();
    void M24Click();
    void M25Click();
    void M31Click();
    void M41Click();
    void M49Click();
    void M51Click();
    void M52Click();
    void M59Click();
    void StatusBar1Click();
    void HelpKey(); // F1: topic 11 of the main window's help file

    // Puts the loaded texts on every window that exists.
    void ApplyLanguageTexts();
    // The finished dialog after a gallery was written without errors.
    void ShowFinishedDialog();
    // Reports an error no handler caught.
    void ShowGeneralError(const std::string& text);
    UserDialogs& Dialogs() const { return dialogs_; }

    // Controls, named as in the window design; public for the tests.
    ImageSelectionPanel* Panel;
    QWidget* LowerPanel;
    QProgressBar* ProgressBar1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QMenu* M1;
    QAction* M11;
    QAction* M13;
    QAction* M12;
    QMenu* M2;
    QActionGroup* LanguageGroup;
    QAction* M21;
    QAction* M22;
    QAction* M23;
    QAction* M24;
    QAction* M25;
    QMenu* M3;
    QAction* M31;
    QMenu* M4;
    QAction* M41;
    QAction* M49;
    QMenu* M5;
    QAction* M51;
    QAction* M52;
    QAction* M59;
    HelpViewer* Help;
    OptionsForm* Options = nullptr;

signals:
    // The window was closed and its settings written; the program ends.
    void Closed();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void BuildMenus();
    QWidget* BuildLowerPanel();
    void BuildStatusBar();
    void SetTabOrder();
    void ShowHelp(int topic); // 0: contents
    void PickLanguage(int language, QAction* item, const char* helpFileName);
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
