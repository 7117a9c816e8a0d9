#pragma once

#include "TestServerProcess.h"

#include <QString>
#include <QStringList>

namespace ardok::test {

// One of the Python servers of tests/publish/servers on loopback at a free
// port; stopped again at the end. Lines it prints before its port ("HOSTKEY
// file") are kept in Notes.
class FtpTestServer {
public:
    FtpTestServer(const QString& script, const QStringList& arguments) {
        if (!process_.Start(QStringList{script} + arguments, TestServerProcess::Errors::Forwarded))
            return;
        QIODevice& lines = process_.Lines();
        while (port_ == 0 && (lines.canReadLine() || lines.waitForReadyRead(10000))) {
            while (lines.canReadLine()) {
                const QByteArray line = lines.readLine().trimmed();
                if (line.startsWith("PORT "))
                    port_ = line.mid(5).toUShort();
                else if (!line.isEmpty())
                    Notes << QString::fromUtf8(line);
            }
        }
    }
    ~FtpTestServer() { process_.Stop(TestServerProcess::Ending::InputClosed); }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    QStringList Notes;

    quint16 Port() const { return port_; }
    qint64 ProcessId() const { return process_.ProcessId(); }
    // A line on the server's standard input ("DROP" for local_ftp_server.py).
    void Tell(const QByteArray& line) { process_.Tell(line); }
    QString HostField() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    TestServerProcess process_;
    quint16 port_ = 0;
};

} // namespace ardok::test
