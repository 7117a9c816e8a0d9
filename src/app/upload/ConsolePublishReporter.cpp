#include "ConsolePublishReporter.h"

#include "TerminalText.h"

#include <unistd.h>

namespace ardok {

namespace {

// File names and server replies may hold control characters: shown escaped.
std::string Local8(const QString& text) {
    return TerminalText(text.toStdString());
}

} // namespace

ConsolePublishReporter::ConsolePublishReporter(std::ostream& err)
    : err_(err), terminal_(isatty(STDERR_FILENO) != 0) {}

void ConsolePublishReporter::Fail(const QString& what, const QString& why) {
    ++failures_;
    err_ << "ardok-folimar upload: " << Local8(what) << ": " << Local8(why) << "\n";
}

std::string RefusedPeerText(const PeerIdentity& peer) {
    const bool certificate = peer.Type == PeerIdentity::Kind::Certificate;
    const std::string what = certificate ? "certificate" : "host key";
    if (peer.Changed())
        return "the " + what + " of " + Local8(peer.Host) + " has changed and is refused: it is " +
               Local8(peer.Fingerprint) + ", trusted before was " + Local8(peer.Remembered);
    std::string text = "the " + what + " of " + Local8(peer.Host) + " is not trusted (" +
                       Local8(peer.Problems.join(QStringLiteral("; "))) + ")";
    if (certificate)
        text += "; issued to " + Local8(peer.Subject) + " by " + Local8(peer.Issuer) +
                ", valid until " + Local8(peer.ValidUntil.toString(Qt::ISODate));
    else
        text += "; a " + Local8(peer.KeyType) + " key";
    return text + ". If it is the server's, run again with --trust-fingerprint " +
           Local8(peer.Fingerprint);
}

bool ConsolePublishReporter::AcceptPeer(const PeerIdentity&) {
    return false; // the command line never remembers one
}

void ConsolePublishReporter::PlainFallback(const QString& host) {
    err_ << "ardok-folimar upload: warning: " << Local8(host)
         << " does not offer TLS; the password and the files go in clear\n";
}

void ConsolePublishReporter::LeftOut(const PlanNote& note) {
    err_ << "ardok-folimar upload: warning: " << Local8(note.Shown) << ": not sent, "
         << Local8(note.Why) << "\n";
}

void ConsolePublishReporter::FolderFailed(const PublishStep& step, const FtpResult& result) {
    if (step.Type == PublishStep::Kind::Leave)
        Fail(step.Shown, QStringLiteral("cannot go back to the parent folder: ") + result.Text);
    else
        Fail(step.Shown, QStringLiteral("cannot make or enter the remote folder: ") + result.Text);
}

void ConsolePublishReporter::SendStarted(const PublishStep& step) {
    lastPercent_ = -1;
    err_ << "uploading " << Local8(step.Shown) << " (" << step.Size << " bytes)\n";
}

void ConsolePublishReporter::SendProgress(const PublishStep& step, qint64 sent, qint64 total) {
    if (!terminal_ || total <= 0)
        return;
    const int percent = static_cast<int>(sent * 100 / total);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    err_ << "\r  " << Local8(step.Shown) << " " << percent << "% (" << sent << "/" << total << ")"
         << std::flush;
}

void ConsolePublishReporter::SendDone(const PublishStep& step, const FtpResult& result) {
    if (terminal_ && lastPercent_ >= 0)
        err_ << "\n";
    if (!result.Ok) {
        Fail(step.Shown, result.Text);
        return;
    }
    err_ << Local8(step.Shown) << ": uploaded\n";
}

void ConsolePublishReporter::NotSent(const PublishStep& step) {
    Fail(step.Shown, QStringLiteral("not sent: the connection was lost"));
}

} // namespace ardok
