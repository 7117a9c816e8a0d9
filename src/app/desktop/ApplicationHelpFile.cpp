#include "ApplicationHelpFile.h"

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

} // namespace ardok
