#include "UploadCommand.h"

#include "CommandSession.h"
#include "ConsolePublishReporter.h"
#include "PublishPlan.h"
#include "Publisher.h"
#include "StandardOutput.h"
#include "TerminalText.h"
#include "UploadOptions.h"

#include <QString>

#include <string>
#include <vector>

namespace ardok {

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
    const PublishPlan plan = PlanUpload(paths, QString::fromStdString(options.RemoteFolder));
    // A pipe or a device named among the files would block or never end: nothing
    // is sent, and the server is not even asked.
    if (!plan.Blocking.isEmpty()) {
        for (const PlanNote& note : plan.Blocking)
            err << "ardok-folimar upload: " << TerminalText(note.Shown.toStdString()) << ": "
                << TerminalText(note.Why.toStdString()) << "\n";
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
