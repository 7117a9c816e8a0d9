#include "ApplicationHelpFile.h"

#include "SetupPaths.h"

namespace ardok {

namespace {
QString& Storage() {
    static QString path;
    return path;
}
} // namespace

void SetApplicationHelpFile(const QString& path) {
    Storage() = path;
}

QString ApplicationHelpFile() {
    return Storage();
}

QString HelpFilePath(const QString& programFolder, const char* fileName) {
    return QString::fromStdString(FindProgramFile(programFolder.toStdString(), fileName));
}

} // namespace ardok
