"""Starts the test servers of this folder for tests that run under Wine.

A Windows program under Wine starts a Linux program without a pipe to it, so
the Windows tests ask this launcher instead. On each connection it reads one
line of words separated by tabs: the key it was given, then a server script of
this folder and its arguments, or "http.server" and the arguments of Python's
own web server. It starts the server and passes on every line the server
prints, its standard error too, after a first line "LAUNCHED pid" with the
server's process id. A line "TELL text" from the test goes to the server's
standard input as "text". When the test sends "STOP" or closes the
connection, a script's standard input closes (and it ends), Python's web server
is terminated, and what it printed meanwhile follows before the connection
closes.

Usage: ARDOK_LAUNCHER_KEY=KEY server_launcher.py
Prints "LAUNCHER n" once it listens on loopback port n. Only a test that knows
the key, which scripts/test-windows.sh keeps in its environment, is served.
"""
import hmac
import os
import socket
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = {name for name in os.listdir(HERE) if name.endswith(".py") and name != "server_launcher.py"}


def command_for(words):
    if words and words[0] == "http.server":
        return [sys.executable, "-u", "-m", "http.server"] + words[1:], True
    if words and words[0] in SCRIPTS:
        return [sys.executable, os.path.join(HERE, words[0])] + words[1:], False
    return None, False


def serve(connection, key):
    with connection:
        reader = connection.makefile("rb")
        words = reader.readline().decode("utf-8").rstrip("\n").split("\t")
        if not words or not hmac.compare_digest(words[0].encode(), key.encode()):
            return
        command, terminate = command_for(words[1:])
        if command is None:
            connection.sendall(b"LAUNCHER: no such server\n")
            return
        server = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT)
        connection.sendall(b"LAUNCHED %d\n" % server.pid)

        def relay():
            for line in server.stdout:
                try:
                    connection.sendall(line)
                except OSError:
                    break

        relaying = threading.Thread(target=relay, daemon=True)
        relaying.start()
        for line in reader:
            if line.strip() == b"STOP":
                break
            if line.startswith(b"TELL "):
                try:
                    server.stdin.write(line[5:])
                    server.stdin.flush()
                except OSError:
                    pass
        server.stdin.close()
        if terminate:
            server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
        relaying.join(timeout=5)


def main():
    key = os.environ.get("ARDOK_LAUNCHER_KEY", "")
    if not key:
        sys.exit("ARDOK_LAUNCHER_KEY is not set")
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    print("LAUNCHER", listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, key), daemon=True).start()


if __name__ == "__main__":
    main()
