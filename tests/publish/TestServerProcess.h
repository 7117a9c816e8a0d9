#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <windows.h>
// windows.h's MessageBox macro would rename the fake dialogs' box of that name.
#undef MessageBox
#else
#include <QProcess>
#endif

namespace ardok::test {

// A test server run by Debian's own python3: a script of tests/publish/servers
// ("local_ftp_server.py", its arguments after it), or the standard library's
// web server ("http.server", its arguments after it). What it prints is read
// through Lines(), its standard error too when asked.
//
// Under Wine, which starts a Linux program without a pipe to it, the launcher
// that scripts/test-windows.sh runs (servers/server_launcher.py; its port and
// key in ARDOK_TEST_SERVER_LAUNCHER) starts the server and passes its lines on,
// and the folders it is given go by their Linux paths.
class TestServerProcess {
public:
    enum class Ending { InputClosed, Terminated };
    enum class Errors { Forwarded, Read }; // the server's standard error

    bool Start(const QStringList& words, Errors errors) {
#ifdef _WIN32
        const QStringList launcher =
            qEnvironmentVariable("ARDOK_TEST_SERVER_LAUNCHER").split(QLatin1Char(' '));
        if (launcher.size() != 2) {
            ADD_FAILURE() << "no server launcher: ARDOK_TEST_SERVER_LAUNCHER is not set";
            return false;
        }
        channel_.connectToHost(QStringLiteral("127.0.0.1"), launcher[0].toUShort());
        if (!channel_.waitForConnected(10000))
            return false;
        QStringList line{launcher[1]};
        for (const QString& word : words)
            line << ServerPath(word);
        channel_.write(line.join(QLatin1Char('\t')).toUtf8() + '\n');
        (void)errors; // the launcher passes on both
        // Its first line names the server's process.
        while (!channel_.canReadLine())
            if (!channel_.waitForReadyRead(10000))
                return false;
        const QByteArray first = channel_.readLine().trimmed();
        if (!first.startsWith("LAUNCHED "))
            return false;
        processId_ = first.mid(9).toLongLong();
        return true;
#else
        QStringList arguments = words;
        if (arguments.value(0) == QLatin1String("http.server"))
            arguments = QStringList{QStringLiteral("-u"), QStringLiteral("-m")} + arguments;
        else
            arguments[0] = QStringLiteral(ARDOK_TEST_SERVERS_DIR "/") + arguments[0];
        channel_.setProcessChannelMode(errors == Errors::Read ? QProcess::MergedChannels
                                                              : QProcess::ForwardedErrorChannel);
        channel_.start(QStringLiteral("/usr/bin/python3"), arguments);
        return channel_.waitForStarted(10000);
#endif
    }

    QIODevice& Lines() {
        return channel_;
    }

    // The server's process (a Linux process id under Wine too).
    qint64 ProcessId() const {
#ifdef _WIN32
        return processId_;
#else
        return channel_.processId();
#endif
    }

    // A line on the server's standard input.
    void Tell(const QByteArray& line) {
#ifdef _WIN32
        channel_.write("TELL " + line + '\n');
#else
        channel_.write(line + '\n');
#endif
        channel_.waitForBytesWritten(3000);
    }

    // Ends the server (the scripts when their input closes, Python's own at a
    // SIGTERM) and returns what it printed that was not read yet.
    QByteArray Stop(Ending ending) {
        QByteArray rest;
#ifdef _WIN32
        (void)ending; // the launcher knows how each of its servers ends
        if (channel_.state() == QAbstractSocket::ConnectedState) {
            channel_.write("STOP\n");
            while (channel_.state() == QAbstractSocket::ConnectedState &&
                   channel_.waitForReadyRead(5000))
                rest += channel_.readAll();
            rest += channel_.readAll();
            channel_.abort();
        }
#else
        if (channel_.state() != QProcess::NotRunning) {
            channel_.closeWriteChannel();
            if (ending == Ending::Terminated)
                channel_.terminate();
            if (!channel_.waitForFinished(3000)) {
                channel_.kill();
                channel_.waitForFinished(3000);
            }
            rest = channel_.readAll();
        }
#endif
        return rest;
    }

private:
#ifdef _WIN32
    // The Linux path of a folder or file of the test ("C:/users/.../x", which
    // may be a file still to be made in a folder that is there); any other
    // word as it is.
    static QString ServerPath(const QString& word) {
        using ToUnix = char*(CDECL*)(LPCWSTR);
        static const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        const bool drivePath = word.size() > 2 && word[0].isLetter() && word[1] == u':' &&
                               (word[2] == u'/' || word[2] == u'\\');
        if (toUnix == nullptr || !drivePath)
            return word;
        const QFileInfo info(word);
        const QString existing = info.exists() ? info.absoluteFilePath() : info.absolutePath();
        if (!QFileInfo::exists(existing))
            return word;
        const QString native = QDir::toNativeSeparators(existing);
        char* unixPath = toUnix(reinterpret_cast<LPCWSTR>(native.utf16()));
        if (unixPath == nullptr)
            return word;
        QString result = QString::fromUtf8(unixPath);
        HeapFree(GetProcessHeap(), 0, unixPath);
        if (!info.exists())
            result += u'/' + info.fileName();
        return result;
    }

    QTcpSocket channel_;
    qint64 processId_ = 0;
#else
    QProcess channel_;
#endif
};

// Runs a Linux tool of the tests' (openssl, ssh-keygen) with its arguments and
// returns its exit status, its standard output in out. Under Wine the launcher
// runs it, as it runs the servers.
inline int RunTestTool(const QString& tool, const QStringList& arguments,
                       QByteArray* out = nullptr) {
    QByteArray printed;
    int code = -1;
#ifdef _WIN32
    TestServerProcess run;
    if (!run.Start(QStringList{QStringLiteral("run_tool.py"), tool} + arguments,
                   TestServerProcess::Errors::Forwarded))
        return -1;
    QIODevice& lines = run.Lines();
    while (code < 0 && (lines.canReadLine() || lines.waitForReadyRead(30000))) {
        while (code < 0 && lines.canReadLine()) {
            const QByteArray line = lines.readLine();
            if (line.startsWith("EXIT "))
                code = line.mid(5).trimmed().toInt();
            else
                printed += line;
        }
    }
    run.Stop(TestServerProcess::Ending::InputClosed);
#else
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(tool, arguments);
    if (run.waitForFinished(30000) && run.exitStatus() == QProcess::NormalExit)
        code = run.exitCode();
    printed = run.readAllStandardOutput();
#endif
    if (out != nullptr)
        *out = printed;
    return code;
}

} // namespace ardok::test
