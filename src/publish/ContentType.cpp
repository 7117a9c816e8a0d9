#include "ContentType.h"

#include <QList>

namespace ardok {

QByteArray MediaTypeOf(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

QByteArray CharsetOf(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2).trimmed();
        return value;
    }
    return {};
}

QString CanonicalCharset(const QByteArray& label) {
    const QByteArray name = label.trimmed().toLower();
    if (name == "windows-1250" || name == "cp1250" || name == "x-cp1250")
        return QStringLiteral("windows-1250");
    if (name == "utf-8" || name == "utf8" || name == "unicode-1-1-utf-8")
        return QStringLiteral("UTF-8");
    return QString::fromLatin1(name);
}

} // namespace ardok
