// The client against a scripted server that misbehaves in one way per case.
#include "FtpClient.h"
#include "FtpEventLog.h"
#include "FtpTestServer.h"
#include "FtpWait.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::FtpEventLog;
using test::FtpTestServer;

enum class Action { ChangeDir, MakeDir, List, Upload };

struct FaultCase {
    const char* name;
    const char* scenario;
    bool passive;
    Action action;
    FtpFailure failure; // None: the operation succeeds
    bool connectedAfter;
    QStringList events; // the operation's events, in order
    const char* text;   // part of the failure text
    QStringList lines;  // the listing lines, for a good List
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpClientFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FtpClientFaultTest, EndsTheOperationAsExpected) {
    const FaultCase& c = GetParam();
    FtpTestServer server("fault_ftp_server.py", {c.scenario});
    ASSERT_NE(server.Port(), 0) << "the fault server did not start";
    QTemporaryDir local;
    const QString file = local.filePath("big.jpg");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(8 * 1024 * 1024, 'p'));
    }

    FtpClient client;
    FtpTimeouts timeouts;
    timeouts.ReplyMs = 1500;
    timeouts.ActiveAcceptMs = 1000;
    client.SetTimeouts(timeouts);
    client.SetHost(server.HostField());
    client.SetUser("u");
    client.SetPassword("p");
    client.SetPassive(c.passive);
    FtpEventLog log(client);
    const FtpResult connected = WaitForFtp(client, [&] { return client.Connect(); });
    ASSERT_TRUE(connected.Ok) << connected.Text.toStdString();
    log.Events.clear();

    QElapsedTimer clock;
    clock.start();
    const FtpResult result = WaitForFtp(client, [&] {
        switch (c.action) {
        case Action::ChangeDir:
            return client.ChangeDir("somewhere");
        case Action::MakeDir:
            return client.MakeDir("new");
        case Action::List:
            return client.List();
        case Action::Upload:
            return client.Upload(file, "big.jpg");
        }
        return false;
    });

    EXPECT_LT(clock.elapsed(), 6000) << "the operation hung";
    EXPECT_EQ(result.Failure, c.failure) << result.Text.toStdString();
    EXPECT_TRUE(result.Text.contains(QString::fromUtf8(c.text))) << result.Text.toStdString();
    // Whether a broken data connection shows its own error first depends on timing.
    if (!c.events.contains("error"))
        log.Events.removeAll("error");
    EXPECT_EQ(log.Events, c.events);
    EXPECT_EQ(client.IsConnected(), c.connectedAfter);
    if (!c.lines.isEmpty())
        EXPECT_EQ(log.Lines, c.lines);
}

const QStringList kTwoLines = {"drwxr-xr-x 2 a a 512 Jan 5 12:00 photos",
                               "-rw-r--r-- 1 a a 900 Jan 5 12:00 index.html"};

