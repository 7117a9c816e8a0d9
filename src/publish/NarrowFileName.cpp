#include "NarrowFileName.h"

#include <QFile>

namespace ardok {

std::optional<QByteArray> NarrowFileName(const QString& path) {
    const QByteArray narrow = QFile::encodeName(path);
    if (QFile::decodeName(narrow) != path)
        return std::nullopt;
    return narrow;
}

} // namespace ardok
