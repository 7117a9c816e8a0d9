// Uploads and publishes through every kind of connection to a real server on
// loopback: pyftpdlib (FTP, and FTP over TLS by its TLS handler), vsftpd (FTP
// over TLS with session reuse demanded) and OpenSSH's sshd (SFTP): the tree
// arrives byte for byte; a publish sends again only what changed, as the
// server's own files show; sessions the server kills are logged in again; a
// publish cut off goes on where it was.
#include "Publisher.h"
#include "Connection.h"
#include "ConnectionWait.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "HttpTestServer.h"
#include "LocalDigests.h"
#include "PublishPlan.h"
#include "PublishTestServers.h"
#include "QtPrinters.h"
#include "ServerSessions.h"
#include "SshTestServer.h"
#include "TestCertificates.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

#ifdef _WIN32
#include <windows.h>
#undef MessageBox
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ardok {
namespace {

using test::FilesBelow;
using test::FtpTestServer;
using test::PublishServer;
using test::ReadFile;
using test::ServerSessions;
using test::SshTestServer;
using test::TestCertificates;
using test::WriteFile;

// Keeps what the Publisher tells, one line each.
class RecordingReporter : public PublishReporter {
public:
    QStringList Lines;
    bool AcceptPeer(const PeerIdentity& peer) override {
        Lines << "asked " + peer.Fingerprint;
        return true;
    }
    void LeftOut(const PlanNote& note) override { Lines << "left out " + note.Shown; }
    void FolderFailed(const PublishStep& step, const FtpResult&) override {
        Lines << "folder failed " + step.Shown;
    }
    void SendDone(const PublishStep& step, const FtpResult& result) override {
        Lines << (result.Ok ? "sent " : "failed ") + step.Shown;
    }
    void NotSent(const PublishStep& step) override { Lines << "not sent " + step.Shown; }
    void Reconnecting(const ReconnectAttempt& attempt) override {
        Lines << QString("reconnecting %1 of %2").arg(attempt.Try).arg(attempt.Tries);
    }
    void Planned(const PublishPlan& plan) override { LastPlan = plan; }
    void RemoveDone(const PublishStep& step, const FtpResult& result) override {
        Lines << (result.Ok ? "removed " : "not removed ") + step.Shown;
    }
    PublishPlan LastPlan;
};

void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Who wrote each file below root last, as the server's disk tells it: a file
// sent again has another inode (renamed into place) or another time.
std::map<QString, std::pair<quint64, qint64>> Writes(const QString& root) {
    std::map<QString, std::pair<quint64, qint64>> writes;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
#ifdef _WIN32
        // The file's index (the inode under Wine) and its time in steps of 100 ns.
        const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info))
            writes[QDir(root).relativeFilePath(path)] = {
                (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                qint64((quint64(info.ftLastWriteTime.dwHighDateTime) << 32) |
                       info.ftLastWriteTime.dwLowDateTime)};
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
#else
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0)
            writes[QDir(root).relativeFilePath(path)] = {
                status.st_ino, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
#endif
    }
    return writes;
}

QStringList Rewritten(const std::map<QString, std::pair<quint64, qint64>>& before,
                      const std::map<QString, std::pair<quint64, qint64>>& after) {
    QStringList names;
    for (const auto& [name, write] : after) {
        const auto it = before.find(name);
        if (it == before.end() || it->second != write)
            names << name;
    }
    return names;
}

// Moves a file's time on, as an editor or a gallery run writing it again does.
void Touch(const QString& path, int seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds),
                                 QFileDevice::FileModificationTime));
}

