#include "SetupTexts.h"

#include "LanguageNumber.h"

namespace ardok {

namespace {

// The success message names the menu the shortcut goes to.
#ifdef _WIN32
constexpr const char* kWasInstalledSlovene =
    " je uspešno inštaliran. Lahko ga zaženete s klikom na ikono v start menuju.";
constexpr const char* kWasInstalledEnglish =
    " was installed successfuly. You can start it by clicking on the icon in Windows Start menu.";
#else
constexpr const char* kWasInstalledSlovene =
    " je uspešno inštaliran. Lahko ga zaženete s klikom na ikono v meniju aplikacij.";
constexpr const char* kWasInstalledEnglish =
    " was installed successfuly. You can start it by clicking on the icon in the applications "
    "menu.";
#endif

void FillSlovene(SetupTexts& t) {
    t.Welcome = "Dobrodošli!";
    t.WillInstall = "Ta program bo namestil program ";
    t.ToYourComputer = " na vaš računalnik.";
    t.SetupFor = "Namestitev za";
    t.AskCreateFolder = "Direktorij ne obstaja. Naj ga naredim?";
    t.CopyFailed = "Napaka pri kopiranju!";
    t.CannotCreateFolder = "Ne morem narediti direktorija - poskusi z drugačnim imenom!";
    t.TheProgram = "Program ";
    t.WasInstalled = kWasInstalledSlovene;
    t.CopyError = "Napaka pri kopiranju - poskusi z drugačnim imenom direktorija!";
    t.NotComplete = "Namestitev ni bila uspešna.";
    t.InstallLater =
        "Program lahko namestite tudi kasneje, tako da v meniju izberite možnost Nastavitve.";
    t.CopyingFiles = "Kopiram datoteke...";
    t.ProgressCaption = "Namestitveni program";
}

void FillEnglish(SetupTexts& t, const char* progressCaption) {
    t.Welcome = "Welcome!";
    t.WillInstall = "This setup program will install ";
    t.ToYourComputer = " to your computer.";
    t.SetupFor = "Setup for";
    t.AskCreateFolder = "Directory does not exist. Do you want me to create it?";
    t.CopyFailed = "Error! Can not copy.";
    t.CannotCreateFolder = "Can not create directory - try another name!";
    t.TheProgram = "The program ";
    t.WasInstalled = kWasInstalledEnglish;
    t.CopyError = "Copy error - try with another directory name!";
    t.NotComplete = "Setup is NOT complete.";
    t.InstallLater =
        "You can still install the program later by clicking on the Options menu item.";
    t.CopyingFiles = "Copying files...";
    t.ProgressCaption = progressCaption;
}

constexpr char kCarriageReturn = '\r';

} // namespace

bool FillSetupTexts(SetupTexts& texts, int language) {
    switch (language) {
    case Slovene:
        FillSlovene(texts);
        return true;
    case English:
        FillEnglish(texts, "Setup program");
        return true;
    case German:
    case Spanish:
    case Portuguese:
        FillEnglish(texts, "Setup");
        return true;
    default:
        return false;
    }
}

std::string SetupHeading(const SetupTexts& texts, const std::string& setupName) {
    return texts.SetupFor + ' ' + setupName;
}

std::string WelcomeMessage(const SetupTexts& texts, const std::string& setupName) {
    return texts.Welcome + kCarriageReturn + kCarriageReturn + texts.WillInstall + setupName +
           texts.ToYourComputer;
}

std::string NotCompleteMessage(const SetupTexts& texts) {
    return texts.NotComplete + kCarriageReturn + kCarriageReturn + texts.InstallLater;
}

std::string InstalledMessage(const SetupTexts& texts, const std::string& setupName) {
    return texts.TheProgram + setupName + texts.WasInstalled;
}

} // namespace ardok
