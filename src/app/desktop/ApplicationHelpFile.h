#pragma once

#include <QString>

namespace ardok {

// The help file of windows that have none of their own; set once at start-up.
void SetApplicationHelpFile(const QString& path);
QString ApplicationHelpFile();

} // namespace ardok
