#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace ardok {

// The record of a published gallery, kept on the server in the gallery's
// folder: what the last publish put there, so that the next one sends only
// what changed. It is hidden (a dot file) and never sent from the local side.
inline constexpr char kPublishRecordName[] = ".ardok-published";
// A record larger than this is no record of ours.
inline constexpr qint64 kMaxPublishRecordBytes = 32 * 1024 * 1024;

struct PublishedFile {
    QString Path;        // below the gallery folder, "/" between folders: "thumbs/a.jpg.jpg"
    qint64 Size = 0;     // of the local file that was sent
    qint64 Modified = 0; // its modification time, nanoseconds since 1970
    QByteArray Sha256;   // its 32-byte digest; empty when it was not known
    // The server got a copy with the place the photo was taken removed, of
    // this size; -1: the file itself. Size, Modified and Sha256 stay those of
    // the local file, which the next publish compares.
    qint64 CopySize = -1;
    bool operator==(const PublishedFile& other) const {
        return Path == other.Path && Size == other.Size && Modified == other.Modified &&
               Sha256 == other.Sha256 && CopySize == other.CopySize;
    }
    // What the server holds under Path when it is what was sent.
    qint64 ServedSize() const { return CopySize >= 0 ? CopySize : Size; }
};

struct PublishRecord {
    QMap<QString, PublishedFile> Files; // by Path
    bool operator==(const PublishRecord& other) const { return Files == other.Files; }
};

// The record as text: a first line that says what it is, then one line a file
// ("size<TAB>modified<TAB>sha256<TAB>path"; tab, line breaks and backslash in
// the path written as \t, \n, \r and \\); a copy sent without its location
// adds "<TAB>without-location=<its size>".
QByteArray RecordText(const PublishRecord& record);

// The record in bytes fetched from a server, which anyone with access to it
// may have written: nothing when the first line is not ours; lines that make no
// sense, and paths that could reach outside the gallery folder (absolute, "..",
// ".", empty parts, control characters), are left out.
std::optional<PublishRecord> ReadRecord(const QByteArray& bytes);

// A path that stays inside the folder it is relative to.
bool IsSafeRecordPath(const QString& path);

} // namespace ardok
