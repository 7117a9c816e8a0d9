#include "CommandSession.h"

#include "ConnectionWait.h"
#include "ConsolePublishReporter.h"
#include "PasswordPrompt.h"
#include "Publisher.h"
#include "TerminalText.h"
#include "TrustStore.h"

#include <QtGlobal>

#include <optional>

namespace ardok {

namespace {

constexpr const char* kPasswordVariable = "ARDOK_FOLIMAR_PASSWORD";

// A text for the messages on stderr: file names and server replies may hold
// control characters, which are shown escaped.
std::string Local8(const QString& text) {
    return TerminalText(text.toStdString());
}

PublishProtocol ProtocolOf(const std::string& name) {
    if (name == "ftps")
        return PublishProtocol::FtpTlsRequired;
    if (name == "sftp")
        return PublishProtocol::Sftp;
    return PublishProtocol::Ftp;
}

} // namespace

CommandSession::CommandSession(const UploadOptions& options, const std::string& command,
                               std::ostream& err)
    : words_(options), command_(command), err_(err),
      typed_(std::make_shared<QMap<QString, QString>>()) {
    options_.Protocol = ProtocolOf(options.Protocol);
    options_.HostField = QString::fromStdString(options.Host);
    options_.User = QString::fromStdString(options.User);
    options_.Passive = options.Passive;
    for (const std::string& fingerprint : options.TrustedFingerprints)
        options_.TrustedFingerprints << QString::fromStdString(fingerprint);
    // Certificates accepted in the window count; the command line never adds one.
    options_.CertificatesFile = TrustStore::DefaultFile();
    options_.IdentityFile = QString::fromStdString(options.IdentityFile);
    options_.KnownHostsFile = QString::fromStdString(options.KnownHostsFile);
}

int CommandSession::UsageError(const std::string& problem) {
    err_ << "ardok-folimar " << command_ << ": " << TerminalText(problem) << "\n"
         << "Try 'ardok-folimar " << command_ << " --help'.\n";
    return 2;
}

bool CommandSession::FindPassword() {
    // SFTP asks for the password only when no key and no agent logs in.
    // Qt reads the variable by its wide form on Windows, where the narrow one
    // holds only the letters of the ANSI code page.
    std::optional<std::string> password;
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        password = qEnvironmentVariable(kPasswordVariable).toStdString();
    else if (options_.Protocol != PublishProtocol::Sftp)
        password = PromptForPassword("Password for " + words_.User + ": ");
    if (!password && options_.Protocol != PublishProtocol::Sftp) {
        UsageError(std::string("no password: set ") + kPasswordVariable + " or run on a terminal");
        return false;
    }
    options_.Password = QString::fromStdString(password.value_or(std::string()));
    return true;
}

std::unique_ptr<Connection> CommandSession::Open() {
    auto session = MakeConnection(options_.Protocol);
    session->SetOptions(options_);
    auto typed = typed_;
    session->SetSecretQuestion([typed](Connection::Secret secret, const QString& about) {
        const QString key = QString::number(static_cast<int>(secret)) + about;
        if (typed->contains(key))
            return std::optional<QString>(typed->value(key));
        const std::string prompt = secret == Connection::Secret::KeyPassphrase
                                       ? "Passphrase for " + about.toStdString() + ": "
                                       : "Password for " + about.toStdString() + ": ";
        const auto answer = PromptForPassword(prompt);
        if (!answer)
            return std::optional<QString>();
        typed->insert(key, QString::fromStdString(*answer));
        return std::optional<QString>(typed->value(key));
    });
    return session;
}

bool CommandSession::LogIn(Publisher& publisher, Connection& connection) {
    FtpResult connected;
    RunToEnd([&](auto done) {
        publisher.LogIn([&, done](const FtpResult& result) {
            connected = result;
            done();
        });
    });
    const std::string prefix = "ardok-folimar " + command_ + ": ";
    if (!connected.Ok) {
        if (connected.Failure == FtpFailure::Untrusted)
            err_ << prefix << RefusedPeerText(connection.Peer()) << "\n";
        else if (connected.Failure == FtpFailure::InvalidHost) // it names the host itself
            err_ << prefix << Local8(connected.Text) << "\n";
        else
            err_ << prefix << "cannot log in to " << TerminalText(words_.Host) << ": "
                 << Local8(connected.Text) << "\n";
        return false;
    }
    if (options_.Protocol == PublishProtocol::Ftp || connection.Encryption().isEmpty())
        err_ << "connected to " << words_.Host << ", not encrypted\n";
    else
        err_ << "connected to " << words_.Host << ", encrypted (" << Local8(connection.Encryption())
             << ")\n";
    return true;
}

void CommandSession::LogOut(Connection& connection) {
    if (!connection.IsConnected())
        return;
    const FtpResult quit = WaitFor(connection, [&] { return connection.LogOut(); });
    if (!quit.Ok)
        err_ << "ardok-folimar " << command_ << ": " << Local8(quit.Text) << "\n";
}

} // namespace ardok
