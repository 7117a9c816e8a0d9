#pragma once

#include <QByteArray>
#include <QString>

namespace ardok {

// The media type of a Content-Type value, lower case without parameters:
// "text/html; charset=UTF-8" gives "text/html".
QByteArray MediaTypeOf(const QByteArray& contentType);

// The charset parameter of a Content-Type value (or of a META's CONTENT), quotes
// removed; empty when there is none.
QByteArray CharsetOf(const QByteArray& contentType);

// One name for each charset whatever label a browser reads it by: "windows-1250"
// (cp1250, x-cp1250), "UTF-8" (utf8), else the label in lower case.
QString CanonicalCharset(const QByteArray& label);

} // namespace ardok
