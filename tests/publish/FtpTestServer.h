#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace ardok::test {

// One of the Python servers of tests/publish/servers, run by Debian's own
// interpreter on loopback at a free port; stopped again at the end. Lines it
// prints before its port ("HOSTKEY file") are kept in Notes.
class FtpTestServer {
public:
    FtpTestServer(const QString& script, const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(ARDOK_FTP_SERVERS_DIR "/") + script} + arguments);
        if (!process_.waitForStarted(10000))
            return;
        while (port_ == 0 && process_.waitForReadyRead(10000)) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("PORT "))
                    port_ = line.mid(5).toUShort();
                else if (!line.isEmpty())
                    Notes << QString::fromUtf8(line);
            }
        }
    }
    ~FtpTestServer() {
        process_.closeWriteChannel(); // the server ends when its input closes
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    QStringList Notes;

    quint16 Port() const { return port_; }
    qint64 ProcessId() const { return process_.processId(); }
    // A line on the server's standard input ("DROP" for local_ftp_server.py).
    void Tell(const QByteArray& line) {
        process_.write(line + '\n');
        process_.waitForBytesWritten(3000);
    }
    QString HostField() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    QProcess process_;
    quint16 port_ = 0;
};

} // namespace ardok::test
