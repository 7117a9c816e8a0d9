#pragma once

#include <QString>
#include <QStringList>

namespace ardok {

// The per-folder settings file of Apache (and of the servers that read it the
// same way). It starts with a dot, so uploads that leave hidden files out must
// take it along by name: HtaccessFilesToSend.
inline constexpr char kHtaccessFileName[] = ".htaccess";

// The line that makes Apache label the folder's pages with charset:
// "AddDefaultCharset windows-1250".
QString HtaccessCharsetLine(const QString& charset);

struct HtaccessWritten {
    bool Ok = false;
    QString Path;  // the file
    QString Error; // why not, when not Ok
};

// Puts the charset line into the folder's .htaccess, made when missing: an
// AddDefaultCharset line already there is replaced (any more are removed), every
// other line is kept as it is, with the file's own line ends. The charset must
// be a plain name (letters, digits, "-", "_", ".", ":"), since a line break or a
// blank in it would add directives of its own. The file is replaced whole, so a
// reader never sees half of it.
HtaccessWritten WriteHtaccessCharset(const QString& folder, const QString& charset);

// The .htaccess files an upload of these paths must send along although they are
// hidden: for every page (.html, .htm) among the paths, the .htaccess beside it
// when there is one, once, unless the paths name it already.
QStringList HtaccessFilesToSend(const QStringList& paths);

} // namespace ardok
