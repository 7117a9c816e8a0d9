#include "RemoteListing.h"

#include <QTimeZone>

namespace ardok {

QString ListingTooLongText() {
    return QStringLiteral("The folder holds more than %1 entries; the list stops there")
        .arg(kMaxListingEntries);
}

std::optional<RemoteEntry> ParseListingLine(const QString& line) {
    const QChar space(QLatin1Char(' '));
    int fields = 0;
    bool previousIsSpace = true;
    qsizetype i = 0;
    for (; i < line.size() && fields < 8; ++i) {
        const bool isSpace = line[i] == space;
        if (isSpace && !previousIsSpace)
            ++fields;
        previousIsSpace = isSpace;
    }
    if (fields < 8)
        return std::nullopt;
    while (i < line.size() && line[i] == space)
        ++i;
    QString name = line.mid(i);
    if (line.startsWith(QLatin1Char('l'))) {
        const qsizetype arrow = name.indexOf(QStringLiteral(" -> "));
        if (arrow >= 0)
            name.truncate(arrow);
    }
    if (name.isEmpty())
        return std::nullopt;
    return RemoteEntry{name, line.startsWith(QLatin1Char('d'))};
}

bool IsUnsafeFtpName(const QString& name) {
    return name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) ||
           name.contains(QChar(0));
}

QDateTime ParseFtpTime(const QString& text) {
    const QString digits = text.section(QLatin1Char('.'), 0, 0);
    if (digits.size() != 14)
        return QDateTime();
    for (const QChar c : digits)
        if (!c.isDigit())
            return QDateTime();
    QDateTime time = QDateTime::fromString(digits, QStringLiteral("yyyyMMddHHmmss"));
    if (!time.isValid())
        return QDateTime();
    time.setTimeZone(QTimeZone::utc());
    const QString fraction = text.section(QLatin1Char('.'), 1);
    if (!fraction.isEmpty()) {
        bool ok = false;
        const int milliseconds = (fraction + QStringLiteral("00")).left(3).toInt(&ok);
        if (ok)
            time = time.addMSecs(milliseconds);
    }
    return time;
}

} // namespace ardok
