#!/usr/bin/python3
"""Makes a gallery of pictures with awkward names, serves it over HTTP on
loopback and follows every link of every page: each must resolve, each picture
must arrive byte for byte, and no name may turn into markup.

    check_gallery_links.py PROGRAM SAMPLE_PICTURE [CREATE OPTION ...] [--keep]

PROGRAM is ardok-folimar; SAMPLE_PICTURE a small JPEG copied under every name.
The create options go to the program: with --thumbnails the index must also
show a thumbnail of every picture; --modern-pages and --utf8 make the pages
for phones and keyboards, which are read in their charset.
Exit status 0 when everything resolved, 1 otherwise.
"""

import functools
import html.parser
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.error
import urllib.parse
import urllib.request

PICTURES = [
    "a b.jpg",
    "hash#1.jpg",
    "q?x=1.jpg",
    "pct%41.jpg",
    "amp&amp.jpg",
    'dq"uote.jpg',
    "čaj.jpg",
    'x" onerror="alert(1)".jpg',
]
BACKGROUND = "bg #&.jpg"
BASE_NAME = "trip #1 & more"


class Links(html.parser.HTMLParser):
    """The addresses a page refers to, and any attribute a name could smuggle in."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.addresses = []
        self.smuggled = []
        self.link_texts = []
        self._in_link = False

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src", "background") and value is not None:
                self.addresses.append((tag, name, value))
            if name.startswith("on"):
                self.smuggled.append((tag, name, value))
        self._in_link = tag == "a"

    def handle_endtag(self, tag):
        if tag == "a":
            self._in_link = False

    def handle_data(self, data):
        if self._in_link and data.strip():
            self.link_texts.append(data.strip())


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def fetch(url):
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, b""


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, sample = sys.argv[1], sys.argv[2]
    keep = "--keep" in sys.argv[3:]
    options = [word for word in sys.argv[3:] if word != "--keep"]
    thumbnails = "--thumbnails" in options
    charset = "utf-8" if "--utf8" in options else "windows-1250"
    root = tempfile.mkdtemp(prefix="ardok-links-")
    folder = os.path.join(root, "gallery")
    elsewhere = os.path.join(root, "elsewhere")
    os.makedirs(folder)
    os.makedirs(elsewhere)
    with open(sample, "rb") as f:
        picture = f.read()
    expected = {}
    for i, name in enumerate(PICTURES):
        data = picture + bytes([i])  # each its own bytes, still a JPEG
        expected[name] = data
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    background = os.path.join(elsewhere, BACKGROUND)
    with open(background, "wb") as f:
        f.write(picture)
    expected[BACKGROUND] = picture

    run = subprocess.run(
        [program, "create", "--quiet", "--name", BASE_NAME, "--title", 'Odd "names"',
         "--keywords", 'a "quoted" word', "--background-picture", background]
        + options + [folder]
        + PICTURES,
        capture_output=True, text=True)
    if run.returncode != 0:
        print("create failed:", run.returncode, run.stderr)
        return 1
    index_path = run.stdout.strip()

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    problems = []
    try:
        start = base + urllib.parse.quote(os.path.basename(index_path))
        pending, seen, pictures_seen = [start], set(), set()
        while pending:
            url = pending.pop()
            if url in seen:
                continue
            seen.add(url)
            status, body = fetch(url)
            if status != 200:
                problems.append("%s: HTTP %d" % (url, status))
                continue
            path = urllib.parse.unquote(urllib.parse.urlsplit(url).path[1:])
            if thumbnails and path.startswith("thumbs/"):
                if not body.startswith(b"\xff\xd8\xff"):
                    problems.append("%s: not a JPEG thumbnail" % url)
                pictures_seen.add(path)
                continue
            if not path.endswith(".html"):
                if expected.get(path) != body:
                    problems.append("%s: not the picture %r" % (url, path))
                pictures_seen.add(path)
                continue
            page = Links()
            page.feed(body.decode(charset))
            problems += ["%s: %s has an attribute %s" % (url, tag, name)
                         for tag, name, _ in page.smuggled]
            for tag, name, value in page.addresses:
                target = urllib.parse.urljoin(url, value)
                if not target.startswith(base):
                    continue  # the home page, far away
                if urllib.parse.urlsplit(target).query or urllib.parse.urlsplit(target).fragment:
                    problems.append("%s: %s %s=%r is cut by ? or #" % (url, tag, name, value))
                pending.append(target)
        if thumbnails:
            expected.update({"thumbs/%s.jpg" % name: None for name in PICTURES})
        missing = set(expected) - pictures_seen
        if missing:
            problems.append("pictures never shown: %s" % sorted(missing))
        pages = {urllib.parse.unquote(urllib.parse.urlsplit(u).path[1:]) for u in seen}
        for k in range(1, len(PICTURES) + 1):
            if "%s%d.html" % (BASE_NAME, k) not in pages:
                problems.append("page %d never reached" % k)
    finally:
        server.shutdown()
        server.server_close()

    for problem in problems:
        print(problem)
    print("%d addresses followed, %d problems" % (len(seen), len(problems)))
    if keep:
        print("kept:", folder)
    else:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
