"""The processes below a test server's own, for tests under Wine, which see no
Linux processes: vsftpd and sshd start one or two for each session.

Usage: server_sessions.py below PID   prints "BELOW pid ..." (every process below PID)
       server_sessions.py kill PID... kills each with SIGKILL, prints "KILLED n"
Then "EXIT 0".
"""
import os
import signal
import sys


def below(server):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry, "rb") as stat:
                text = stat.read()
        except OSError:
            continue
        # pid (name) state ppid ...: the name may hold spaces and parentheses.
        fields = text[text.rfind(b")") + 2:].split(b" ")
        if len(fields) > 1:
            children.setdefault(int(fields[1]), []).append(int(entry))
    found, open_ = [], [server]
    while open_:
        for child in children.get(open_.pop(0), []):
            if child not in found:
                found.append(child)
                open_.append(child)
    return found


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "below":
        print("BELOW", " ".join(str(pid) for pid in below(int(sys.argv[2]))), flush=True)
    elif len(sys.argv) >= 2 and sys.argv[1] == "kill":
        killed = 0
        for pid in sys.argv[2:]:
            try:
                os.kill(int(pid), signal.SIGKILL)
                killed += 1
            except (OSError, ValueError):
                pass
        print("KILLED", killed, flush=True)
    else:
        sys.exit("server_sessions.py: below PID | kill PID...")
    print("EXIT 0", flush=True)


if __name__ == "__main__":
    main()
