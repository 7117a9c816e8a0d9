#pragma once

#include <string>

namespace ardok {

// The setup's own fixed texts: Slovene for language 1, English for the other four.
struct SetupTexts {
    std::string Welcome;
    std::string WillInstall;
    std::string ToYourComputer;
    std::string SetupFor;
    std::string AskCreateFolder;
    std::string CopyFailed;
    std::string CannotCreateFolder;
    std::string TheProgram;
    std::string WasInstalled;
    std::string CopyError;
    std::string NotComplete;
    std::string InstallLater;
    std::string CopyingFiles;
    std::string ProgressCaption;
};

// Fills texts for a language number 1 to 5. Any other number changes nothing,
// so the texts of the previous start stay, and false is returned.
bool FillSetupTexts(SetupTexts& texts, int language);

// The message texts as the boxes show them; lines are separated by a carriage
// return (character 13).
std::string SetupHeading(const SetupTexts& texts, const std::string& setupName);
std::string WelcomeMessage(const SetupTexts& texts, const std::string& setupName);
std::string NotCompleteMessage(const SetupTexts& texts);
std::string InstalledMessage(const SetupTexts& texts, const std::string& setupName);

} // namespace ardok
