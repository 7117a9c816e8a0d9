#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace ardok {

void DesktopShell::Open(const QString& target) {
    // A file path opens as a local file; anything with a scheme as the address it is.
    const QUrl url =
        QDir::isAbsolutePath(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    QDesktopServices::openUrl(url);
}

} // namespace ardok
