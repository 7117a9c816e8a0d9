#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ardok {

// The name libssh opens a local file by: the narrow form of its path (the
// ANSI code page on Windows), where that names the same file. Nothing where
// it cannot, such as a folder "Žaba in čmrlj ✓" outside the code page: then
// the file is read by its wide name and libssh gets its contents.
std::optional<QByteArray> NarrowFileName(const QString& path);

} // namespace ardok
