#pragma once

#include "PublishReporter.h"

#include <ostream>

namespace ardok {

// "ardok-folimar upload" on stderr: each file as it goes, every failure with
// the server's reply, a bar of percents on a terminal. Certificates and host
// keys that do not verify are refused here (the option --trust-fingerprint
// trusts one for the run before the login).
class ConsolePublishReporter : public PublishReporter {
public:
    explicit ConsolePublishReporter(std::ostream& err);

    void Fail(const QString& what, const QString& why);
    int Failures() const { return failures_; }

    bool AcceptPeer(const PeerIdentity& peer) override;
    void PlainFallback(const QString& host) override;
    void LeftOut(const PlanNote& note) override;
    void FolderFailed(const PublishStep& step, const FtpResult& result) override;
    void SendStarted(const PublishStep& step) override;
    void SendProgress(const PublishStep& step, qint64 sent, qint64 total) override;
    void SendDone(const PublishStep& step, const FtpResult& result) override;
    void NotSent(const PublishStep& step) override;

private:
    std::ostream& err_;
    bool terminal_ = false;
    int failures_ = 0;
    int lastPercent_ = -1;
};

// What the user is told about a certificate or host key refused at login.
std::string RefusedPeerText(const PeerIdentity& peer);

} // namespace ardok
