#include "MainMenus.h"

#include "LanguageFlags.h"
#include "LanguageTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <utility>

namespace ardok {

MainMenus::MainMenus(QMenuBar* bar) : QObject(bar) {
    setObjectName(QStringLiteral("Menus"));

    FileMenu = bar->addMenu("File");
    CreateAction = FileMenu->addAction("Create!");
    CreateAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ViewLastGalleryAction = FileMenu->addAction("Preview last created gallery");
    ViewLastGalleryAction->setEnabled(false); // until a gallery was written in this run
    FileMenu->addSeparator();
    ExitAction = FileMenu->addAction("Exit");
    ExitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    // Fixed captions; no item is checked until the user picks one.
    LanguageMenu = bar->addMenu("Language");
    LanguageGroup = new QActionGroup(this);
    LanguageGroup->setExclusive(true);
    auto languageItem = [this](const char* caption, int language) {
        QAction* item =
            LanguageMenu->addAction(LanguageFlagIcon(language), QString::fromUtf8(caption));
        item->setCheckable(true);
        LanguageGroup->addAction(item);
        return item;
    };
    SloveneAction = languageItem("Slovenski", Slovene);
    EnglishAction = languageItem("English", English);
    GermanAction = languageItem("Deutsch", German);
    SpanishAction = languageItem("Español", Spanish);
    PortugueseAction = languageItem("Português", Portuguese);

    // Enabled once the upload window is attached.
    FtpMenu = bar->addMenu("FTP");
    UploadAction = FtpMenu->addAction("Upload to the internet...");
    UploadAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    UploadAction->setEnabled(false);

    // Likewise the setup window.
    QStyle* style = bar->style();
    OptionsMenu = bar->addMenu("Options");
    SetupAction =
        OptionsMenu->addAction(style->standardIcon(QStyle::SP_ComputerIcon), "Program setup...");
    SetupAction->setEnabled(false);
    OptionsMenu->addSeparator();
    SettingsAction = OptionsMenu->addAction("Settings...");

    HelpMenu = bar->addMenu("Help");
    HelpContentsAction =
        HelpMenu->addAction(style->standardIcon(QStyle::SP_DialogHelpButton), "Help contents...");
    HelpMenu->addSeparator();
    CheckUpdateAction = HelpMenu->addAction("Check internet for updated version");
    HelpMenu->addSeparator();
    AboutAction = HelpMenu->addAction("About...");
    AboutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    NameObjects();
}

// Tests and screenshots find the menus and items by these names.
void MainMenus::NameObjects() {
    const std::pair<QObject*, const char*> names[] = {
        {FileMenu, "FileMenu"},
        {CreateAction, "CreateAction"},
        {ViewLastGalleryAction, "ViewLastGalleryAction"},
        {ExitAction, "ExitAction"},
        {LanguageMenu, "LanguageMenu"},
        {LanguageGroup, "LanguageGroup"},
        {SloveneAction, "SloveneAction"},
        {EnglishAction, "EnglishAction"},
        {GermanAction, "GermanAction"},
        {SpanishAction, "SpanishAction"},
        {PortugueseAction, "PortugueseAction"},
        {FtpMenu, "FtpMenu"},
        {UploadAction, "UploadAction"},
        {OptionsMenu, "OptionsMenu"},
        {SetupAction, "SetupAction"},
        {SettingsAction, "SettingsAction"},
        {HelpMenu, "HelpMenu"},
        {HelpContentsAction, "HelpContentsAction"},
        {CheckUpdateAction, "CheckUpdateAction"},
        {AboutAction, "AboutAction"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

void MainMenus::ApplyLanguageTexts(const LanguageTexts& texts) {
    auto t = [&texts](int n) { return QString::fromStdString(texts[n]); };
    FileMenu->setTitle(t(text::kFileMenu));
    CreateAction->setText(t(text::kCreateItem));
    ExitAction->setText(t(text::kExitItem));
    ViewLastGalleryAction->setText(t(text::kViewLastGalleryItem));
    LanguageMenu->setTitle(t(text::kLanguageMenu));
    UploadAction->setText(t(text::kUploadItem));
    OptionsMenu->setTitle(t(text::kOptionsMenu));
    SetupAction->setText(t(text::kSetupItem));
    SettingsAction->setText(t(text::kSettingsItem));
    HelpMenu->setTitle(t(text::kHelpMenu));
    HelpContentsAction->setText(t(text::kHelpContentsItem));
    CheckUpdateAction->setText(t(text::kCheckUpdateItem));
    AboutAction->setText(t(text::kAboutItem));
}

QAction* MainMenus::LanguageAction(int language) const {
    switch (language) {
    case Slovene:
        return SloveneAction;
    case German:
        return GermanAction;
    case Spanish:
        return SpanishAction;
    case Portuguese:
        return PortugueseAction;
    default:
        return EnglishAction;
    }
}

} // namespace ardok
