"""Starts the test servers of this folder for tests that run under Wine.

A Windows program under Wine starts a Linux program without a pipe to it, so
the Windows tests ask this launcher instead: on each connection it reads one
line, the server script's name and its arguments separated by tabs, starts the
script, and passes on every line the script prints ("PORT n"). When the test
closes the connection, the script's standard input closes and the server ends.

Usage: server_launcher.py   (prints "LAUNCHER n" once it listens on loopback)
"""
import os
import socket
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))


def serve(connection):
    with connection:
        reader = connection.makefile("rb")
        words = reader.readline().decode("utf-8").rstrip("\n").split("\t")
        script = os.path.join(HERE, os.path.basename(words[0]))
        server = subprocess.Popen([sys.executable, script] + words[1:], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)

        def relay():
            for line in server.stdout:
                try:
                    connection.sendall(line)
                except OSError:
                    break

        threading.Thread(target=relay, daemon=True).start()
        # The test closes the connection when it is done with the server.
        while reader.read(4096):
            pass
        server.stdin.close()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def main():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    print("LAUNCHER", listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection,), daemon=True).start()


if __name__ == "__main__":
    main()
