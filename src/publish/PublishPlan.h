#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ardok {

// One step of an upload. Enter goes into a remote folder, making it where it
// is missing; Leave goes back up; Send stores a local file under a name in the
// remote folder the steps are in.
struct PublishStep {
    enum class Kind { Enter, Leave, Send };
    Kind Type = Kind::Send;
    QString Local; // Send: the local file
    QString Name;  // Enter: the folder ("/": the server's root); Send: the remote name
    QString Shown; // as the user reads it: "trip/thumbs/a.jpg.jpg", "trip/"
    qint64 Size = 0;

    bool operator==(const PublishStep& other) const {
        return Type == other.Type && Local == other.Local && Name == other.Name &&
               Shown == other.Shown && Size == other.Size;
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

// What an upload does, decided before any connection: it can be printed,
// compared and run by the Publisher on any connection.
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

    int FileCount() const;
    qint64 ByteCount() const;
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
// "x/y" below the current one). A folder goes with its files, then its
// subfolders; an index page that shows thumbnails takes its thumbs folder
// along. The .htaccess of a folder goes before everything else of it, and
// along with the pages named from that folder although it is hidden. Picture
// pages that show web copies take their web folder along before them (in a
// folder, it goes right after the .htaccess), and the pictures they show a
// web copy of without linking stay behind (KeptBack); the originals they link
// are looked at for the place they were taken (Located).
PublishPlan PlanUpload(const QStringList& paths, const QString& remoteFolder = QString());

} // namespace ardok
