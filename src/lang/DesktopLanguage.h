#pragma once

namespace ardok {

// The language the desktop's locale variables name, as a LanguageNumber: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as
// it does for every program's messages. A locale of none of the program's five
// languages ("fr_FR.UTF-8", "C", "POSIX") gives English, as do no variables.
int LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The same, from this process's environment.
int DesktopLanguage();

} // namespace ardok
