#!/usr/bin/python3
"""Pages for phones and keyboards in headless Chromium, at a phone's 390 x 844
(touch) and a desktop's 1366 x 768:

- no page scrolls sideways and every picture fits the screen's width; a picture
  page shows its picture whole on the first screen, below the title and the
  links, whether wide or tall; on the phone the
  pages are not zoomed out, every text is at least 12 px and every link at
  least 44 px high; the index has at most the chosen columns, fewer on the phone;
- the arrow keys, Escape and the up arrow at the page's top, and swipes, move
  between the pages; keys with nowhere to go, the up arrow on a page scrolled
  down and an upward drag leave the page where it is;
- with JavaScript off, a click on every link of every page lands on its target;
- the accessibility tree has the page's language, the title as its heading and
  a name for every picture;
- an index of 500 thumbnails fetches no more of them than the first screen
  shows until it is scrolled.

All of it for a gallery with thumbnails, and again for one with thumbnails and
web copies, whose picture pages show the copies and link the pictures.

    check_modern_pages_in_browser.py PROGRAM SAMPLES_FOLDER [--screenshots DIR]

Exit status 0 when everything held, 1 otherwise.
"""

import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from devtools_browser import Browser, BrowserError

PHONE = (390, 844, True)
DESKTOP = (1366, 768, False)
TITLE = "Summer by the sea"
COLUMNS = 4
SAMPLES = ["sunrise.jpg", "Harbour.JPG", "Shapes.GIF"]
# Chromium fetches lazy pictures some way beyond the screen (1250 px on a fast
# connection); the lazy check sets that margin to 0, so that what it counts is
# what the page itself leaves to be fetched, and also counts with the margin.
NO_LAZY_MARGIN = "--blink-settings=" + ",".join(
    "lazyLoadingImageMarginPx%s=0" % kind
    for kind in ("Unknown", "Offline", "Slow2G", "2G", "3G", "4G"))
# How long a page is given to start leaving after a key or a swipe that must
# not move it; a move that comes later still fails the next check.
STAY_SECONDS = 1.5


def grey_jpeg(width, height):
    """A valid baseline JPEG of one grey, any size: each 8 x 8 block is two bits
    (no change of the DC value, end of block) under one-code Huffman tables."""
    def segment(marker, body):
        return bytes([0xFF, marker]) + (len(body) + 2).to_bytes(2, "big") + body
    one_code = bytes([1] + [0] * 15 + [0])  # one code of length 1, for symbol 0
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bits = 2 * blocks
    data = bytearray(bits // 8 + (1 if bits % 8 else 0))
    if bits % 8:
        data[-1] = (1 << (8 - bits % 8)) - 1  # padding with ones
    return (b"\xff\xd8" + segment(0xDB, bytes([0]) + bytes([1] * 64)) +
            segment(0xC0, bytes([8]) + height.to_bytes(2, "big") + width.to_bytes(2, "big") +
                    bytes([1, 1, 0x11, 0])) +
            segment(0xC4, bytes([0x00]) + one_code) + segment(0xC4, bytes([0x10]) + one_code) +
            segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0])) + bytes(data) + b"\xff\xd9")


