#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <windows.h>
#else
#include <QProcess>
#endif

namespace ardok::test {

#ifdef _WIN32
// The path the server is to use for a folder of the test. Under Wine the server
// is a Linux program, which takes the folder's Linux path.
inline QString ServerPath(const QString& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    static const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr || !QFileInfo::exists(path))
        return path;
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    char* unixPath = toUnix(reinterpret_cast<LPCWSTR>(native.utf16()));
    if (unixPath == nullptr)
        return path;
    const QString result = QString::fromUtf8(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}
#endif

// One of the Python servers of tests/publish/servers, run by Debian's own
// interpreter on loopback at a free port; stopped again at the end. Under Wine,
// which starts Linux programs without a pipe to them, the launcher that
// scripts/test-windows.sh runs (servers/server_launcher.py, its port in
// ARDOK_TEST_SERVER_LAUNCHER) starts it and passes its lines on.
class FtpTestServer {
public:
    FtpTestServer(const QString& script, const QStringList& arguments) {
#ifdef _WIN32
        const quint16 launcher = qEnvironmentVariableIntValue("ARDOK_TEST_SERVER_LAUNCHER");
        if (launcher == 0) {
            ADD_FAILURE() << "no server launcher: ARDOK_TEST_SERVER_LAUNCHER is not set";
            return;
        }
        channel_.connectToHost(QStringLiteral("127.0.0.1"), launcher);
        if (!channel_.waitForConnected(10000))
            return;
        QStringList words{script};
        for (const QString& argument : arguments)
            words << ServerPath(argument);
        channel_.write(words.join(u'\t').toUtf8() + '\n');
#else
        channel_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        channel_.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(ARDOK_FTP_SERVERS_DIR "/") + script} + arguments);
        if (!channel_.waitForStarted(10000))
            return;
#endif
        while (port_ == 0 && (channel_.canReadLine() || channel_.waitForReadyRead(10000))) {
            while (channel_.canReadLine()) {
                const QByteArray line = channel_.readLine().trimmed();
                if (line.startsWith("PORT "))
                    port_ = line.mid(5).toUShort();
            }
        }
    }
    ~FtpTestServer() {
#ifdef _WIN32
        channel_.disconnectFromHost(); // the launcher ends the server
        if (channel_.state() != QAbstractSocket::UnconnectedState)
            channel_.waitForDisconnected(3000);
#else
        channel_.closeWriteChannel(); // the server ends when its input closes
        if (!channel_.waitForFinished(3000)) {
            channel_.kill();
            channel_.waitForFinished(3000);
        }
#endif
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    quint16 Port() const { return port_; }
    QString HostField() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
#ifdef _WIN32
    QTcpSocket channel_;
#else
    QProcess channel_;
#endif
    quint16 port_ = 0;
};

} // namespace ardok::test