// What a visitor may find wrong in the gallery folder on the server at this
// moment: a page under its own name that is not whole, or that links a file
// that is missing or not whole. versions: every whole version of each file,
// by path below the folder.
QStringList BrokenForVisitors(const QString& folder,
                              const std::map<QString, std::set<QByteArray>>& versions) {
    QStringList broken;
    const auto whole = [&](const QString& path) {
        QFile file(QDir(folder).filePath(path));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const auto it = versions.find(path);
        return it != versions.end() && it->second.count(file.readAll()) > 0;
    };
    const QRegularExpression link(QStringLiteral("(?:SRC|HREF)=\"([^\"]+)\""));
    QDirIterator it(folder, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = QDir(folder).relativeFilePath(it.next());
        if (!whole(page)) {
            broken << page + " is not whole";
            continue;
        }
        const QString text = QString::fromUtf8(test::ReadFile(QDir(folder).filePath(page)));
        for (auto match = link.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (!whole(target))
                broken << page + " links " + target + ", which is missing or not whole";
        }
    }
    return broken;
}

// What a web server answers to a GET of path: its status (-1: no answer) and
// the body. Blocking, so that nothing of the publish moves on meanwhile.
std::pair<int, QByteArray> HttpGet(quint16 port, const QString& path) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000))
        return {-1, {}};
    socket.write("GET " + QUrl::toPercentEncoding(path, "/") +
                 " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        reply += socket.readAll();
    reply += socket.readAll();
    const qsizetype end = reply.indexOf("\r\n\r\n");
    const QList<QByteArray> status = reply.left(reply.indexOf("\r\n")).split(' ');
    if (end < 0 || status.size() < 2)
        return {-1, {}};
    return {status[1].toInt(), reply.mid(end + 4)};
}

// A visitor of the web server over the server's folder: from the index page
// (at path below the web server's root) every page and picture it reaches by
// its links. Once the index is there, each of them must be there and be one
// of its versions, whole.
QStringList BrokenForHttpVisitors(quint16 port, const QString& index,
                                  const std::map<QString, std::set<QByteArray>>& versions) {
    QStringList broken;
    const QString folder = QFileInfo(index).path();
    const auto [status, body] = HttpGet(port, index);
    if (status == 404)
        return broken; // not published yet: no visitor finds it
    const QRegularExpression link(QStringLiteral("(?:SRC|HREF)=\"([^\"]+)\""));
    QStringList toVisit{QFileInfo(index).fileName()};
    std::set<QString> visited;
    while (!toVisit.isEmpty()) {
        const QString path = toVisit.takeFirst();
        if (!visited.insert(path).second)
            continue;
        const auto [got, bytes] = HttpGet(port, folder + "/" + path);
        const auto it = versions.find(path);
        if (got != 200 || it == versions.end() || !it->second.count(bytes)) {
            broken << QStringLiteral("GET %1: %2, %3 bytes, not a whole version")
                          .arg(path)
                          .arg(got)
                          .arg(bytes.size());
            continue;
        }
        if (path.endsWith(".html"))
            for (auto match = link.globalMatch(QString::fromUtf8(bytes)); match.hasNext();)
                toVisit << match.next().captured(1);
    }
    return broken;
}

// Every file below root with what it holds, by path.
class PublisherTest : public ::testing::TestWithParam<PublishServer> {
protected:
    void SetUp() override {
        if (!test::IsPyftpdlib(GetParam()) && geteuid() != 0)
            GTEST_SKIP() << "vsftpd and sshd run as a test user of their own only as root";
        ASSERT_TRUE(local_.isValid());
        QRandomGenerator random(3);
        QByteArray picture(2 * 1024 * 1024 + 5, Qt::Uninitialized);
        for (char& c : picture)
            c = static_cast<char>(random.bounded(256));
        WriteFile(local_.filePath("trip/trip.html"),
                  "<A HREF=\"trip1.html\"><IMG SRC=\"thumbs/a.jpg.jpg\"");
        WriteFile(local_.filePath("trip/trip1.html"), "<IMG SRC=\"a.jpg\">");
        WriteFile(local_.filePath("trip/a.jpg"), picture);
        WriteFile(local_.filePath("trip/empty.gif"), "");
        WriteFile(local_.filePath("trip/thumbs/a.jpg.jpg"), "thumb");
        WriteFile(local_.filePath("trip/thumbs/.ardok-4242-1.tmp"), "half");
        WriteFile(local_.filePath("trip/more/deeper/c.jpg"), "c");
        WriteFile(local_.filePath("trip/.htaccess"), "AddDefaultCharset windows-1250\n");
    }

