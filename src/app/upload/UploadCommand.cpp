#include "UploadCommand.h"

#include "Connection.h"
#include "ConnectionWait.h"
#include "ConsolePublishReporter.h"
#include "PasswordPrompt.h"
#include "PhotoLocation.h"
#include "PublishPlan.h"
#include "Publisher.h"
#include "StandardOutput.h"
#include "TerminalText.h"
#include "TrustStore.h"
#include "UploadOptions.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace ardok {

namespace {

constexpr const char* kPasswordVariable = "ARDOK_FOLIMAR_PASSWORD";

// A text for the messages on stderr: file names and server replies may hold
// control characters, which are shown escaped.
std::string Local8(const QString& text) {
    return TerminalText(text.toStdString());
}

int UsageError(std::ostream& err, const std::string& problem) {
    err << "ardok-folimar upload: " << TerminalText(problem) << "\n"
        << "Try 'ardok-folimar upload --help'.\n";
    return 2;
}

PublishProtocol ProtocolOf(const std::string& name) {
    if (name == "ftps")
        return PublishProtocol::FtpTlsRequired;
    if (name == "sftp")
        return PublishProtocol::Sftp;
    return PublishProtocol::Ftp;
}

template <typename Start> void RunToEnd(Start start) {
    QEventLoop loop;
    bool done = false;
    start([&] {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Every picture of the plan that holds the place where it was taken is sent
// as a copy without it, made in folder; a picture that cannot be copied so is
// not sent at all (a failure of the run, told here).
void SendCopiesWithoutLocation(PublishPlan& plan, const QTemporaryDir& folder,
                               ConsolePublishReporter& reporter, std::ostream& err) {
    QList<int> failed;
    for (int i = 0; i < plan.Steps.size(); ++i) {
        PublishStep& step = plan.Steps[i];
        if (step.Type != PublishStep::Kind::Send || !HoldsLocation(LocalPath(step.Local)))
            continue;
        const QString copy = folder.filePath(QString::number(i) + QStringLiteral("-") + step.Name);
        const std::string why = folder.isValid()
                                    ? CopyWithoutLocation(LocalPath(step.Local), LocalPath(copy))
                                    : "no temporary folder for a copy without it";
        if (!why.empty()) {
            reporter.Fail(step.Shown, QString::fromStdString(why));
            failed << i;
            continue;
        }
        err << "ardok-folimar upload: " << Local8(step.Shown)
            << " holds the place where it was taken: a copy without it is sent\n";
        step.Local = copy;
        step.Size = QFileInfo(copy).size();
    }
    plan.Located.clear();
    plan.Refuse(failed, QStringLiteral("the place where it was taken could not be removed"));
}

void WarnOfLocations(const PublishPlan& plan, std::ostream& err) {
    for (const int i : plan.Located)
        err << "ardok-folimar upload: warning: " << Local8(plan.Steps[i].Shown)
            << " holds the place where it was taken (GPS) and is sent as it is; "
               "--strip-location sends a copy without it\n";
}

} // namespace

int RunUploadCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args(argv, argv + argc);
    const ParsedUploadOptions parsed = ParseUploadOptions(args);
    if (!parsed.Ok())
        return UsageError(err, parsed.UsageError);
    const UploadOptions& options = parsed.Options;
    if (options.Help)
        return PrintAndCheck(out, err, UploadHelpText(), 0);

    const PublishProtocol protocol = ProtocolOf(options.Protocol);
    QStringList paths;
    for (const std::string& path : options.Paths)
        paths << QString::fromStdString(path);
    PublishPlan plan = PlanUpload(paths, QString::fromStdString(options.RemoteFolder));
    // A pipe or a device named among the files would block or never end: nothing
    // is sent, and the server is not even asked.
    if (!plan.Blocking.isEmpty()) {
        for (const PlanNote& note : plan.Blocking)
            err << "ardok-folimar upload: " << Local8(note.Shown) << ": " << Local8(note.Why)
                << "\n";
        err << "ardok-folimar upload: nothing was sent\n";
        return 1;
    }

    // SFTP asks for the password only when no key and no agent logs in.
    std::optional<std::string> password;
    if (const char* fromEnvironment = std::getenv(kPasswordVariable))
        password = fromEnvironment;
    else if (protocol != PublishProtocol::Sftp)
        password = PromptForPassword("Password for " + options.User + ": ");
    if (!password && protocol != PublishProtocol::Sftp)
        return UsageError(err, std::string("no password: set ") + kPasswordVariable +
                                   " or run on a terminal");

    ConnectionOptions connection;
    connection.Protocol = protocol;
    connection.HostField = QString::fromStdString(options.Host);
    connection.User = QString::fromStdString(options.User);
    connection.Password = QString::fromStdString(password.value_or(std::string()));
    connection.Passive = options.Passive;
    for (const std::string& fingerprint : options.TrustedFingerprints)
        connection.TrustedFingerprints << QString::fromStdString(fingerprint);
    // Certificates accepted in the window count; this command never adds one.
    connection.CertificatesFile = TrustStore::DefaultFile();
    connection.IdentityFile = QString::fromStdString(options.IdentityFile);
    connection.KnownHostsFile = QString::fromStdString(options.KnownHostsFile);
    const auto session = MakeConnection(protocol);
    session->SetOptions(connection);
    session->SetSecretQuestion([&options](Connection::Secret secret, const QString& about) {
        const std::string prompt = secret == Connection::Secret::KeyPassphrase
                                       ? "Passphrase for " + about.toStdString() + ": "
                                       : "Password for " + about.toStdString() + ": ";
        (void)options;
        const auto typed = PromptForPassword(prompt);
        return typed ? std::optional<QString>(QString::fromStdString(*typed)) : std::nullopt;
    });
    ConsolePublishReporter reporter(err);
    Publisher publisher(*session, reporter);

    FtpResult connected;
    RunToEnd([&](auto done) {
        publisher.LogIn([&, done](const FtpResult& result) {
            connected = result;
            done();
        });
    });
    if (!connected.Ok) {
        if (connected.Failure == FtpFailure::Untrusted)
            err << "ardok-folimar upload: " << RefusedPeerText(session->Peer()) << "\n";
        else if (connected.Failure == FtpFailure::InvalidHost) // it names the host itself
            err << "ardok-folimar upload: " << Local8(connected.Text) << "\n";
        else
            err << "ardok-folimar upload: cannot log in to " << TerminalText(options.Host) << ": "
                << Local8(connected.Text) << "\n";
        return 1;
    }
    if (protocol == PublishProtocol::Ftp || session->Encryption().isEmpty())
        err << "connected to " << options.Host << ", not encrypted\n";
    else
        err << "connected to " << options.Host << ", encrypted (" << Local8(session->Encryption())
            << ")\n";

    for (const PlanNote& note : plan.Refused)
        reporter.Fail(note.Shown, note.Why);
    if (!plan.KeptBack.isEmpty())
        err << "ardok-folimar upload: " << plan.KeptBack.size()
            << (plan.KeptBack.size() == 1 ? " picture stays" : " pictures stay")
            << " behind: the pages show web copies and do not link them\n";
    // Made before the run, removed after it.
    QTemporaryDir located(QDir::tempPath() + QStringLiteral("/ardok-located-XXXXXX"));
    if (options.StripLocation)
        SendCopiesWithoutLocation(plan, located, reporter, err);
    else
        WarnOfLocations(plan, err);
    PublishSummary summary;
    RunToEnd([&](auto done) {
        publisher.Run(plan, [&, done](const PublishSummary& result) {
            summary = result;
            done();
        });
    });

    if (session->IsConnected()) {
        const FtpResult quit = WaitFor(*session, [&] { return session->LogOut(); });
        if (!quit.Ok)
            err << "ardok-folimar upload: " << Local8(quit.Text) << "\n";
    }
    return summary.Failed == 0 ? 0 : 1;
}

} // namespace ardok
