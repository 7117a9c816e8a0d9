"""A scripted FTP server on loopback that misbehaves in one chosen way.

Usage: fault_ftp_server.py SCENARIO
Prints "PORT n" once it listens; ends when its standard input closes. Every
scenario logs in any user; the scenario decides how the other commands go.
"""
import os
import socket
import sys
import threading
import time

SCENARIO = sys.argv[1]


def send(conn, *lines):
    conn.sendall(b"".join(line.encode() + b"\r\n" for line in lines))


class Data:
    """The data side of one transfer, active (PORT) or passive (EPSV/PASV)."""

    def __init__(self):
        self.port_target = None
        self.listener = None

    def port(self, argument):
        numbers = [int(n) for n in argument.split(",")]
        self.port_target = (".".join(map(str, numbers[:4])), numbers[4] * 256 + numbers[5])

    def passive(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        return self.listener.getsockname()[1]

    def open(self, source="127.0.0.1"):
        if self.listener is not None:
            conn, _ = self.listener.accept()
            self.listener.close()
            self.listener = None
            return conn
        conn = socket.socket()
        conn.bind((source, 0))
        conn.connect(self.port_target)
        return conn


def closed_by_peer(conn, wait=2.0):
    conn.settimeout(wait)
    try:
        return conn.recv(1) == b""
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False


def listing(conn, data, lines, early_final=False):
    send(conn, "150 Here it comes")
    if early_final:
        send(conn, "226 Done before the data")
        time.sleep(0.2)
    channel = data.open()
    channel.sendall(b"".join(line.encode() + b"\r\n" for line in lines))
    channel.close()
    if not early_final:
        time.sleep(0.1)
        send(conn, "226 Done")


def handle(conn, verb, argument, data):
    """Answers one command after login; returns False to end the session."""
    if verb == "CWD":
        if SCENARIO == "multiline":
            send(conn, "250-First line", "250-Second line", "250x not the end", " 250 nor this",
                 "250 Done")
        elif SCENARIO == "refuse":
            send(conn, "502 CWD not implemented")
        elif SCENARIO == "421":
            send(conn, "421 Service closing control connection")
            return False
        elif SCENARIO == "endless":
            conn.sendall(b"250 " + b"x" * (100 * 1024))
            time.sleep(5)
            return False
        elif SCENARIO == "manylines":
            conn.sendall(b"250-start\r\n" + b"more\r\n" * 10001 + b"250 end\r\n")
        elif SCENARIO == "hugereply":
            conn.sendall(b"250-start\r\n" + (b"m" * 8190 + b"\r\n") * 200 + b"250 end\r\n")
        elif SCENARIO == "stall":
            pass  # never answers
        else:
            send(conn, "250 OK")
    elif verb == "MKD":
        send(conn, "500 MKD not understood" if SCENARIO == "refuse" else "257 Made")
    elif verb == "PORT" and SCENARIO == "passive-only":
        send(conn, "500 PORT not allowed here")
    elif verb == "PORT":
        data.port(argument)
        send(conn, "200 PORT OK")
    elif verb == "EPSV" and SCENARIO == "pasv-only":
        send(conn, "500 EPSV not understood")
    elif verb == "EPSV":
        send(conn, "229 Entering Extended Passive Mode (|||%d|)" % data.passive())
    elif verb == "PASV":
        port = data.passive()
        send(conn, "227 Entering Passive Mode (10,9,8,7,%d,%d)" % (port >> 8, port & 255))
    elif verb == "LIST":
        if SCENARIO == "refuse":
            send(conn, "501 LIST refused")
        elif SCENARIO == "no-connect-back":
            send(conn, "150 Opening data connection")
        elif SCENARIO == "late-425":
            send(conn, "150 Opening data connection")
            time.sleep(0.3)
            send(conn, "425 Cannot open data connection")
        elif SCENARIO in ("endless-list", "endless-line"):
            send(conn, "150 Here it comes")
            channel = data.open()
            if SCENARIO == "endless-list":
                piece = b"".join(b"-rw-r--r-- 1 a a 1 Jan 1 00:00 f%d\r\n" % n for n in range(1000))
            else:
                piece = b"x" * 65536
            try:
                for _ in range(1000):  # far more than any client should take
                    channel.sendall(piece)
            except OSError:
                pass
            channel.close()
            send(conn, "426 Connection closed; transfer aborted")
        elif SCENARIO == "foreign":
            send(conn, "150 Opening data connection")
            stranger = data.open(source="127.0.0.2")
            verdict = "closed" if closed_by_peer(stranger) else "open"
            stranger.close()
            channel = data.open()
            channel.sendall(("-rw-r--r-- 1 a a 1 Jan 1 00:00 stranger-%s\r\n" % verdict).encode())
            channel.close()
            time.sleep(0.1)
            send(conn, "226 Done")
        else:
            listing(conn, data, ["drwxr-xr-x 2 a a 512 Jan 5 12:00 photos",
                                 "-rw-r--r-- 1 a a 900 Jan 5 12:00 index.html"],
                    early_final=(SCENARIO == "early-226"))
    elif verb == "STOR":
        if SCENARIO == "refuse":
            send(conn, "550 Permission denied")
        elif SCENARIO == "drop":
            send(conn, "150 Send it")
            channel = data.open()
            channel.recv(4096)
            channel.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            channel.close()
            conn.close()
            return False
        else:
            send(conn, "150 Send it")
            channel = data.open()
            while channel.recv(65536):
                pass
            channel.close()
            send(conn, "200 Fine" if SCENARIO == "stored-200" else "226 Stored")
    elif verb == "QUIT":
        send(conn, "221 Bye")
        return False
    else:
        send(conn, "502 Not implemented")
    return True


def session(conn):
    if SCENARIO == "silent":  # takes the connection and never says a word
        while conn.recv(4096):
            pass
        conn.close()
        return
    reader = conn.makefile("rb")
    if SCENARIO == "multiline":
        send(conn, "220-Welcome", "220-to the test server", "220 Ready")
    else:
        send(conn, "220 Ready")
    data = Data()
    for raw in reader:
        line = raw.rstrip(b"\r\n").decode("utf-8", "replace")
        verb, _, argument = line.partition(" ")
        verb = verb.upper()
        if verb == "USER":
            send(conn, "331 Password please")
        elif verb == "PASS":
            if SCENARIO == "multiline":
                send(conn, "230-Hello", "230 Logged in")
            else:
                send(conn, "230 Logged in")
        elif verb in ("TYPE", "OPTS"):
            send(conn, "200 OK")
        elif not handle(conn, verb, argument, data):
            break
    conn.close()


def main():
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    print("PORT", server.getsockname()[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    while True:
        conn, _ = server.accept()
        threading.Thread(target=session, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main()
