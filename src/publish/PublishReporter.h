#pragma once

#include "FtpClient.h"
#include "PeerIdentity.h"
#include "PublishPlan.h"

#include <QList>
#include <QString>

namespace ardok {

// How far a run is: files and bytes done of all, and the time it may still
// take (-1 while unknown).
struct PublishProgress {
    int FilesDone = 0;
    int FilesTotal = 0;
    qint64 BytesDone = 0;
    qint64 BytesTotal = 0;
    int SecondsLeft = -1;
};

// A lost connection about to be tried again: the try (1 for the first), of
// how many at most, after how long, and why the connection went.
struct ReconnectAttempt {
    int Try = 1;
    int Tries = 5;
    int WaitSeconds = 1;
    QString Reason;
};

// What a Publisher tells and asks while it logs in and runs a plan; the
// upload window, the command line and the tests each answer it their way.
class PublishReporter {
public:
    virtual ~PublishReporter() = default;

    // A certificate or host key that does not verify and was not trusted
    // before (never a changed one): true to trust it for good and go on.
    virtual bool AcceptPeer(const PeerIdentity& peer) = 0;
    // TLS when offered: the server offers none; the session goes on in clear.
    virtual void PlainFallback(const QString& host) { (void)host; }

    // Left out on purpose before anything is sent (no failure).
    virtual void LeftOut(const PlanNote& note) { (void)note; }
    // A folder could not be made or entered; what is in it is not sent.
    virtual void FolderFailed(const PublishStep& step, const FtpResult& result) = 0;
    virtual void SendStarted(const PublishStep& step) { (void)step; }
    virtual void SendProgress(const PublishStep& step, qint64 sent, qint64 total) {
        (void)step, (void)sent, (void)total;
    }
    virtual void SendDone(const PublishStep& step, const FtpResult& result) = 0;
    // The connection was lost for good: the step does not run.
    virtual void NotSent(const PublishStep& step) { (void)step; }
    // Of the whole run, now and then and after each file.
    virtual void Progress(const PublishProgress& progress) { (void)progress; }
    // A connection was lost and is tried again, and is back.
    virtual void Reconnecting(const ReconnectAttempt& attempt) { (void)attempt; }
    virtual void Reconnected() {}

    // A publish reads what the server holds of the gallery's folder (shown as
    // "trip/"), then tells what it will do (all of it, for --dry-run).
    virtual void Surveying(const QString& shown) { (void)shown; }
    virtual void Planned(const PublishPlan& plan) { (void)plan; }
    // Originals the gallery links that hold the place they were taken, about
    // to go as they are: true to send them so, false to leave them out of
    // this publish. Asked once, before anything is sent.
    virtual bool SendLocated(const QList<PublishStep>& located) {
        (void)located;
        return true;
    }
    // The run goes on this many connections at once.
    virtual void Connections(int count) { (void)count; }
    // Files an earlier publish sent that the gallery no longer has; asked once,
    // after every file was sent: true to remove them from the server.
    virtual bool ConfirmRemoval(const QList<PublishStep>& orphans) {
        (void)orphans;
        return false;
    }
    virtual void RemoveDone(const PublishStep& step, const FtpResult& result) {
        (void)step, (void)result;
    }
};

// How a run went.
struct PublishSummary {
    int Sent = 0;
    int Failed = 0;    // files and folders
    bool Lost = false; // the connection went away during the run and did not come back
    int UpToDate = 0;  // a publish found them on the server as they are
    int Removed = 0;
    int OrphansLeft = 0; // not removed: not asked for, or declined
    int Reconnects = 0;
    int Connections = 1;
    bool RecordWritten = false;
    bool DryRun = false;

    // Every file of the gallery is on the server as it is here.
    bool AllInPlace() const { return Failed == 0 && !Lost; }
};

} // namespace ardok
