// The client against a scripted server that misbehaves in one way per case.
#include "FtpClient.h"
#include "FtpEventLog.h"
#include "FtpTestServer.h"
#include "FtpWait.h"
#include "QtPrinters.h"
#include "RemoteListing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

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
    int lineCount = -1; // how many listing lines came, where that is what counts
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
    if (!c.lines.isEmpty()) {
        EXPECT_EQ(log.Lines, c.lines);
    }
    if (c.lineCount >= 0) {
        EXPECT_EQ(log.Lines.size(), c.lineCount);
        // The server's word on the listing cut short is not taken for the next reply.
        const FtpResult next = WaitForFtp(client, [&] { return client.ChangeDir("next"); });
        EXPECT_TRUE(next.Ok) << next.Text.toStdString();
    }
}

// Abort ends a connect that waits for a silent server, and any operation of a
// session, at once and without a failure event; the client can connect again.
TEST(FtpClientAbortTest, StopsAConnectAndAnOperationAtOnce) {
    FtpTestServer silent("fault_ftp_server.py", {"silent"});
    FtpTestServer stalling("fault_ftp_server.py", {"stall"});
    ASSERT_NE(silent.Port(), 0);
    ASSERT_NE(stalling.Port(), 0);
    FtpClient client;
    FtpEventLog log(client);
    EXPECT_FALSE(client.Abort()); // nothing runs

    struct Case {
        const FtpTestServer& server;
        bool logIn;
        QStringList events;
    };
    for (const Case& c : {Case{silent, false, {}}, Case{stalling, true, {"disconnected"}}}) {
        client.SetHost(c.server.HostField());
        if (c.logIn) {
            ASSERT_TRUE(WaitForFtp(client, [&] { return client.Connect(); }).Ok);
        }
        log.Events.clear();
        QElapsedTimer clock;
        clock.start();
        const FtpResult stopped = WaitForFtp(client, [&] {
            const bool started = c.logIn ? client.ChangeDir("x") : client.Connect();
            QTimer::singleShot(300, &client, [&] { EXPECT_TRUE(client.Abort()); });
            return started;
        });
        // Without Abort a silent server holds a connect for its 60 s time-out;
        // the bound leaves room for a loaded machine under Wine, not for that.
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_EQ(stopped.Failure, FtpFailure::Stopped);
        EXPECT_EQ(log.Events, c.events);
        EXPECT_FALSE(client.IsConnected());
    }
    FtpTestServer answering("fault_ftp_server.py", {"ok"});
    client.SetHost(answering.HostField());
    EXPECT_TRUE(WaitForFtp(client, [&] { return client.Connect(); }).Ok);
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
                                           FaultCase{"EndlessListingStopsAtItsLimit",
                                                     "endless-list",
                                                     true,
                                                     Action::List,
                                                     FtpFailure::ListingTooLong,
                                                     true,
                                                     {"start", "failure 4"},
                                                     "100000",
                                                     {},
                                                     kMaxListingEntries},
                                           FaultCase{"EndlessListingLine",
                                                     "endless-line",
                                                     false,
                                                     Action::List,
                                                     FtpFailure::Network,
                                                     true,
                                                     {"start", "failure 4"},
                                                     "16 KiB",
                                                     {},
                                                     0},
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
