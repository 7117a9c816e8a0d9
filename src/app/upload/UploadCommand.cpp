#include "UploadCommand.h"

#include "CommandSession.h"
#include "ConsolePublishReporter.h"
#include "LibraryPath.h"
#include "PhotoLocation.h"
#include "PublishPlan.h"
#include "Publisher.h"
#include "StandardOutput.h"
#include "TerminalText.h"
#include "UploadOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace ardok {

namespace {

// A text for the messages on stderr: file names and server replies may hold
// control characters, which are shown escaped.
std::string Local8(const QString& text) {
    return TerminalText(text.toStdString());
}

// Every picture of the plan that holds the place where it was taken is sent
// as a copy without it, made in folder; a picture that cannot be copied so is
// not sent at all (a failure of the run, told here).
void SendCopiesWithoutLocation(PublishPlan& plan, const QTemporaryDir& folder,
                               ConsolePublishReporter& reporter, std::ostream& err) {
    QList<int> failed;
    for (int i = 0; i < plan.Steps.size(); ++i) {
        PublishStep& step = plan.Steps[i];
        if (step.Type != PublishStep::Kind::Send || !HoldsLocation(ToLibraryPath(step.Local)))
            continue;
        const QString copy = folder.filePath(QString::number(i) + QStringLiteral("-") + step.Name);
        const std::string why =
            folder.isValid() ? CopyWithoutLocation(ToLibraryPath(step.Local), ToLibraryPath(copy))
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
    const UploadOptions& options = parsed.Options;
    CommandSession session(options, "upload", err);
    if (!parsed.Ok())
        return session.UsageError(parsed.UsageError);
    if (options.Help)
        return PrintAndCheck(out, err, UploadHelpText(), 0);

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
    if (!session.FindPassword())
        return 2;

    const auto connection = session.Open();
    ConsolePublishReporter reporter(err, "upload");
    Publisher publisher(*connection, reporter);
    if (!session.LogIn(publisher, *connection))
        return 1;

    for (const PlanNote& note : plan.Refused)
        reporter.Fail(note.Shown, note.Why);
    for (const PlanNote& note : plan.KeptBack)
        reporter.LeftOut(note);
    reporter.TellStayingBehind();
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
    reporter.EndProgress();
    session.LogOut(*connection);
    return summary.Failed == 0 ? 0 : 1;
}

} // namespace ardok
