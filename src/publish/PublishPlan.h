#pragma once

#include "Connection.h"
#include "PublishRecord.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ardok {

// When a file goes, so that a visitor never gets a page whose pictures are not
// there yet: pictures, thumbnails, copies, backgrounds, sounds and any other
// file first, then the picture pages, the index pages last.
enum class PublishStage : int { Content = 0, Page = 1, Index = 2 };

// One step of an upload or a publish. Folder makes a remote folder where it is
// missing; Send stores a local file; Remove deletes a remote file. Folders are
// given from where the session starts: ["www", "trip"], or ["/", "www"] from
// the server's root.
struct PublishStep {
    enum class Kind { Folder, Send, Remove };
    Kind Type = Kind::Send;
    QString Local;      // Send: the local file
    QStringList Folder; // Folder: the folder itself; Send, Remove: the folder the file is in
    QString Name;       // Send, Remove: the remote name
    QString Shown;      // as the user reads it: "trip/thumbs/a.jpg.jpg", "trip/"
    qint64 Size = 0;    // Send: the local file's
    PublishStage Stage = PublishStage::Content;
    // A publish sends a file that replaces one on the server (or a big one)
    // under this hidden name first and renames it into place; empty: straight
    // to Name.
    QString Temporary;
    qint64 ResumeFrom = 0; // bytes of Temporary the server holds already
    QString RecordPath;    // Send, Remove of a publish: the file's path in the record
    qint64 Modified = 0;   // Send of a publish: the local file's time when planned
    bool Orphan = false;   // Remove: a file an earlier publish sent that the gallery lost
    bool Replaces = false; // Send of a publish: the server holds a file of this name
    // Send of a publish: a copy of Local with the place the photo was taken
    // removed goes instead (the user's own file is never changed). Copy is
    // that copy once made, CopySize its size; Size stays the local file's.
    bool WithoutLocation = false;
    QString Copy;
    qint64 CopySize = -1;

    const QString& SendPath() const { return Copy.isEmpty() ? Local : Copy; }
    qint64 SendSize() const { return CopySize >= 0 ? CopySize : Size; }

    bool operator==(const PublishStep& other) const {
        return Type == other.Type && Local == other.Local && Folder == other.Folder &&
               Name == other.Name && Shown == other.Shown && Size == other.Size &&
               Stage == other.Stage && Temporary == other.Temporary &&
               ResumeFrom == other.ResumeFrom && Orphan == other.Orphan &&
               WithoutLocation == other.WithoutLocation;
    }
};

// Something named or found that is not sent, and why.
struct PlanNote {
    QString Shown;
    QString Why;
    bool operator==(const PlanNote& other) const {
        return Shown == other.Shown && Why == other.Why;
    }
};

// Why the plans leave a picture behind on purpose, as PlanNote::Why says it:
// its pages show its web copy and link no original, or it holds the place
// where it was taken and the user chose to leave it out (KeepBack with this).
QString WebCopyOnlyReason();
QString HoldsLocationReason();

// What an upload or a publish does: it can be printed, compared and run by
// the Publisher on any connection. The steps come in the order they may run:
// the folders, parents first; the files by stage; the removals.
struct PublishPlan {
    QList<PublishStep> Steps;
    // Named but cannot be sent (missing): failures of the run.
    QList<PlanNote> Refused;
    // Named and no regular file (a pipe, a device): then nothing is sent at all,
    // since such a name is a mistake the user has to see first.
    QList<PlanNote> Blocking;
    // Left out on purpose, told but no failure: links leading out of a folder,
    // what is no regular file inside one, the hidden pieces of a gallery run.
    QList<PlanNote> LeftOut;
    // Pictures of a gallery with web copies that stay behind, as its pages
    // want: a picture whose web copy a page shows and no page links (the
    // originals are not published, or browsers show none of its kind).
    QList<PlanNote> KeptBack;
    // The Send steps (indexes into Steps) of originals a gallery with web
    // copies publishes that hold the place they were taken: the window asks,
    // the command line warns.
    QList<int> Located;

    // A publish: the gallery's folder (where the record is kept), the record's
    // entries of the files that stay as they are, and how many those are.
    bool IsPublish = false;
    QStringList GalleryFolder;
    PublishRecord Kept;
    int UpToDate = 0;

