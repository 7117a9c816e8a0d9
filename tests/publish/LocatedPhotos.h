#pragma once

// Photos that hold the place they were taken, and exiftool's word on which
// files below a folder hold one (as a visitor would read them back).

#include "Exiftool.h"
#include "ModernFixtures.h"

#include <QFile>
#include <QString>

#include <filesystem>
#include <map>
#include <string>

namespace ardok::test {

// exiftool's GPS fields of every file below folder, by the path below it;
// files without any are left out.
inline std::map<QString, QString> LocatedFiles(const QString& folder) {
    // One exiftool for them all: each file's folder and name, then its fields.
#ifdef _WIN32
    const std::string base = ExiftoolPath(std::filesystem::path(folder.toStdWString()));
#else
    const std::string base = ExiftoolPath(QFile::encodeName(folder).toStdString());
#endif
    const QString printed = QString::fromStdString(
        RunExiftool({"-q", "-q", "-r", "-S", "-Directory", "-FileName", "-gps*", base}));
    // exiftool names the folders by the path it was given (a Linux one under Wine).
    const QString below = QString::fromStdString(base);
    std::map<QString, QString> located;
    QString directory, file;
    for (const QString& text : printed.split(QLatin1Char('\n'))) {
        const QString line = text.trimmed();
        if (line.startsWith("Directory: ")) {
            directory = line.mid(11);
            if (directory == below)
                directory.clear();
            else if (directory.startsWith(below + "/"))
                directory = directory.mid(below.size() + 1);
        } else if (line.startsWith("FileName: ")) {
            file = directory.isEmpty() ? line.mid(10) : directory + "/" + line.mid(10);
        } else if (!line.isEmpty()) {
            located[file] += line + "\n";
        }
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
