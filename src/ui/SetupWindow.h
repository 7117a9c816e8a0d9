#pragma once

#include "SetupTexts.h"

#include <QString>
#include <QWidget>

#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ardok {

class FolderListBox;
class SetupProgressWindow;
class UserDialogs;

// The setup: a borderless window with a navy frame in which the user picks the
// folder to install the program into, and the install and close buttons.
class SetupWindow : public QWidget {
    Q_OBJECT
public:
    // programPath: the running program file, which is copied with its files.
    SetupWindow(UserDialogs& dialogs, SetupProgressWindow& progress, const QString& programPath,
                QWidget* parent = nullptr);

    // Starts the setup: shows the window, fills its texts for the language and
    // proposes a folder named after the setup, then greets the user. Returns once
    // the welcome box is answered; Cancel there closes the window again.
    void InstallProgram(const std::string& setupName, int language);

    // The folder list moved: the target becomes that folder and the setup name.
    void FolderChosen(const QString& folder);
    // The install button: makes the folder (after asking), copies and reports.
    void Install();
    // The close button: hides the window, with no message.
    void CloseSetup();

    // Set at each start and kept while the program runs.
    std::string SetupName;
    int SetupLanguage = 0;
    SetupTexts Texts;

    // Controls; public for the tests.
    QFrame* Panel;
    QLabel* Heading;
    QLineEdit* TargetEdit;
    FolderListBox* Folders;
    QComboBox* Drives;
    QToolButton* InstallButton;
    QToolButton* CloseButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunInstall();
    void ShowHeading(const QString& text);
    void FillDrives();
    void ShowDriveOf(const QString& folder);
    void ProposeTargetIn(const QString& folder);
    void CentreOnScreen();
    QString Shown(const std::string& text) const; // CR line breaks as the boxes want them

    UserDialogs& dialogs_;
    SetupProgressWindow& progress_;
    QString programPath_;
};

} // namespace ardok
