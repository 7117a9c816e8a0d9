#include "PublishRecord.h"

#include <QList>

namespace ardok {

namespace {

constexpr char kFirstLine[] = "# Ardok Folimar: files published here, version 1";
constexpr char kCopyField[] = "without-location=";

QByteArray Escaped(const QString& path) {
    QByteArray out;
    for (const char c : path.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> Unescaped(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

} // namespace

bool IsSafeRecordPath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

QByteArray RecordText(const PublishRecord& record) {
    QByteArray text = QByteArray(kFirstLine) + '\n';
    for (const PublishedFile& file : record.Files) {
        text += QByteArray::number(file.Size) + '\t' + QByteArray::number(file.Modified) + '\t' +
                (file.Sha256.isEmpty() ? QByteArray("-") : file.Sha256.toHex()) + '\t' +
                Escaped(file.Path) +
                (file.CopySize >= 0 ? '\t' + QByteArray(kCopyField) + QByteArray::number(file.CopySize)
                                    : QByteArray()) +
                '\n';
    }
    return text;
}

std::optional<PublishRecord> ReadRecord(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kFirstLine)
        return std::nullopt;
    PublishRecord record;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 4 && fields.size() != 5)
            continue;
        PublishedFile file;
        bool sizeOk = false, timeOk = false;
        file.Size = fields[0].toLongLong(&sizeOk);
        file.Modified = fields[1].toLongLong(&timeOk);
        if (!sizeOk || !timeOk || file.Size < 0)
            continue;
        if (fields[2] != "-") {
            file.Sha256 = QByteArray::fromHex(fields[2]);
            if (file.Sha256.size() != 32 || file.Sha256.toHex() != fields[2].toLower())
                continue;
        }
        const auto path = Unescaped(fields[3]);
        if (!path || !IsSafeRecordPath(*path))
            continue;
        if (fields.size() == 5) {
            bool copyOk = false;
            if (fields[4].startsWith(kCopyField))
                file.CopySize = fields[4].mid(qsizetype(sizeof kCopyField) - 1).toLongLong(&copyOk);
            if (!copyOk || file.CopySize < 0)
                continue;
        }
        file.Path = *path;
        record.Files.insert(file.Path, file);
    }
    return record;
}

} // namespace ardok
