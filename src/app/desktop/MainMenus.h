#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace ardok {

class LanguageTexts;

// The main window's menus and their items, with shortcuts, icons and texts in the
// current language; what the items do is wired by the main window. The upload
// item waits disabled until the upload window is attached, the setup item until
// its window is part of the program.
class MainMenus : public QObject {
public:
    explicit MainMenus(QMenuBar* bar);

    // Texts 510-513, 520, 531, 540, 541, 549, 550-552, 559; "FTP" and the
    // language names are fixed.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    // The item of language (a LanguageNumber); English for any other number.
    QAction* LanguageAction(int language) const;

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

private:
    void NameObjects();
};

} // namespace ardok