    // Starts the server; the connection's options point at it. pyftpdlib
    // (1.5.7) stops reading some sessions in active mode while several transfer
    // at once, whoever the client: with parallel it is asked for passive mode.
    void StartServer(bool parallel = false) {
        options_.Passive = parallel;
        options_.User = "webuser";
        options_.Password = "pw";
        switch (GetParam()) {
        case PublishServer::Pyftpdlib:
        case PublishServer::PyftpdlibTls: {
            QStringList arguments{root_.path(), "webuser", "pw"};
            options_.Protocol = PublishProtocol::Ftp;
            if (GetParam() == PublishServer::PyftpdlibTls) {
                pair_ = certificates_.SelfSigned("pyftpdlib");
                arguments << pair_.Cert << pair_.Key << "required";
                options_.Protocol = PublishProtocol::FtpTlsRequired;
                options_.CertificatesFile = work_.filePath("ftps-certificates");
            }
            ftp_ = std::make_unique<FtpTestServer>("local_ftp_server.py", arguments);
            options_.HostField = ftp_->HostField();
            serverRoot_ = root_.path();
            break;
        }
        case PublishServer::Vsftpd: {
            pair_ = certificates_.SelfSigned("vsftpd");
            ftp_ = std::make_unique<FtpTestServer>(
                "isolated_server.py", QStringList{"vsftpd", work_.path(), root_.path(), "webuser",
                                                  "pw", pair_.Cert, pair_.Key, "reuse"});
            options_.Protocol = PublishProtocol::FtpTlsRequired;
            options_.HostField = ftp_->HostField();
            options_.CertificatesFile = work_.filePath("ftps-certificates");
            options_.Passive = true;
            serverRoot_ = root_.path();
            break;
        }
        case PublishServer::Sshd:
            ASSERT_TRUE(ssh_.Start());
            options_.Protocol = PublishProtocol::Sftp;
            options_.HostField = ssh_.HostField();
            options_.Password = SshTestServer::kPassword;
            options_.KnownHostsFile = work_.filePath("known_hosts");
            options_.SshConfigFile = work_.filePath("no-config");
            serverRoot_ = ssh_.Root();
            break;
        }
        if (ftp_) {
            ASSERT_NE(ftp_->Port(), 0);
        }
    }

    PublishSummary Publish(Publisher& publisher, const PublishPlan& plan) {
        QEventLoop loop;
        PublishSummary summary;
        publisher.Run(plan, [&](const PublishSummary& s) {
            summary = s;
            loop.quit();
        });
        if (publisher.IsRunning())
            loop.exec();
        return summary;
    }
    FtpResult LogIn(Publisher& publisher) {
        QEventLoop loop;
        FtpResult result;
        bool done = false;
        publisher.LogIn([&](const FtpResult& r) {
            result = r;
            done = true;
            loop.quit();
        });
        if (!done)
            loop.exec();
        return result;
    }

    // A publish of trip into www on up to connections sessions.
    PublishRequest Request(int connections = 2) {
        PublishRequest request;
        request.LocalFolder = local_.filePath("trip");
        request.RemoteFolder = "www";
        request.Connections = connections;
        request.OpenConnection = [this] {
            auto session = MakeConnection(options_.Protocol);
            session->SetOptions(options_);
            return session;
        };
        return request;
    }
    PublishSummary Publish(Publisher& publisher, const PublishRequest& request) {
        QEventLoop loop;
        PublishSummary summary;
        publisher.Publish(request, [&](const PublishSummary& s) {
            summary = s;
            loop.quit();
        });
        if (publisher.IsRunning())
            loop.exec();
        return summary;
    }
    // What the gallery's folder on the server should hold: the local files
    // (less the program's own) and the record.
    std::map<QString, QByteArray> Expected() const {
        auto expected = FilesBelow(local_.filePath("trip"));
        expected.erase("thumbs/.ardok-4242-1.tmp");
        return expected;
    }
    std::map<QString, QByteArray> OnServer() const {
        auto files = FilesBelow(serverRoot_ + "/www/trip");
        files.erase(".ardok-published");
        return files;
    }
    qint64 ServerPid() const {
        return GetParam() == PublishServer::Sshd ? ssh_.ProcessId() : ftp_->ProcessId();
    }
    // Ends the server's sessions as a server killing them does.
    void KillSessions(ServerSessions& sessions) {
        if (test::IsPyftpdlib(GetParam()))
            ftp_->Tell("DROP"); // one process serves them all
        else
            EXPECT_GT(sessions.KillNew(), 0);
    }

