"""A pyftpdlib server on loopback for the tests and the benchmark.

Usage: local_ftp_server.py ROOT USER PASSWORD [CERT KEY [required|offered]]
With a certificate and its key the server offers FTP over TLS: "required"
refuses commands in clear after the greeting, "offered" (the default) lets a
client go on without TLS. Prints "PORT n" once it listens; ends when its
standard input closes.
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    if len(sys.argv) > 5:
        handler = TLS_FTPHandler
        handler.certfile, handler.keyfile = sys.argv[4:6]
        required = len(sys.argv) > 6 and sys.argv[6] == "required"
        handler.tls_control_required = required
        handler.tls_data_required = required
    handler.authorizer = authorizer
    handler.banner = "test server ready"
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    print("PORT", server.socket.getsockname()[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
