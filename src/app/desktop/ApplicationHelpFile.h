#pragma once

#include <QString>

namespace ardok {

// The help file of windows that have none of their own; set once at start-up.
void SetApplicationHelpFile(const QString& path);
QString ApplicationHelpFile();

// The help file of that name: beside the program file when it is there, else in
// the program's data folder (../share/ardok-folimar); the path beside the
// program when it is in neither.
QString HelpFilePath(const QString& programFolder, const char* fileName);

} // namespace ardok
