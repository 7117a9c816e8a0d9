#pragma once

#include "FtpClient.h"
#include "PeerIdentity.h"
#include "PublishPlan.h"

#include <QString>

namespace ardok {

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
    // The connection was lost: the step does not run.
    virtual void NotSent(const PublishStep& step) { (void)step; }
};

// How a run went.
struct PublishSummary {
    int Sent = 0;
    int Failed = 0;    // files and folders
    bool Lost = false; // the connection went away during the run
};

} // namespace ardok
