#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ardok {

// A listing stops after this many entries (and at a line longer than the
// second), so a server can never fill the memory with it.
inline constexpr int kMaxListingEntries = 100000;
inline constexpr qsizetype kMaxListingLineBytes = 16 * 1024;

// What a listing stopped at kMaxListingEntries says, whatever the protocol.
QString ListingTooLongText();

// One entry of the remote folder list.
struct RemoteEntry {
    QString Name;
    bool IsFolder = false;
};

// Reads one line of a Unix long listing (the layout of "ls -l"): the name is the
// rest of the line after the eighth space-separated field and the spaces that
// follow it, so names with spaces stay whole; a link line ("l...") loses its
// " -> target". A line with fewer than nine fields gives no entry; a line
// starting with "d" is a folder.
std::optional<RemoteEntry> ParseListingLine(const QString& line);

// A time as MDTM and MLSD's "modify" fact give it: YYYYMMDDHHMMSS in UTC,
// perhaps with a fraction of a second; invalid when it is none.
QDateTime ParseFtpTime(const QString& text);

// True when a name could not be sent safely in a command (it holds CR, LF or NUL).
bool IsUnsafeFtpName(const QString& name);

} // namespace ardok
