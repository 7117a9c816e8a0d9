#include "ApplicationHelpFile.h"

#include "SetupPaths.h"

#include <QDir>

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
    // The lookup takes and gives the system's form of a path; the window keeps Qt's.
    return QDir::fromNativeSeparators(QString::fromStdString(
        FindProgramFile(QDir::toNativeSeparators(programFolder).toStdString(), fileName)));
}

} // namespace ardok