class Server:
    """The gallery folder over HTTP on loopback, every request remembered."""

    def __init__(self, folder):
        self.requests = []
        requests = self.requests

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def log_request(self, code="-", size="-"):
                requests.append((urllib.parse.unquote(self.path), int(code)))

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.httpd.server_address[1]

    def url(self, name):
        return self.base + urllib.parse.quote(name)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def make_gallery(program, folder, pictures, options):
    run = subprocess.run([program, "create", "--quiet", "--modern-pages", "--name", "trip",
                          "--title", TITLE, "--columns", str(COLUMNS)] + options +
                         [folder] + pictures, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError("create failed: %d %s" % (run.returncode, run.stderr))


class Checks:
    def __init__(self):
        self.problems = []
        self.notes = []
        self.gallery = ""  # names the gallery in what follows, when there are several

    def expect(self, condition, text):
        if not condition:
            self.problems.append(self.gallery + text)
        return condition

    def note(self, text):
        self.notes.append(self.gallery + text)


SMALLEST_TEXT = """(() => {
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  let smallest = [1e9, ''];
  for (let node; (node = walk.nextNode());) {
    const text = node.textContent.trim(), element = node.parentElement;
    const box = element.getBoundingClientRect();
    if (!text || !box.width || !box.height) continue;
    const size = parseFloat(getComputedStyle(element).fontSize) * visualViewport.scale;
    if (size < smallest[0]) smallest = [size, text.slice(0, 40)];
  }
  return smallest;
})()"""

SMALLEST_LINK = """(() => {
  let smallest = [1e9, ''];
  for (const link of document.querySelectorAll('a')) {
    const box = link.getBoundingClientRect();
    const side = Math.min(box.width, box.height);
    if (side < smallest[0]) smallest = [side, link.textContent.trim().slice(0, 40)];
  }
  return smallest;
})()"""

LAYOUT = """(() => {
  const root = document.documentElement;
  const pictures = [...document.images].map(i => i.getBoundingClientRect())
      .filter(r => r.left < -0.5 || r.right > innerWidth + 0.5).length;
  const cut = [...document.querySelectorAll('figure img')].map(i => i.getBoundingClientRect())
      .filter(r => r.top < -0.5 || r.bottom > innerHeight + 0.5).length;
  const cells = [...document.querySelectorAll('.cells li')].map(l => l.getBoundingClientRect().top);
  return {sideways: root.scrollWidth - root.clientWidth, outside: pictures, cut: cut,
          columns: cells.filter(t => Math.abs(t - cells[0]) < 1).length,
          scale: visualViewport.scale, width: innerWidth};
})()"""


def check_layout(browser, server, pages, screen, checks, shots, shot_prefix=""):
    width, height, phone = screen
    kind = "phone" if phone else "desktop"
    browser.set_screen(width, height, phone)
    for page in pages:
        browser.open(server.url(page))
        where = "%s %s" % (kind, page)
        layout = browser.evaluate(LAYOUT)
        checks.expect(layout["width"] == width, "%s: the window is %r wide" % (where,
                                                                               layout["width"]))
        checks.expect(layout["sideways"] <= 0, "%s: scrolls sideways by %s px" % (
            where, layout["sideways"]))
        checks.expect(layout["outside"] == 0, "%s: %d pictures reach past the screen" % (
            where, layout["outside"]))
        checks.expect(layout["cut"] == 0, "%s: the picture reaches below the first screen" %
                      where)
        if page == "trip.html":
            expected = "fewer than %d" % COLUMNS if phone else str(COLUMNS)
            checks.expect(0 < layout["columns"] < COLUMNS if phone else
                          layout["columns"] == COLUMNS,
                          "%s: %d columns, expected %s" % (where, layout["columns"], expected))
            checks.note("%s: %d columns" % (where, layout["columns"]))
        if phone:
            checks.expect(layout["scale"] == 1, "%s: zoomed to %s" % (where, layout["scale"]))
            size, text = browser.evaluate(SMALLEST_TEXT)
            checks.expect(size >= 12, "%s: text %r is %.1f px" % (where, text, size))
            side, link = browser.evaluate(SMALLEST_LINK)
            checks.expect(side >= 44, "%s: link %r is %.1f px" % (where, link, side))
            checks.note("%s: smallest text %.1f px, smallest link side %.1f px" % (
                where, size, side))
        if shots:
            browser.screenshot(os.path.join(shots, "%s%s-%s.png" % (shot_prefix, kind, page)))


def stays(browser, url, checks, what):
    browser.pump(STAY_SECONDS)
    browser.wait_until_loaded()
    checks.expect(browser.location() == url, "%s moved to %s" % (what, browser.location()))


def moves(browser, url, checks, what):
    try:
        browser.wait_until_loaded(url)
    except BrowserError:
        checks.expect(False, "%s: at %s, not %s" % (what, browser.location(), url))


def check_keys(browser, server, checks, tall_page):
    browser.set_screen(*DESKTOP)
    page = lambda k: server.url("trip%d.html" % k)
    browser.open(page(2))
    for key, code, target in (("ArrowRight", 39, page(3)), ("ArrowLeft", 37, page(2)),
                              ("Escape", 27, server.url("trip.html"))):
        start = browser.location()
        browser.key(key, code)
        moves(browser, target, checks, "%s on %s" % (key, start))
    browser.open(page(2))
    browser.key("ArrowUp", 38)
    moves(browser, server.url("trip.html"), checks, "ArrowUp at the top of page 2")
    browser.open(page(1))
    browser.key("ArrowLeft", 37)
    stays(browser, page(1), checks, "ArrowLeft on the first page")
    # A page taller than the screen, scrolled down: the up arrow scrolls it. The
    # picture fits a screen of a desktop's height, not one this low.
    browser.set_screen(DESKTOP[0], 200, False)
    browser.open(server.url(tall_page))
    browser.evaluate("window.scrollTo(0, document.documentElement.scrollHeight)")
    checks.expect(browser.evaluate("scrollY") > 100, "the tall page does not scroll")
    browser.key("ArrowUp", 38)
    stays(browser, server.url(tall_page), checks, "ArrowUp on a page scrolled down")


def check_swipes(browser, server, checks):
    browser.set_screen(*PHONE)
    page = lambda k: server.url("trip%d.html" % k)
    browser.open(page(2))
    browser.swipe((320, 400), (60, 410))
    moves(browser, page(3), checks, "a swipe to the left on page 2")
    browser.swipe((60, 400), (330, 380))
    moves(browser, page(2), checks, "a swipe to the right on page 3")
    browser.swipe((200, 700), (215, 250))
    stays(browser, page(2), checks, "an upward drag on page 2")


def check_without_javascript(browser, server, pages, checks):
    browser.set_screen(*DESKTOP)
    browser.set_javascript(False)
    try:
        browser.open(server.url("trip2.html"))
        browser.key("ArrowRight", 39)
        stays(browser, server.url("trip2.html"), checks, "ArrowRight without JavaScript")
        clicked = 0
        for page in pages:
            browser.open(server.url(page))
            links = browser.evaluate("[...document.links].map(a => a.href)")
            for i, href in enumerate(links):
                if not href.startswith(server.base):
                    continue  # the home page, far away
                browser.open(server.url(page))
                box = browser.evaluate(
                    "(() => { const a = document.links[%d]; a.scrollIntoView({block: 'center'});"
                    " const r = a.getBoundingClientRect();"
                    " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % i)
                del server.requests[:]
                browser.click(*box)
                where = "link %d of %s (%s)" % (i, page, href)
                moves(browser, href, checks, "without JavaScript, " + where)
                path = urllib.parse.unquote(urllib.parse.urlsplit(href).path)
                checks.expect((path, 200) in server.requests,
                              "without JavaScript, %s: %r" % (where, server.requests))
                clicked += 1
        checks.note("without JavaScript: %d links clicked" % clicked)
    finally:
        browser.set_javascript(True)


def check_accessibility(browser, server, checks):
    browser.set_screen(*DESKTOP)
    browser.call("DOM.enable")
    browser.call("Accessibility.enable")
    for page, pictures in (("trip.html", None), ("trip2.html", ["Harbour"])):
        browser.open(server.url(page))
        nodes = browser.call("Accessibility.getFullAXTree")["nodes"]
        role = lambda n: n.get("role", {}).get("value")
        name = lambda n: n.get("name", {}).get("value", "")
        by_id = {n["nodeId"]: n for n in nodes}
        root = next(n for n in nodes if role(n) == "RootWebArea")
        # The tree's first node below the document is the page's html element,
        # which carries the language (the protocol lists no language property).
        html = by_id[root["childIds"][0]]
        described = browser.call("DOM.describeNode", {"backendNodeId": html["backendDOMNodeId"]})
        attributes = described["node"].get("attributes", [])
        language = dict(zip(attributes[::2], attributes[1::2])).get("lang")
        checks.expect(described["node"]["nodeName"] == "HTML" and language == "en",
                      "%s: the tree's document element has lang %r" % (page, language))
        headings = [(name(n), [p["value"]["value"] for p in n.get("properties", [])
                               if p["name"] == "level"]) for n in nodes if role(n) == "heading"]
        checks.expect(headings == [(TITLE, [1])], "%s: headings %r" % (page, headings))
        images = [name(n) for n in nodes if role(n) == "image"]
        count = browser.evaluate("document.images.length")
        checks.expect(len(images) == count and all(images),
                      "%s: %d pictures, named %r" % (page, count, images))
        if pictures is not None:
            checks.expect(images == pictures, "%s: pictures named %r" % (page, images))


def check_lazy_thumbnails(program, root, samples, options, checks):
    folder = os.path.join(root, "five hundred")
    os.makedirs(folder)
    with open(os.path.join(samples, "sunrise.jpg"), "rb") as f:
        picture = f.read()
    names = ["p%03d.jpg" % i for i in range(1, 501)]
    for name in names:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(picture)
    make_gallery(program, folder, [], options)
    server = Server(folder)
    try:
        for flags, exact in (([NO_LAZY_MARGIN], True), ([], False)):
            for screen in (DESKTOP, PHONE):
                with Browser(flags) as browser:
                    browser.set_screen(*screen)
                    del server.requests[:]
                    browser.open(server.url("trip.html"))
                    # Lazy pictures do not hold up the load: wait for those on the
                    # screen, then give the browser time for whatever else it asks.
                    on_screen = ("[...document.images].filter(i => {"
                                 " const r = i.getBoundingClientRect();"
                                 " return r.bottom > 0 && r.top < innerHeight; })")
                    browser.wait_for(on_screen + ".every(i => i.complete && i.naturalWidth)",
                                     "the thumbnails on the first screen")
                    browser.pump(2)
                    fetched = sum(1 for path, _ in server.requests if path.startswith("/thumbs/"))
                    shown = browser.evaluate(on_screen + ".length")
                    where = "%d x %d%s" % (screen[0], screen[1],
                                           "" if exact else ", Chromium's own margin")
                    checks.note("500 thumbnails, %s: %d fetched, %d on the first screen" %
                                        (where, fetched, shown))
                    if exact:
                        checks.expect(0 < fetched <= shown,
                                      "%s: %d thumbnails fetched, %d on the first screen" %
                                      (where, fetched, shown))
                        browser.evaluate("window.scrollTo(0, document.documentElement.scrollHeight)")
                        browser.wait_for("[...document.images].pop().complete && "
                                         "[...document.images].pop().naturalWidth > 0",
                                         "the last thumbnail after scrolling")
                    else:
                        checks.expect(fetched < len(names) // 4,
                                      "%s: %d of 500 thumbnails fetched" % (where, fetched))
    finally:
        server.close()


def check_gallery(program, samples, root, options, checks, shots, shot_prefix):
    """Every check over galleries made with options (besides --modern-pages)
    in folders under root."""
    folder = os.path.join(root, "trip")
    os.makedirs(folder)
    for name in SAMPLES:
        shutil.copy(os.path.join(samples, name), folder)
    with open(os.path.join(folder, "big view.jpg"), "wb") as f:
        f.write(grey_jpeg(2400, 1600))
    with open(os.path.join(folder, "tall.jpg"), "wb") as f:
        f.write(grey_jpeg(600, 2400))
    pictures = SAMPLES + ["big view.jpg", "tall.jpg"]
    make_gallery(program, folder, pictures, options)
    pages = ["trip.html"] + ["trip%d.html" % k for k in range(1, len(pictures) + 1)]
    tall_page = "trip%d.html" % (pictures.index("tall.jpg") + 1)
    # The largest title and a sound take more room above the picture.
    roomy = os.path.join(root, "roomy")
    os.makedirs(roomy)
    for name in ("big view.jpg", "tall.jpg"):
        shutil.copy(os.path.join(folder, name), roomy)
    make_gallery(program, roomy, ["big view.jpg", "tall.jpg"],
                 options + ["--title-size", "+4", "--mp3"])
    server, roomy_server = Server(folder), Server(roomy)
    try:
        with Browser() as browser:
            for screen in (PHONE, DESKTOP):
                check_layout(browser, server, pages, screen, checks, shots, shot_prefix)
            check_layout(browser, roomy_server, ["trip1.html", "trip2.html"], DESKTOP, checks,
                         None)
            check_keys(browser, server, checks, tall_page)
            check_swipes(browser, server, checks)
            check_without_javascript(browser, server, pages, checks)
            check_accessibility(browser, server, checks)
    finally:
        server.close()
        roomy_server.close()
    check_lazy_thumbnails(program, root, samples, options, checks)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, samples = sys.argv[1], sys.argv[2]
    shots = None
    if "--screenshots" in sys.argv:
        shots = os.path.abspath(sys.argv[sys.argv.index("--screenshots") + 1])
        os.makedirs(shots, exist_ok=True)
    root = tempfile.mkdtemp(prefix="ardok-browser-")
    checks = Checks()
    started = time.monotonic()
    galleries = ((["--thumbnails"], "", ""),
                 (["--thumbnails", "--web-copies"], "with web copies: ", "web-copies-"))
    try:
        for options, label, shot_prefix in galleries:
            checks.gallery = label
            folder = os.path.join(root, shot_prefix or "thumbnails")
            os.makedirs(folder)
            try:
                check_gallery(program, samples, folder, options, checks, shots, shot_prefix)
            except (BrowserError, RuntimeError, OSError, json.JSONDecodeError) as error:
                checks.expect(False, "could not finish: %s" % error)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for note in checks.notes:
        print(note)
    for problem in checks.problems:
        print("FAIL", problem)
    print("%d problems in %.0f s" % (len(checks.problems), time.monotonic() - started))
    return 1 if checks.problems else 0


if __name__ == "__main__":
    sys.exit(main())
