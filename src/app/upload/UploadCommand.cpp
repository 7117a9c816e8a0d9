#include "UploadCommand.h"

#include "FtpClient.h"
#include "FtpWait.h"
#include "LocalSelection.h"
#include "PasswordPrompt.h"
#include "StandardOutput.h"
#include "TerminalText.h"
#include "ThumbnailUploads.h"
#include "UploadOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdlib>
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

// One upload run: the session, the counts and the messages on stderr.
class UploadRun {
public:
    UploadRun(FtpClient& client, std::ostream& err) : client_(client), err_(err) {
        terminal_ = isatty(STDERR_FILENO) != 0;
        QObject::connect(&client_, &FtpClient::PacketSent, &client_,
                         [this](qint64 sent, qint64 total) { ShowProgress(sent, total); });
    }

    int Failures() const { return failures_; }

    void Fail(const QString& what, const QString& why) {
        ++failures_;
        err_ << "ardok-folimar upload: " << Local8(what) << ": " << Local8(why) << "\n";
    }

    // Left out on purpose: told, but no failure.
    void Warn(const QString& what, const QString& why) {
        err_ << "ardok-folimar upload: warning: " << Local8(what) << ": not sent, " << Local8(why)
             << "\n";
    }

    // Goes into the remote folder, making it first when it is not there yet.
    bool EnterFolder(const QString& name, const QString& shown) {
        if (WaitForFtp(client_, [&] { return client_.ChangeDir(name); }).Ok)
            return true;
        const FtpResult made = WaitForFtp(client_, [&] { return client_.MakeDir(name); });
        const FtpResult entered = WaitForFtp(client_, [&] { return client_.ChangeDir(name); });
        if (entered.Ok)
            return true;
        Fail(shown, QStringLiteral("cannot make or enter the remote folder: ") +
                        (made.Ok ? entered.Text : made.Text));
        return false;
    }

    bool EnterRemotePath(const QString& path) {
        if (path.startsWith(QLatin1Char('/')) && !EnterFolder(QStringLiteral("/"), path))
            return false;
        QString shown;
        for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            shown += (shown.isEmpty() ? QString() : QStringLiteral("/")) + part;
            if (!EnterFolder(part, shown))
                return false;
        }
        return true;
    }

    void SendFile(const QFileInfo& file, const QString& shown) {
        current_ = shown;
        lastPercent_ = -1;
        err_ << "uploading " << Local8(shown) << " (" << file.size() << " bytes)\n";
        const FtpResult result =
            WaitForFtp(client_, [&] { return client_.Upload(file.filePath(), file.fileName()); });
        if (terminal_ && lastPercent_ >= 0)
            err_ << "\n";
        if (!result.Ok) {
            Fail(shown, result.Text);
            if (!client_.IsConnected())
                lost_ = true;
            return;
        }
        err_ << Local8(shown) << ": uploaded\n";
    }

    // The folder's files, then its subfolders, each in a remote folder of the
    // same name; root is the folder the user named.
    void SendFolder(const QDir& folder, const QString& shown, const QString& root) {
        const FolderToSend contents = ReadFolderToSend(folder.path(), root);
        for (const SkippedEntry& skipped : contents.Skipped)
            Warn(shown + QFileInfo(skipped.Path).fileName(), skipped.Reason);
        for (const QFileInfo& file : contents.Files) {
            if (lost_)
                return;
            SendFile(file, shown + file.fileName());
        }
        for (const QFileInfo& sub : contents.Folders) {
            if (lost_)
                return;
            const QString subShown = shown + sub.fileName() + QLatin1Char('/');
            if (!EnterFolder(sub.fileName(), subShown))
                continue;
            SendFolder(QDir(sub.filePath()), subShown, root);
            if (!lost_ && !WaitForFtp(client_, [&] { return client_.ChangeDir(".."); }).Ok) {
                Fail(subShown, QStringLiteral("cannot go back to the parent folder"));
                lost_ = true;
            }
        }
    }

    bool Lost() const { return lost_ || !client_.IsConnected(); }

