#pragma once

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>

#include <map>
#include <signal.h>
#include <sys/types.h>

namespace ardok::test {

// The processes below a test server's own (vsftpd and sshd start one or two
// for each session): killing those that came after a snapshot ends the
// sessions as a server that kills them does, leaving the server listening.
class ServerSessions {
public:
    explicit ServerSessions(qint64 serverPid) : server_(static_cast<pid_t>(serverPid)) {
        before_ = Below();
    }
    // Kills every process below the server that the snapshot did not have; how many.
    int KillNew() {
        int killed = 0;
        for (const pid_t pid : Below())
            if (!before_.contains(pid) && ::kill(pid, SIGKILL) == 0)
                ++killed;
        return killed;
    }

private:
    QSet<pid_t> Below() const {
        std::multimap<pid_t, pid_t> children;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number)
                continue;
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            // pid (name) state ppid ...: the name may hold spaces and parentheses.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1)
                children.insert({static_cast<pid_t>(fields[1].toInt()), pid});
        }
        QSet<pid_t> below;
        QList<pid_t> open{server_};
        while (!open.isEmpty()) {
            const pid_t parent = open.takeFirst();
            const auto [from, to] = children.equal_range(parent);
            for (auto it = from; it != to; ++it)
                if (!below.contains(it->second)) {
                    below.insert(it->second);
                    open << it->second;
                }
        }
        return below;
    }

    pid_t server_;
    QSet<pid_t> before_;
};

} // namespace ardok::test
