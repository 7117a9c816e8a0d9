"""A pyftpdlib server with FTP over TLS on loopback, for the tests and the benchmark.

Usage: tls_ftp_server.py ROOT USER PASSWORD CERT KEY [required|offered]
"required" refuses commands in clear after the greeting; "offered" (the default)
lets a client go on without TLS. Prints "PORT n" once it listens; ends when its
standard input closes.
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password, cert, key = sys.argv[1:6]
    mode = sys.argv[6] if len(sys.argv) > 6 else "offered"
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = TLS_FTPHandler
    handler.certfile = cert
    handler.keyfile = key
    handler.authorizer = authorizer
    handler.banner = "test server ready"
    handler.tls_control_required = mode == "required"
    handler.tls_data_required = mode == "required"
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