private:
    void ShowProgress(qint64 sent, qint64 total) {
        if (!terminal_ || total <= 0)
            return;
        const int percent = static_cast<int>(sent * 100 / total);
        if (percent == lastPercent_)
            return;
        lastPercent_ = percent;
        err_ << "\r  " << Local8(current_) << " " << percent << "% (" << sent << "/" << total << ")"
             << std::flush;
    }

    FtpClient& client_;
    std::ostream& err_;
    bool terminal_ = false;
    int failures_ = 0;
    bool lost_ = false;
    QString current_;
    int lastPercent_ = -1;
};

} // namespace

int RunUploadCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args(argv, argv + argc);
    const ParsedUploadOptions parsed = ParseUploadOptions(args);
    if (!parsed.Ok())
        return UsageError(err, parsed.UsageError);
    const UploadOptions& options = parsed.Options;
    if (options.Help)
        return PrintAndCheck(out, err, UploadHelpText(), 0);

    // A pipe or a device named among the files would block or never end: nothing
    // is sent, and the server is not even asked.
    bool refused = false;
    for (const std::string& path : options.Paths) {
        const QString name = QString::fromStdString(path);
        const QFileInfo info(name);
        if (!info.exists() || info.isDir())
            continue; // a missing one is told in turn; the others still go
        if (const QString why = WhyNotARegularFile(name); !why.isEmpty()) {
            err << "ardok-folimar upload: " << TerminalText(path) << ": " << Local8(why) << "\n";
            refused = true;
        }
    }
    if (refused) {
        err << "ardok-folimar upload: nothing was sent\n";
        return 1;
    }

    std::string password;
    if (const char* fromEnvironment = std::getenv(kPasswordVariable)) {
        password = fromEnvironment;
    } else if (auto typed = PromptForPassword("Password for " + options.User + ": ")) {
        password = *typed;
    } else {
        return UsageError(err, std::string("no password: set ") + kPasswordVariable +
                                   " or run on a terminal");
    }

    FtpClient client;
    client.SetHost(QString::fromStdString(options.Host));
    client.SetUser(QString::fromStdString(options.User));
    client.SetPassword(QString::fromStdString(password));
    client.SetPassive(options.Passive);
    UploadRun run(client, err);

    const FtpResult connected = WaitForFtp(client, [&] { return client.Connect(); });
    if (!connected.Ok) {
        if (connected.Failure == FtpFailure::InvalidHost) // it names the host itself
            err << "ardok-folimar upload: " << Local8(connected.Text) << "\n";
        else
            err << "ardok-folimar upload: cannot log in to " << TerminalText(options.Host) << ": "
                << Local8(connected.Text) << "\n";
        return 1;
    }
    if (!run.EnterRemotePath(QString::fromStdString(options.RemoteFolder))) {
        WaitForFtp(client, [&] { return client.Disconnect(); });
        return 1;
    }

    // An index page with thumbnails is of no use on the server without them.
    std::vector<std::string> paths = options.Paths;
    for (std::string& folder : ThumbnailFoldersToSend(options.Paths))
        paths.push_back(std::move(folder));

    for (const std::string& path : paths) {
        if (run.Lost()) {
            run.Fail(QString::fromStdString(path),
                     QStringLiteral("not sent: the connection was lost"));
            continue;
        }
        const QFileInfo info(QString::fromStdString(path));
        if (info.isDir()) {
            const QDir folder(info.absoluteFilePath());
            const QString name = QFileInfo(folder.absolutePath()).fileName();
            if (name.isEmpty()) {
                run.SendFolder(folder, QString(), folder.path());
                continue;
            }
            const QString shown = name + QLatin1Char('/');
            if (!run.EnterFolder(name, shown))
                continue;
            run.SendFolder(folder, shown, folder.path());
            if (!run.Lost() && !WaitForFtp(client, [&] { return client.ChangeDir(".."); }).Ok)
                run.Fail(shown, QStringLiteral("cannot go back to the parent folder"));
        } else if (info.exists()) {
            run.SendFile(info, info.fileName());
        } else {
            run.Fail(QString::fromStdString(path), QStringLiteral("no such file or folder"));
        }
    }

    if (client.IsConnected()) {
        const FtpResult quit = WaitForFtp(client, [&] { return client.Disconnect(); });
        if (!quit.Ok)
            err << "ardok-folimar upload: " << Local8(quit.Text) << "\n";
    }
    return run.Failures() == 0 ? 0 : 1;
}

} // namespace ardok
