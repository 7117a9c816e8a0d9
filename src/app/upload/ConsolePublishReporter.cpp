#include "ConsolePublishReporter.h"

#include "StayingBehind.h"
#include "TerminalText.h"

#include <cstdio>
#include <unistd.h>

namespace ardok {

namespace {

// File names and server replies may hold control characters: shown escaped.
std::string Local8(const QString& text) {
    return TerminalText(text.toStdString());
}

std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string TimeText(int seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace

std::string SizeText(qint64 bytes) {
    if (bytes < 1000)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < 1000 * 1000)
        return OneDecimal(bytes / 1e3) + " kB";
    if (bytes < 1000LL * 1000 * 1000)
        return OneDecimal(bytes / 1e6) + " MB";
    return OneDecimal(bytes / 1e9) + " GB";
}

std::string ProgressText(const PublishProgress& progress) {
    std::string text = std::to_string(progress.FilesDone) + " of " +
                       std::to_string(progress.FilesTotal) + " files, " +
                       SizeText(progress.BytesDone) + " of " + SizeText(progress.BytesTotal);
    if (progress.SecondsLeft >= 0)
        text += ", " + TimeText(progress.SecondsLeft) + " left";
    return text;
}

ConsolePublishReporter::ConsolePublishReporter(std::ostream& err, const std::string& command)
    : err_(err), prefix_("ardok-folimar " + command + ": "), terminal_(isatty(STDERR_FILENO) != 0) {
}

void ConsolePublishReporter::EndProgress() {
    if (!lineOpen_)
        return;
    err_ << "\r\x1b[K" << std::flush; // the line goes; it comes back with the next news
    lineOpen_ = false;
}

void ConsolePublishReporter::ShowProgress() {
    if (!terminal_ || progress_.FilesTotal == 0)
        return;
    std::string line = ProgressText(progress_);
    if (!current_.empty())
        line += "  " + current_.substr(0, 40);
    err_ << "\r" << line << "\x1b[K" << std::flush;
    lineOpen_ = true;
}

void ConsolePublishReporter::Say(const std::string& line) {
    EndProgress();
    err_ << line << "\n";
    ShowProgress();
}

void ConsolePublishReporter::Warn(const std::string& line) {
    Say(prefix_ + "warning: " + line);
}

void ConsolePublishReporter::Fail(const QString& what, const QString& why) {
    ++failures_;
    Say(prefix_ + Local8(what) + ": " + Local8(why));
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
    Warn(Local8(host) + " does not offer TLS; the password and the files go in clear");
}

// Pictures left behind on purpose are no warning each: a gallery whose
// originals are not published would list every one of them.
void ConsolePublishReporter::LeftOut(const PlanNote& note) {
    if (note.Why == WebCopyOnlyReason()) {
        stayingBehind_ << note.Shown;
        return;
    }
    Warn(Local8(note.Shown) + ": not sent, " + Local8(note.Why));
}

void ConsolePublishReporter::TellStayingBehind() {
    if (stayingBehind_.isEmpty())
        return;
    const qsizetype count = stayingBehind_.size();
    Say(prefix_ + std::to_string(count) + (count == 1 ? " picture stays" : " pictures stay") +
        " behind: the pages show web copies and do not link them (" +
        Local8(NamesOfStayingBehind(stayingBehind_)) + ")");
    stayingBehind_.clear();
}

void ConsolePublishReporter::FolderFailed(const PublishStep& step, const FtpResult& result) {
    Fail(step.Shown, QStringLiteral("cannot make or enter the remote folder: ") + result.Text);
}

void ConsolePublishReporter::SendStarted(const PublishStep& step) {
    current_ = Local8(step.Shown);
    if (!terminal_)
        err_ << "uploading " << current_ << " (" << step.Size << " bytes)\n";
}

void ConsolePublishReporter::SendDone(const PublishStep& step, const FtpResult& result) {
    if (!result.Ok) {
        Fail(step.Shown, result.Text);
        return;
    }
    if (!terminal_)
        err_ << Local8(step.Shown) << ": uploaded\n";
}

void ConsolePublishReporter::NotSent(const PublishStep& step) {
    Fail(step.Shown, QStringLiteral("not sent: the connection was lost"));
}

void ConsolePublishReporter::Progress(const PublishProgress& progress) {
    progress_ = progress;
    ShowProgress();
}

void ConsolePublishReporter::Reconnecting(const ReconnectAttempt& attempt) {
    Say(prefix_ + "the connection was lost (" + Local8(attempt.Reason) + "); connecting again in " +
        std::to_string(attempt.WaitSeconds) + " s, try " + std::to_string(attempt.Try) + " of " +
        std::to_string(attempt.Tries));
}

void ConsolePublishReporter::Reconnected() {
    Say(prefix_ + "connected again");
}

void ConsolePublishReporter::Surveying(const QString& shown) {
    TellStayingBehind();
    Say("reading what the server holds of " + Local8(shown));
}

void ConsolePublishReporter::Planned(const PublishPlan& plan) {
    std::string line = std::to_string(plan.FileCount()) + " to send (" +
                       SizeText(plan.ByteCount()) + "), " + std::to_string(plan.UpToDate) +
                       " up to date on the server";
    const QList<PublishStep> orphans = plan.Orphans();
    if (!orphans.isEmpty())
        line += ", " + std::to_string(orphans.size()) + " no longer in the gallery";
    Say(line);
    for (const PublishStep& step : plan.Steps)
        if (step.Type == PublishStep::Kind::Send && step.WithoutLocation)
            Say(prefix_ + Local8(step.Shown) +
                " holds the place where it was taken: a copy without it is sent");
    if (!removingOrphans_)
        for (const PublishStep& orphan : orphans)
            Say("  kept on the server (--delete removes it): " + Local8(orphan.Shown));
}

bool ConsolePublishReporter::SendLocated(const QList<PublishStep>& located) {
    for (const PublishStep& step : located)
        Warn(Local8(step.Shown) + " holds the place where it was taken (GPS) and is sent as it "
                                  "is; --strip-location sends a copy without it");
    return true;
}

void ConsolePublishReporter::RemoveDone(const PublishStep& step, const FtpResult& result) {
    if (!result.Ok) {
        if (step.Orphan)
            Fail(step.Shown, QStringLiteral("cannot remove it: ") + result.Text);
        return;
    }
    if (step.Orphan)
        Say("removed " + Local8(step.Shown));
}

} // namespace ardok