    QTemporaryDir local_, root_, work_;
    TestCertificates certificates_;
    TestCertificates::Pair pair_;
    SshTestServer ssh_;
    std::unique_ptr<FtpTestServer> ftp_;
    ConnectionOptions options_;
    QString serverRoot_;
};

TEST_P(PublisherTest, AGalleryTreeArrivesByteForByte) {
    StartServer();
    const auto connection = MakeConnection(options_.Protocol);
    connection->SetOptions(options_);
    RecordingReporter reporter;
    Publisher publisher(*connection, reporter);

    // An unknown certificate or host key is asked about once, then remembered.
    const FtpResult in = LogIn(publisher);
    ASSERT_TRUE(in.Ok) << in.Text.toStdString();
    EXPECT_EQ(reporter.Lines.size(), GetParam() == PublishServer::Pyftpdlib ? 0 : 1)
        << reporter.Lines.join('|').toStdString();
    EXPECT_EQ(connection->Encryption().isEmpty(), GetParam() == PublishServer::Pyftpdlib);
    reporter.Lines.clear();

    const PublishPlan plan = PlanUpload({local_.filePath("trip")}, "www/site");
    const PublishSummary summary = Publish(publisher, plan);
    EXPECT_EQ(summary.Failed, 0) << reporter.Lines.join('|').toStdString();
    EXPECT_EQ(summary.Sent, 7);
    EXPECT_FALSE(summary.Lost);
    auto expected = FilesBelow(local_.path());
    expected.erase("trip/thumbs/.ardok-4242-1.tmp");
    EXPECT_EQ(FilesBelow(serverRoot_ + "/www/site"), expected);

    // The session is back where it started: the same plan again finds its
    // folders there and replaces the files.
    EXPECT_EQ(Publish(publisher, plan).Failed, 0) << reporter.Lines.join('|').toStdString();
    EXPECT_TRUE(WaitFor(*connection, [&] { return connection->LogOut(); }).Ok);

    // Logged out: every file fails, nothing hangs.
    const PublishSummary offline = Publish(publisher, PlanUpload({local_.filePath("trip/a.jpg")}));
    EXPECT_EQ(offline.Failed, 1);

    // Logged in again, the remembered certificate or key is taken without a question.
    reporter.Lines.clear();
    ASSERT_TRUE(LogIn(publisher).Ok);
    EXPECT_TRUE(reporter.Lines.isEmpty()) << reporter.Lines.join('|').toStdString();
}

