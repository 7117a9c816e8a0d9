#include "HtaccessCharset.h"

#include "FailureText.h"
#include "LibraryPath.h"
#include "ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ardok {

namespace {

constexpr const char* kDirective = "AddDefaultCharset";

bool IsPlainCharsetName(const QString& charset) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._:-]{1,40}$"));
    return plain.match(charset).hasMatch();
}

bool IsCharsetLine(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    const QByteArray directive(kDirective);
    return trimmed.size() >= directive.size() &&
           trimmed.left(directive.size()).compare(directive, Qt::CaseInsensitive) == 0 &&
           (trimmed.size() == directive.size() || trimmed[directive.size()] == ' ' ||
            trimmed[directive.size()] == '\t');
}

} // namespace

QString HtaccessCharsetLine(const QString& charset) {
    return QString::fromLatin1(kDirective) + QLatin1Char(' ') + charset;
}

HtaccessWritten WriteHtaccessCharset(const QString& folder, const QString& charset) {
    HtaccessWritten written;
    written.Path = QDir(folder).filePath(QString::fromLatin1(kHtaccessFileName));
    if (!IsPlainCharsetName(charset)) {
        written.Error = QStringLiteral("not a charset name: ") + charset;
        return written;
    }
    const QFileInfo info(written.Path);
    QByteArray old;
    if (info.exists() || info.isSymLink()) {
        QFile file(written.Path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            written.Error = info.isFile() ? file.errorString() : QStringLiteral("not a file");
            return written;
        }
        old = file.readAll();
    }

    const QByteArray end =
        old.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const QByteArray ours = HtaccessCharsetLine(charset).toLatin1();
    QByteArray bytes;
    bool placed = false;
    if (!old.isEmpty()) {
        QList<QByteArray> lines = old.split('\n');
        if (lines.last().isEmpty())
            lines.removeLast(); // the file's last line end
        for (QByteArray line : lines) {
            const bool cr = line.endsWith('\r');
            if (cr)
                line.chop(1);
            if (IsCharsetLine(line)) {
                if (placed)
                    continue;
                line = ours;
                placed = true;
            }
            bytes += line + (cr ? "\r\n" : "\n");
        }
    }
    if (!placed)
        bytes += ours + end;

    const std::error_code error =
        fileio::ReplaceFile(ToLibraryPath(written.Path), bytes.toStdString());
    if (error) {
        written.Error = QString::fromStdString(fileio::ErrorText(error));
        return written;
    }
    written.Ok = true;
    return written;
}

QStringList HtaccessFilesToSend(const QStringList& paths) {
    QStringList named;
    for (const QString& path : paths)
        named << QFileInfo(path).absoluteFilePath();
    QStringList send;
    for (const QString& path : paths) {
        const QFileInfo page(path);
        const QString suffix = page.suffix().toLower();
        if (suffix != QLatin1String("html") && suffix != QLatin1String("htm"))
            continue;
        const QString htaccess =
            page.absoluteDir().filePath(QString::fromLatin1(kHtaccessFileName));
        if (!QFileInfo(htaccess).isFile() || named.contains(htaccess) || send.contains(htaccess))
            continue;
        send << htaccess;
    }
    return send;
}

} // namespace ardok