    int FileCount() const;
    qint64 ByteCount() const; // what is still to send, resumed files counting their rest
    QList<PublishStep> Orphans() const;
    // One line a step, as --dry-run prints it.
    QStringList Describe() const;
    // Takes the Send steps given (indexes into Steps) out, with the reason:
    // into KeptBack (they stay behind as asked) or Refused (a failure of the
    // run). Located is emptied of them.
    void KeepBack(const QList<int>& steps, const QString& why);
    void Refuse(const QList<int>& steps, const QString& why);

private:
    void TakeOut(const QList<int>& steps, const QString& why, QList<PlanNote>& into);
};

// The plan for sending paths (files and folders, in that order) into
// remoteFolder ("" the folder the session is in, "/x/y" from the server's root,
// "x/y" below the current one), straight under their own names. A folder goes
// with its files and subfolders; an index page that shows thumbnails takes its
// thumbs folder along. The .htaccess of a folder goes before everything else
// of it, and along with the pages named from that folder although it is
// hidden. Picture pages that show web copies take their web folder along
// before them (in a folder, it goes right after the .htaccess), and the
// pictures they show a web copy of without linking stay behind (KeptBack); the
// originals they link are looked at for the place they were taken (Located).
PublishPlan PlanUpload(const QStringList& paths, const QString& remoteFolder = QString());

// The local side of a publish: the gallery folder's files below it, by their
// path in the record ("thumbs/a.jpg.jpg"), and what is left out.
struct LocalGalleryFile {
    QString Path;   // the local file
    QString Record; // its path below the gallery folder
    qint64 Size = 0;
    qint64 Modified = 0;
};
struct LocalGallery {
    QString Folder;                // the gallery folder, absolute
    QList<LocalGalleryFile> Files; // in the order an upload of the folder sends them
    QStringList Folders;           // below the gallery folder, parents first
    QList<PlanNote> LeftOut;
    // The originals the gallery's pages link that hold the place they were
    // taken, by their path below the gallery folder.
    QSet<QString> Located;
};
LocalGallery ReadLocalGallery(const QString& folder);

// What the server holds below the gallery's folder.
struct ServerGallery {
    bool Exists = false;                 // the gallery's folder is there
    std::optional<PublishRecord> Record; // as fetched; nothing when missing or not ours
    QDateTime RecordTime;                // the record's own time on the server
    QMap<QString, RemoteItem> Files;     // by path below the gallery folder, hidden ones too
    QSet<QString> Folders;               // by path below it
};

// The local files whose digest decides whether they changed: the record names
// them with their size but another time (a page written again, perhaps with
// the same bytes).
QStringList FilesToDigest(const LocalGallery& local, const ServerGallery& server);

// The files whose time on the server decides and whose listing told it
// roughly at best (LIST): asking the server for the exact time (MDTM) may
// spare sending them. Paths below the gallery folder.
QStringList FilesToStat(const LocalGallery& local, const ServerGallery& server);

// What a publish does with the originals that hold the place they were taken
// (LocalGallery::Located).
struct LocationChoice {
    // They go as copies without it: one the server holds as it is goes
    // again; a copy sent before stays while the original is unchanged.
    bool StripLocation = false;
    // These (paths below the gallery folder) are not published this time: as
    // a file the gallery no longer has, an orphan when the record names it.
    QSet<QString> LeaveOut;
};

// The plan of a publish of local into remoteFolder/<its folder's name>, as
// "upload FOLDER" sends it, sending only what the server does not have yet.
// digests: of FilesToDigest's files, by local path. Orphans are planned as
// removals whenever the server holds them; the Publisher runs them only when
// that is asked for. Located lists the sends of originals that go with the
// place they were taken. A copy sent without it is up to date while the
// local file is as the record says; the server's listing alone never tells
// such a copy, so without the record it is sent again.
PublishPlan PlanPublish(const LocalGallery& local, const QString& remoteFolder,
                        const ServerGallery& server, const QMap<QString, QByteArray>& digests,
                        const LocationChoice& location = {});

// The hidden name a publish sends a file under before renaming it into place:
// the same for the same file and the same local size and time, so that a
// publish cut off can go on with it.
QString TemporaryName(const QString& recordPath, qint64 size, qint64 modified,
                      bool withoutLocation = false);

// The remote folder as components ("/" first when it starts at the root).
QStringList RemoteFolderParts(const QString& remoteFolder);

} // namespace ardok