TEST_P(PublisherTest, APublishSendsAgainOnlyWhatChangedAndRemovesOrphansWhenAsked) {
    StartServer(true);
    const auto connection = MakeConnection(options_.Protocol);
    connection->SetOptions(options_);
    RecordingReporter reporter;
    Publisher publisher(*connection, reporter);
    ASSERT_TRUE(LogIn(publisher).Ok);

    const PublishSummary first = Publish(publisher, Request());
    EXPECT_TRUE(first.AllInPlace()) << reporter.Lines.join('|').toStdString();
    EXPECT_EQ(first.Sent, 7);
    EXPECT_TRUE(first.RecordWritten);
    EXPECT_EQ(OnServer(), Expected());
    const QString record = serverRoot_ + "/www/trip/.ardok-published";
    EXPECT_TRUE(ReadFile(record).contains("thumbs/a.jpg.jpg"));

    // Nothing changed: nothing is sent, not even the record.
    auto before = Writes(serverRoot_);
    const PublishSummary again = Publish(publisher, Request());
    EXPECT_EQ(again.Sent, 0) << reporter.Lines.join('|').toStdString();
    EXPECT_EQ(again.UpToDate, 7);
    EXPECT_EQ(Rewritten(before, Writes(serverRoot_)), QStringList());

    // A page written again with the same bytes, a picture changed in place
    // (same size), a new picture, one gone.
    Touch(local_.filePath("trip/trip1.html"), 5);
    QByteArray picture = ReadFile(local_.filePath("trip/a.jpg"));
    picture[1000] = static_cast<char>(picture[1000] ^ 0x5a);
    WriteFile(local_.filePath("trip/a.jpg"), picture);
    Touch(local_.filePath("trip/a.jpg"), 5);
    WriteFile(local_.filePath("trip/b.jpg"), "new picture");
    QFile::remove(local_.filePath("trip/empty.gif"));
    before = Writes(serverRoot_);
    const PublishSummary changed = Publish(publisher, Request());
    EXPECT_TRUE(changed.AllInPlace()) << reporter.Lines.join('|').toStdString();
    EXPECT_EQ(Rewritten(before, Writes(serverRoot_)),
              (QStringList{"www/trip/.ardok-published", "www/trip/a.jpg", "www/trip/b.jpg"}));
    EXPECT_EQ(changed.OrphansLeft, 1);
    auto withOrphan = Expected();
    withOrphan["empty.gif"] = "";
    EXPECT_EQ(OnServer(), withOrphan);

    // Asked for, the orphan goes; a file the record never named stays.
    WriteFile(serverRoot_ + "/www/trip/own.txt", "put there by hand");
    PublishRequest removing = Request();
    removing.OrphanRule = PublishRequest::Orphans::Remove;
    const PublishSummary removed = Publish(publisher, removing);
    EXPECT_EQ(removed.Sent, 0);
    EXPECT_EQ(removed.Removed, 1);
    auto expected = Expected();
    expected["own.txt"] = "put there by hand";
    EXPECT_EQ(OnServer(), expected);
    EXPECT_FALSE(ReadFile(record).contains("empty.gif"));
}

// The server kills the sessions twice on the way; the publish logs in again
// and finishes, every file in place. An upload does as well.
TEST_P(PublisherTest, APublishWhoseSessionsAreKilledTwiceStillFinishes) {
    for (int i = 0; i < 30; ++i)
        WriteFile(local_.filePath(QString("trip/p%1.jpg").arg(i, 2, 10, QChar('0'))),
                  QByteArray(100 * 1000 + i, static_cast<char>('a' + i % 26)));
    StartServer(true);
    ServerSessions sessions(ServerPid());
    const auto connection = MakeConnection(options_.Protocol);
    connection->SetOptions(options_);
    struct Killer : RecordingReporter {
        std::function<void()> Kill;
        int done = 0;
        void SendDone(const PublishStep& step, const FtpResult& result) override {
            RecordingReporter::SendDone(step, result);
            if (++done == 5 || done == 20)
                Kill();
        }
    } killer;
    killer.Kill = [&] { KillSessions(sessions); };
    Publisher killed(*connection, killer);
    killed.SetReconnectWaitUnit(50);
    ASSERT_TRUE(LogIn(killed).Ok);
    const PublishSummary summary = Publish(killed, Request(2));
    EXPECT_TRUE(summary.AllInPlace()) << killer.Lines.join('|').toStdString();
    EXPECT_GE(summary.Reconnects, 2) << killer.Lines.join('|').toStdString();
    EXPECT_TRUE(killer.Lines.contains("reconnecting 1 of 5"))
        << killer.Lines.join('|').toStdString();
    EXPECT_EQ(OnServer(), Expected());

    // An upload of the same files on the same session: cut off once, it logs
    // in again and goes on too.
    killer.done = 0;
    killer.Lines.clear();
    const PublishSummary uploaded =
        Publish(killed, PlanUpload({local_.filePath("trip")}, "www/again"));
    EXPECT_EQ(uploaded.Failed, 0) << killer.Lines.join('|').toStdString();
    EXPECT_FALSE(uploaded.Lost);
    EXPECT_GE(uploaded.Reconnects, 1) << killer.Lines.join('|').toStdString();
    auto again = FilesBelow(serverRoot_ + "/www/again/trip");
    EXPECT_EQ(again, Expected());
}

