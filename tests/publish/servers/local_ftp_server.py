"""A pyftpdlib server on loopback for the tests and the benchmark.

Usage: local_ftp_server.py ROOT USER PASSWORD [CERT KEY [required|offered]]
                           [--log FILE] [--throttle BYTES_PER_SECOND]
With a certificate and its key the server offers FTP over TLS: "required"
refuses commands in clear after the greeting, "offered" (the default) lets a
client go on without TLS. --log writes each command a client sends after its
login, one a line ("STOR a.jpg"); --throttle receives each upload at most
that fast. Prints "PORT n" once it listens; a line "DROP" on its standard
input ends every session at once, as a server killing its sessions would;
ends when its standard input closes.
"""
import argparse
import logging
import os
import socket
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

SESSIONS = set()
LOCK = threading.Lock()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("tls", nargs="*")
    parser.add_argument("--log")
    parser.add_argument("--throttle", type=int, default=0)
    options = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")
    base = FTPHandler
    if len(options.tls) >= 2:
        base = TLS_FTPHandler
        base.certfile, base.keyfile = options.tls[:2]
        required = len(options.tls) > 2 and options.tls[2] == "required"
        base.tls_control_required = required
        base.tls_data_required = required
    log = open(options.log, "a", buffering=1) if options.log else None

    class Handler(base):
        def on_connect(self):
            with LOCK:
                SESSIONS.add(self)

        def on_disconnect(self):
            with LOCK:
                SESSIONS.discard(self)

        def pre_process_command(self, line, cmd, arg):
            if log and self.authenticated:
                log.write("%s %s\n" % (cmd, arg or ""))
            return super().pre_process_command(line, cmd, arg)

    if options.throttle:
        class Throttled(ThrottledDTPHandler):
            read_limit = options.throttle
        Handler.dtp_handler = Throttled
    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    print("PORT", server.socket.getsockname()[1], flush=True)

    def watch_stdin():
        for line in sys.stdin:
            if line.strip() == "DROP":
                with LOCK:
                    for session in list(SESSIONS):
                        # Under TLS the session's socket is pyOpenSSL's,
                        # whose shutdown() sends close_notify: the TCP
                        # connection below it goes, as a killed session's does.
                        sock = session.socket
                        try:
                            getattr(sock, "sock_shutdown", sock.shutdown)(socket.SHUT_RDWR)
                        except OSError:
                            pass
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
