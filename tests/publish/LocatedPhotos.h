#pragma once

// Photos that hold the place they were taken, and exiftool's word on which
// files below a folder hold one (as a visitor would read them back).

#include "ModernFixtures.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace ardok::test {

inline bool HaveExiftool() {
    return std::system("exiftool -ver >/dev/null 2>&1") == 0;
}

// exiftool's GPS fields of every file below folder, by the path below it;
// files without any are left out.
inline std::map<QString, QString> LocatedFiles(const QString& folder) {
    // One exiftool for them all: each file's folder and name, then its fields.
    const std::string command = "exiftool -q -q -r -S -Directory -FileName '-gps*' '" +
                                QFile::encodeName(folder).toStdString() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::map<QString, QString> located;
    QString directory, file;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        const QString line = QString::fromUtf8(buffer).trimmed();
        if (line.startsWith("Directory: "))
            directory = line.mid(11);
        else if (line.startsWith("FileName: "))
            file = QDir(folder).relativeFilePath(directory + "/" + line.mid(10));
        else if (!line.isEmpty())
            located[file] += line + "\n";
    }
    return located;
}

// A JPEG photo whose EXIF block tells where it was taken (46 N, 14 E);
// colour picks its pixels.
inline Bytes LocatedJpeg(int width, int height, const ColourAt& colour) {
    Bytes jpeg = MakeJpeg(width, height, colour);
    const std::string exif = std::string("Exif\0\0", 6) + ExifTiff(1, 46, 14);
    const std::string app1 = std::string("\xFF\xE1", 2) + char((exif.size() + 2) >> 8) +
                             char((exif.size() + 2) & 0xFF) + exif;
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

} // namespace ardok::test
