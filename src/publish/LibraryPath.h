#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace ardok {

// A path as the plain C++ libraries below take it (pages, pictures, photo
// locations), and back. Elsewhere these are the system's bytes; on Windows they
// are UTF-8, which those libraries open by its wide form: QFile::encodeName
// gives the ANSI code page there, which lacks most letters.
inline std::string ToLibraryPath(const QString& path) {
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

inline QString FromLibraryPath(const std::string& path) {
#ifdef _WIN32
    return QString::fromStdString(path);
#else
    return QFile::decodeName(path.c_str());
#endif
}

} // namespace ardok
