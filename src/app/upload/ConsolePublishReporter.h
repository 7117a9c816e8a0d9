#pragma once

#include "PublishReporter.h"

#include <QStringList>

#include <ostream>
#include <string>

namespace ardok {

// "ardok-folimar upload" and "publish" on stderr: every failure with the
// server's reply; on a terminal one line that keeps telling how far the run
// is, else a plain line for each file. Certificates and host keys that do not
// verify are refused here (the option --trust-fingerprint trusts one for the
// run before the login).
class ConsolePublishReporter : public PublishReporter {
public:
    // command: the word the messages start with ("upload", "publish").
    ConsolePublishReporter(std::ostream& err, const std::string& command = "upload");
    // Whether the output is a terminal (tests set it).
    void SetTerminal(bool terminal) { terminal_ = terminal; }
    // Orphans are removed (--delete): they are not listed as kept then.
    void SetRemovingOrphans(bool removing) { removingOrphans_ = removing; }

    void Fail(const QString& what, const QString& why);
    void Say(const std::string& line);
    void Warn(const std::string& line);
    // Ends the progress line, so that what follows starts on a line of its own.
    void EndProgress();
    // One line for the pictures that stay behind since their pages show only
    // their web copies (LeftOut gathers them): how many, and which. Said
    // once, when a publish starts to read the server, else when asked.
    void TellStayingBehind();
    int Failures() const { return failures_; }

    bool AcceptPeer(const PeerIdentity& peer) override;
    void PlainFallback(const QString& host) override;
    void LeftOut(const PlanNote& note) override;
    void FolderFailed(const PublishStep& step, const FtpResult& result) override;
    void SendStarted(const PublishStep& step) override;
    void SendDone(const PublishStep& step, const FtpResult& result) override;
    void NotSent(const PublishStep& step) override;
    void Progress(const PublishProgress& progress) override;
    void Reconnecting(const ReconnectAttempt& attempt) override;
    void Reconnected() override;
    void Surveying(const QString& shown) override;
    void Planned(const PublishPlan& plan) override;
    // Warns of each and sends them as they are.
    bool SendLocated(const QList<PublishStep>& located) override;
    void RemoveDone(const PublishStep& step, const FtpResult& result) override;

private:
    void ShowProgress();

    std::ostream& err_;
    std::string prefix_;
    bool terminal_ = false;
    bool removingOrphans_ = false;
    int failures_ = 0;
    PublishProgress progress_;
    std::string current_; // the file sent last, for the progress line
    bool lineOpen_ = false;
    QStringList stayingBehind_; // as shown, not told yet
};

// What the user is told about a certificate or host key refused at login.
std::string RefusedPeerText(const PeerIdentity& peer);

// "3.4 MB", "512 bytes": a size as a person reads it.
std::string SizeText(qint64 bytes);
// "12 of 300 files, 3.4 of 20.1 MB, 0:42 left".
std::string ProgressText(const PublishProgress& progress);

} // namespace ardok
