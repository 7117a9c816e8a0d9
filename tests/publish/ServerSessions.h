#pragma once

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>

#include <map>
#ifdef _WIN32
#include "TestServerProcess.h"
#else
#include <signal.h>
#include <sys/types.h>
#endif

namespace ardok::test {

// The processes below a test server's own (vsftpd and sshd start one or two
// for each session): killing those that came after a snapshot ends the
// sessions as a server that kills them does, leaving the server listening.
// Under Wine, which sees no Linux processes, the launcher's
// servers/server_sessions.py looks and kills.
class ServerSessions {
public:
    explicit ServerSessions(qint64 serverPid) : server_(serverPid) { before_ = Below(); }
    // Kills every process below the server that the snapshot did not have; how many.
    int KillNew() {
        QList<qint64> fresh;
        for (const qint64 pid : Below())
            if (!before_.contains(pid))
                fresh << pid;
        int killed = 0;
#ifdef _WIN32
        if (fresh.isEmpty())
            return 0;
        QStringList words{QStringLiteral("server_sessions.py"), QStringLiteral("kill")};
        for (const qint64 pid : fresh)
            words << QString::number(pid);
        for (const QByteArray& line : Answer(words))
            if (line.startsWith("KILLED "))
                killed = line.mid(7).trimmed().toInt();
#else
        for (const qint64 pid : fresh)
            if (::kill(static_cast<pid_t>(pid), SIGKILL) == 0)
                ++killed;
#endif
        return killed;
    }

private:
#ifdef _WIN32
    // The lines server_sessions.py printed, up to its "EXIT".
    static QList<QByteArray> Answer(const QStringList& words) {
        QList<QByteArray> lines;
        TestServerProcess run;
        if (!run.Start(words, TestServerProcess::Errors::Forwarded))
            return lines;
        QIODevice& out = run.Lines();
        bool ended = false;
        while (!ended && (out.canReadLine() || out.waitForReadyRead(30000)))
            while (!ended && out.canReadLine()) {
                const QByteArray line = out.readLine().trimmed();
                ended = line.startsWith("EXIT ");
                lines << line;
            }
        run.Stop(TestServerProcess::Ending::InputClosed);
        return lines;
    }

    QSet<qint64> Below() const {
        QSet<qint64> below;
        for (const QByteArray& line : Answer({QStringLiteral("server_sessions.py"),
                                              QStringLiteral("below"), QString::number(server_)}))
            if (line.startsWith("BELOW"))
                for (const QByteArray& pid : line.mid(5).split(' '))
                    if (!pid.isEmpty())
                        below.insert(pid.toLongLong());
        return below;
    }
#else
    QSet<qint64> Below() const {
        std::multimap<qint64, qint64> children;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            // pid (name) state ppid ...: the name may hold spaces and parentheses.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1)
                children.insert({fields[1].toLongLong(), pid});
        }
        QSet<qint64> below;
        QList<qint64> open{server_};
        while (!open.isEmpty()) {
            const qint64 parent = open.takeFirst();
            const auto [from, to] = children.equal_range(parent);
            for (auto it = from; it != to; ++it)
                if (!below.contains(it->second)) {
                    below.insert(it->second);
                    open << it->second;
                }
        }
        return below;
    }
#endif

    qint64 server_;
    QSet<qint64> before_;
};

} // namespace ardok::test
