"""An HTTP server on loopback that serves a folder the way some web hosts do.

Usage: gallery_http_server.py ROOT [OPTION...]
  --page-charset CHARSET   label every .html page "text/html; charset=CHARSET"
  --htaccess               as Apache does, a page's folder's .htaccess line
                           "AddDefaultCharset CHARSET" labels its pages instead
                           (Off: no charset; On: iso-8859-1)
  --redirect PATH=ADDRESS  answer PATH with 302 Found to ADDRESS
  --type PATH=TYPE         send PATH as Content-Type TYPE
  --hang PATH              never answer PATH
  --no-head                refuse HEAD with 501, as some servers do
  --gzip                   send every file gzip-packed, even to a client that
                           asked for it unpacked
  --delay SECONDS          wait this long before each answer
Prints "PORT n" once it listens, then "REQUEST METHOD PATH ACTIVE" for each
request (ACTIVE: the requests being answered at that moment, this one
included); ends when its standard input closes. Otherwise it answers as
python3 -m http.server does.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading
import time
import urllib.parse


def folder_charset(folder, default):
    """The charset an .htaccess in folder gives its pages, else default."""
    try:
        with open(os.path.join(folder, ".htaccess"), encoding="latin-1") as file:
            lines = file.read().splitlines()
    except OSError:
        return default
    charset = default
    for line in lines:
        words = line.split()
        if len(words) == 2 and words[0].lower() == "adddefaultcharset":
            value = words[1]
            charset = {"off": None, "on": "iso-8859-1"}.get(value.lower(), value)
    return charset


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--page-charset")
    parser.add_argument("--htaccess", action="store_true")
    parser.add_argument("--redirect", action="append", default=[])
    parser.add_argument("--type", action="append", default=[])
    parser.add_argument("--hang", action="append", default=[])
    parser.add_argument("--no-head", action="store_true")
    parser.add_argument("--gzip", action="store_true")
    parser.add_argument("--delay", type=float, default=0.0)
    options = parser.parse_args()
    redirects = dict(rule.split("=", 1) for rule in options.redirect)
    types = dict(rule.split("=", 1) for rule in options.type)
    lock = threading.Lock()
    active = [0]

    class Handler(http.server.SimpleHTTPRequestHandler):
        # Answers are held until the handler returns, so that a client never
        # has one whole before it stops counting as active.
        wbufsize = 1 << 24

        def answer(self, method, serve):
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            with lock:
                active[0] += 1
                print("REQUEST", method, self.path, active[0], flush=True)
            try:
                if options.delay:
                    time.sleep(options.delay)
                if path in options.hang:
                    time.sleep(3600)
                if method == "HEAD" and options.no_head:
                    self.send_error(501, "Unsupported method")
                elif path in redirects:
                    self.send_response(302)
                    self.send_header("Location", redirects[path])
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                elif options.gzip:
                    self.send_packed(method)
                else:
                    serve()
            finally:
                with lock:
                    active[0] -= 1

        def send_packed(self, method):
            path = self.translate_path(self.path)
            if not os.path.isfile(path):
                self.send_error(404, "File not found")
                return
            with open(path, "rb") as file:
                packed = gzip.compress(file.read())
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(packed)))
            self.end_headers()
            if method == "GET":
                self.wfile.write(packed)

        def do_GET(self):
            self.answer("GET", super().do_GET)

        def do_HEAD(self):
            self.answer("HEAD", super().do_HEAD)

        def guess_type(self, path):
            served = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            if served in types:
                return types[served]
            if path.endswith(".html"):
                charset = options.page_charset
                if options.htaccess:
                    charset = folder_charset(os.path.dirname(path), charset)
                if charset:
                    return "text/html; charset=" + charset
            return super().guess_type(path)

        def log_message(self, *args):
            pass

    handler = functools.partial(Handler, directory=options.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print("PORT", server.server_address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
