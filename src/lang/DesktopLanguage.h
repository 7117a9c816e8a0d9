#pragma once

namespace ardok {

// The language the desktop's locale variables name, as a LanguageNumber: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as
// it does for every program's messages. A locale of none of the program's five
// languages ("fr_FR.UTF-8", "C", "POSIX") gives English, as do no variables.
int LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The language of a Windows language identifier (a LANGID: its low ten bits
// name the language, the others the country); English for any other language.
int LanguageOfWindowsLanguageId(unsigned languageId);

// The language of this process's locale variables. On Windows, where they are
// rarely set, none of them set means the user's display language instead.
int DesktopLanguage();

} // namespace ardok