INSTANTIATE_TEST_SUITE_P(Faults, FtpClientFaultTest,
                         ::testing::Values(FaultCase{"MultiLineReplies",
                                                     "multiline",
                                                     false,
                                                     Action::ChangeDir,
                                                     FtpFailure::None,
                                                     true,
                                                     {"success 0"},
                                                     "",
                                                     {}},
                                           FaultCase{"Unsupported502",
                                                     "refuse",
                                                     false,
                                                     Action::ChangeDir,
                                                     FtpFailure::ServerReply,
                                                     true,
                                                     {"unsupported 0", "failure 0"},
                                                     "502 CWD not implemented",
                                                     {}},
                                           FaultCase{"Unsupported500",
                                                     "refuse",
                                                     false,
                                                     Action::MakeDir,
                                                     FtpFailure::ServerReply,
                                                     true,
                                                     {"unsupported 1", "failure 1"},
                                                     "500",
                                                     {}},
                                           FaultCase{"Unsupported501",
                                                     "refuse",
                                                     false,
                                                     Action::List,
                                                     FtpFailure::ServerReply,
                                                     true,
                                                     {"unsupported 4", "failure 4"},
                                                     "501",
                                                     {}},
                                           FaultCase{"Refused550IsNoUnsupported",
                                                     "refuse",
                                                     false,
                                                     Action::Upload,
                                                     FtpFailure::ServerReply,
                                                     true,
                                                     {"failure 9"},
                                                     "550",
                                                     {}},
                                           FaultCase{"ServiceClosing421",
                                                     "421",
                                                     false,
                                                     Action::ChangeDir,
                                                     FtpFailure::ServerReply,
                                                     false,
                                                     {"disconnected", "failure 0"},
                                                     "421",
                                                     {}},
                                           FaultCase{"EndlessReplyLine",
                                                     "endless",
                                                     false,
                                                     Action::ChangeDir,
                                                     FtpFailure::Network,
                                                     false,
                                                     {"error", "disconnected", "failure 0"},
                                                     "64 KiB",
                                                     {}},
                                           FaultCase{"EndlessMultiLineReply",
                                                     "manylines",
                                                     false,
                                                     Action::ChangeDir,
                                                     FtpFailure::Network,
                                                     false,
                                                     {"error", "disconnected", "failure 0"},
                                                     "10000",
                                                     {}},
                                           FaultCase{"ReplyOverOneMebibyte",
                                                     "hugereply",
                                                     false,
                                                     Action::ChangeDir,
                                                     FtpFailure::Network,
                                                     false,
                                                     {"error", "disconnected", "failure 0"},
                                                     "1 MiB",
                                                     {}},
                                           FaultCase{"NoReply",
                                                     "stall",
                                                     false,
                                                     Action::ChangeDir,
                                                     FtpFailure::Network,
                                                     false,
                                                     {"disconnected", "failure 0"},
                                                     "in time",
                                                     {}},
                                           FaultCase{"NeverConnectsBack",
                                                     "no-connect-back",
                                                     false,
                                                     Action::List,
                                                     FtpFailure::ActiveModeNoConnection,
                                                     false,
                                                     {"start", "disconnected", "failure 4"},
                                                     "passive mode",
                                                     {}},
                                           FaultCase{"RefusesWhileWeWaitForTheConnection",
                                                     "late-425",
                                                     false,
                                                     Action::List,
                                                     FtpFailure::ServerReply,
                                                     true,
                                                     {"start", "failure 4"},
                                                     "425",
                                                     {}},
                                           FaultCase{
                                               "ForeignDataConnectionIsClosed",
                                               "foreign",
                                               false,
                                               Action::List,
                                               FtpFailure::None,
                                               true,
                                               {"start", "stop", "success 4"},
                                               "",
                                               {"-rw-r--r-- 1 a a 1 Jan 1 00:00 stranger-closed"}},
                                           FaultCase{"FinalReplyBeforeTheData",
                                                     "early-226",
                                                     true,
                                                     Action::List,
                                                     FtpFailure::None,
                                                     true,
                                                     {"start", "stop", "success 4"},
                                                     "",
                                                     kTwoLines},
                                           FaultCase{"PassiveAddressOfTheReplyIsIgnored",
                                                     "pasv-only",
                                                     true,
                                                     Action::List,
                                                     FtpFailure::None,
                                                     true,
                                                     {"start", "stop", "success 4"},
                                                     "",
                                                     kTwoLines},
                                           FaultCase{"UploadEndsOnlyOn226Or250",
                                                     "stored-200",
                                                     true,
                                                     Action::Upload,
                                                     FtpFailure::ServerReply,
                                                     true,
                                                     {"start", "stop", "failure 9"},
                                                     "200 Fine",
                                                     {}},
                                           FaultCase{"DroppedMidUpload",
                                                     "drop",
                                                     true,
                                                     Action::Upload,
                                                     FtpFailure::Network,
                                                     false,
                                                     {"start", "disconnected", "failure 9"},
                                                     "",
                                                     {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ardok
