#include "PublishCommand.h"

#include "CommandSession.h"
#include "ConsolePublishReporter.h"
#include "Publisher.h"
#include "StandardOutput.h"
#include "TerminalText.h"
#include "UploadOptions.h"

#include <QFileInfo>
#include <QString>

#include <string>
#include <vector>

namespace ardok {

namespace {

// The plan as --dry-run tells it: what would be sent and removed, one a line.
std::string PlanText(const PublishPlan& plan) {
    std::string text;
    for (const PublishStep& step : plan.Steps) {
        const std::string shown = TerminalText(step.Shown.toStdString());
        if (step.Type == PublishStep::Kind::Send)
            text +=
                "send " + shown + " (" + SizeText(step.Size) +
                (step.WithoutLocation ? ", a copy without the place it was taken" : std::string()) +
                (step.ResumeFrom > 0 ? ", " + SizeText(step.ResumeFrom) + " there already"
                                     : std::string()) +
                ")\n";
        else if (step.Type == PublishStep::Kind::Remove && step.Orphan)
            text += "remove " + shown + " (no longer in the gallery)\n";
    }
    return text;
}

std::string SummaryText(const PublishSummary& summary) {
    std::string text = "published: " + std::to_string(summary.Sent) + " sent, " +
                       std::to_string(summary.UpToDate) + " up to date";
    if (summary.Removed > 0)
        text += ", " + std::to_string(summary.Removed) + " removed";
    if (summary.Failed > 0)
        text += ", " + std::to_string(summary.Failed) + " failed";
    text += summary.Connections == 1
                ? ", on 1 connection"
                : ", on " + std::to_string(summary.Connections) + " connections";
    if (summary.Reconnects > 0)
        text += ", logged in again " + std::to_string(summary.Reconnects) +
                (summary.Reconnects == 1 ? " time" : " times");
    return text;
}

} // namespace

int RunPublishCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args(argv, argv + argc);
    const ParsedUploadOptions parsed = ParsePublishOptions(args);
    const UploadOptions& options = parsed.Options;
    CommandSession session(options, "publish", err);
    if (!parsed.Ok())
        return session.UsageError(parsed.UsageError);
    if (options.Help)
        return PrintAndCheck(out, err, PublishHelpText(), 0);
    const QString folder = QString::fromStdString(options.Paths.front());
    if (!QFileInfo(folder).isDir())
        return session.UsageError("'" + options.Paths.front() + "' is no folder");
    if (QFileInfo(QFileInfo(folder).absoluteFilePath()).fileName().isEmpty())
        return session.UsageError("the root of a disk is no gallery folder");
    if (!session.FindPassword())
        return 2;

    const auto connection = session.Open();
    ConsolePublishReporter reporter(err, "publish");
    reporter.SetRemovingOrphans(options.Delete);
    Publisher publisher(*connection, reporter);
    if (!session.LogIn(publisher, *connection))
        return 1;

    PublishRequest request;
    request.LocalFolder = folder;
    request.RemoteFolder = QString::fromStdString(options.RemoteFolder);
    request.Connections = options.Connections;
    request.DryRun = options.DryRun;
    request.StripLocation = options.StripLocation;
    request.OrphanRule =
        options.Delete ? PublishRequest::Orphans::Remove : PublishRequest::Orphans::Keep;
    request.OpenConnection = [&session] { return session.Open(); };
    PublishSummary summary;
    RunToEnd([&](auto done) {
        publisher.Publish(request, [&, done](const PublishSummary& result) {
            summary = result;
            done();
        });
    });
    reporter.TellStayingBehind(); // when the server was never read
    reporter.EndProgress();
    session.LogOut(*connection);
    if (options.DryRun) {
        if (summary.Lost)
            return 1;
        return PrintAndCheck(out, err, PlanText(publisher.LastPlan()), 0);
    }
    err << SummaryText(summary) << "\n";
    return summary.AllInPlace() ? 0 : 1;
}

} // namespace ardok