// A visitor loading the gallery at any moment of a publish, the first one and
// one that replaces pictures and adds a page, never gets a page that is cut
// short or whose pictures and pages are missing or half sent: neither in the
// server's folder nor from a web server over it, which is fetched after
// every file.
TEST_P(PublisherTest, AVisitorNeverGetsABrokenPageWhileAPublishRuns) {
    StartServer(true);
    const QString served = serverRoot_ + "/www/trip";
    test::HttpTestServer web(serverRoot_);
    ASSERT_NE(web.Port(), 0);
    std::map<QString, std::set<QByteArray>> versions;
    const auto addVersions = [&] {
        for (const auto& [path, bytes] : Expected())
            versions[path].insert(bytes);
    };
    struct Visitor : RecordingReporter {
        std::function<void(bool)> Look;
        void SendProgress(const PublishStep&, qint64, qint64) override { Look(false); }
        void SendDone(const PublishStep& step, const FtpResult& result) override {
            RecordingReporter::SendDone(step, result);
            Look(true);
        }
    } visitor;
    int looks = 0, fetches = 0;
    QStringList broken;
    visitor.Look = [&](bool fetch) {
        ++looks;
        if (QFileInfo(served).isDir())
            broken << BrokenForVisitors(served, versions);
        if (fetch) {
            const QStringList seen =
                BrokenForHttpVisitors(web.Port(), "/www/trip/trip.html", versions);
            broken << seen;
            fetches += seen.isEmpty() && QFileInfo::exists(served + "/trip.html");
        }
    };
    const auto connection = MakeConnection(options_.Protocol);
    connection->SetOptions(options_);
    Publisher publisher(*connection, visitor);
    ASSERT_TRUE(LogIn(publisher).Ok);

    addVersions();
    ASSERT_TRUE(Publish(publisher, Request()).AllInPlace())
        << visitor.Lines.join('|').toStdString();

    QRandomGenerator random(11);
    QByteArray picture(2 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (char& c : picture)
        c = static_cast<char>(random.bounded(256));
    WriteFile(local_.filePath("trip/a.jpg"), picture); // the same size, other bytes
    WriteFile(local_.filePath("trip/b.jpg"), QByteArray(600 * 1000, 'b'));
    WriteFile(local_.filePath("trip/trip2.html"), "<IMG SRC=\"b.jpg\">");
    WriteFile(local_.filePath("trip/trip1.html"), "<IMG SRC=\"a.jpg\"><A HREF=\"trip2.html\">");
    WriteFile(local_.filePath("trip/trip.html"),
              "<A HREF=\"trip1.html\"><A HREF=\"trip2.html\"><IMG SRC=\"thumbs/a.jpg.jpg\"");
    addVersions();
    const PublishSummary again = Publish(publisher, Request());
    EXPECT_TRUE(again.AllInPlace()) << visitor.Lines.join('|').toStdString();
    EXPECT_EQ(again.Sent, 5);
    EXPECT_EQ(OnServer(), Expected());
    EXPECT_GT(looks, 10);
    EXPECT_GT(fetches, 3); // the web server served the whole gallery during the re-publish
    EXPECT_EQ(broken, QStringList());
}

// A publish cut off in the middle of a big file: the next one sends neither
// what was in place already nor the part of the file the server holds.
TEST_P(PublisherTest, APublishCutOffGoesOnWhereItWas) {
    StartServer(true);
    auto connection = MakeConnection(options_.Protocol);
    connection->SetOptions(options_);
    RecordingReporter reporter;
    {
        auto publisher = std::make_unique<Publisher>(*connection, reporter);
        ASSERT_TRUE(LogIn(*publisher).Ok);
        ASSERT_TRUE(Publish(*publisher, Request()).AllInPlace());
    }
    // A new version of every file but the thumbnail; the big picture goes last
    // of the pictures, so the small ones are in place when it is cut off.
    QRandomGenerator random(7);
    QByteArray big(8 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : big)
        c = static_cast<char>(random.bounded(256));
    QFile::remove(local_.filePath("trip/a.jpg"));
    WriteFile(local_.filePath("trip/z.jpg"), big);
    WriteFile(local_.filePath("trip/empty.gif"), "GIF89a, now");
    WriteFile(local_.filePath("trip/more/deeper/c.jpg"), "c, now");
    WriteFile(local_.filePath("trip/trip1.html"), "<IMG SRC=\"z.jpg\">");

    // Cut off once the server has written some of the big file (the client
    // may have handed the network much more than the server read).
    const QString piece = serverRoot_ + "/www/trip/" +
                          TemporaryName("z.jpg", big.size(),
                                        StampOfLocalFile(local_.filePath("trip/z.jpg"))->Modified);
    {
        struct Cutter : RecordingReporter {
            std::function<void()> Cut;
            QString Piece;
            void SendProgress(const PublishStep& step, qint64 sent, qint64 total) override {
                if (step.Name == "z.jpg" && sent < total && Cut && QFileInfo(Piece).size() > 0) {
                    auto cut = std::move(Cut);
                    Cut = nullptr;
                    cut();
                }
            }
        } cutter;
        cutter.Piece = piece;
        QEventLoop loop;
        auto publisher = std::make_unique<Publisher>(*connection, cutter);
        ASSERT_TRUE(LogIn(*publisher).Ok);
        cutter.Cut = [&] { loop.quit(); };
        PublishRequest one = Request(1);
        publisher->Publish(one, [&](const PublishSummary&) { loop.quit(); });
        loop.exec();
        ASSERT_FALSE(cutter.Cut) << "the publish ended before it was cut off";
        // The program ends here: its sessions go without a word.
        publisher.reset();
        connection.reset();
    }
    // The server writes what it had received; once the piece's size holds
    // still, it is what the next publish finds (all of it where the session's
    // end lets the writes in flight arrive).
    qint64 size = -1;
    for (int i = 0; i < 100 && size != QFileInfo(piece).size(); ++i) {
        size = QFileInfo(piece).size();
        Wait(100);
    }
    ASSERT_GT(size, 0);
    connection = MakeConnection(options_.Protocol);
    connection->SetOptions(options_);
    Publisher publisher(*connection, reporter);
    ASSERT_TRUE(LogIn(publisher).Ok);
    const PublishSummary summary = Publish(publisher, Request());
    EXPECT_TRUE(summary.AllInPlace()) << reporter.Lines.join('|').toStdString();
    QStringList sent;
    for (const PublishStep& step : reporter.LastPlan.Steps)
        if (step.Type == PublishStep::Kind::Send)
            sent << step.Shown + (step.ResumeFrom > 0 ? " resumed" : "");
    // empty.gif went into place before the cut; the others did not.
    EXPECT_EQ(sent,
              (QStringList{"trip/z.jpg resumed", "trip/more/deeper/c.jpg", "trip/trip1.html"}));
    auto expected = Expected();
    expected["a.jpg"] = ReadFile(serverRoot_ + "/www/trip/a.jpg"); // kept: no orphans asked away
    EXPECT_EQ(OnServer(), expected);
}

INSTANTIATE_TEST_SUITE_P(Servers, PublisherTest,
                         ::testing::Values(PublishServer::Pyftpdlib, PublishServer::PyftpdlibTls,
                                           PublishServer::Vsftpd, PublishServer::Sshd),
                         test::PublishServerName);

} // namespace
} // namespace ardok
