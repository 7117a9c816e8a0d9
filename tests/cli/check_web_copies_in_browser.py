#!/usr/bin/python3
"""A gallery of camera-sized JPEG, HEIC, PNG and WebP photos made with web
copies, in headless Chromium at a desktop's 1366 x 768, classic and modern
pages, with the originals published and without:

- each picture page shows its web copy, loaded, inside the screen's width, and
  the page does not scroll sideways;
- everything the browser fetches for a picture page weighs at most a tenth of
  the original photo;
- the picture leads to the original exactly when it is published and a browser
  shows its kind (not a HEIC), and a click on it lands on the photo.

    check_web_copies_in_browser.py PROGRAM WRITE_PHOTOS [--screenshots DIR]

WRITE_PHOTOS is the program that writes the photos into a folder. Exit status
0 when everything held, 1 otherwise.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

from check_modern_pages_in_browser import DESKTOP, Checks, Server
from devtools_browser import Browser, BrowserError

PHOTOS = ["beach.jpg", "phone.heic", "editor.png", "dunes.webp"]
SHOWN_IN_BROWSERS = {".jpg", ".png", ".webp"}
WEB_COPY_SIZE = 1600

# The page's picture, the link around it and where it sits on the screen.
SHOWN = """(() => {
  const images = [...document.images];
  const box = images.length == 1 ? images[0].getBoundingClientRect() : null;
  const link = images.length == 1 ? images[0].closest('a') : null;
  return {count: images.length,
          src: box && decodeURIComponent(new URL(images[0].src).pathname),
          loaded: box ? images[0].complete && images[0].naturalWidth : 0,
          natural: box ? [images[0].naturalWidth, images[0].naturalHeight] : null,
          left: box && box.left, right: box && box.right, width: innerWidth,
          sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
          link: link && decodeURIComponent(new URL(link.href).pathname),
          center: box && [box.left + box.width / 2, box.top + Math.min(box.height, 600) / 2]};
})()"""


def fetched_bytes(browser):
    """What the network brought for the loads since the events were cleared."""
    return sum(event["params"].get("encodedDataLength", 0) for event in browser.events
               if event.get("method") == "Network.loadingFinished")


def check_gallery(browser, program, folder, options, checks, shots):
    kind = " ".join(options) or "classic"
    for name in ("thumbs", "web"):
        shutil.rmtree(os.path.join(folder, name), ignore_errors=True)
    run = subprocess.run([program, "create", "--quiet", "--name", "trip", "--web-copies",
                          "--thumbnails"] + options + [folder] + PHOTOS,
                         capture_output=True, text=True)
    if not checks.expect(run.returncode == 0, "%s: create failed: %d %s" % (
            kind, run.returncode, run.stderr)):
        return
    published = "--no-originals" not in options
    server = Server(folder)
    try:
        for k, photo in enumerate(PHOTOS, 1):
            page = "trip%d.html" % k
            where = "%s, %s (%s)" % (kind, page, photo)
            original = os.path.getsize(os.path.join(folder, photo))
            del browser.events[:]
            browser.open(server.url(page))
            browser.pump(0.5)
            weight = fetched_bytes(browser)
            shown = browser.evaluate(SHOWN)
            checks.notes.append("%s: %d x %d shown in %.0f px, page %d bytes of %d (%.1f %%)" % (
                where, shown["natural"][0] if shown["natural"] else 0,
                shown["natural"][1] if shown["natural"] else 0,
                (shown["right"] or 0) - (shown["left"] or 0), weight, original,
                100.0 * weight / original))
            if not checks.expect(shown["count"] == 1, "%s: %d pictures" % (where, shown["count"])):
                continue
            checks.expect(shown["src"] == "/web/%s.jpg" % photo,
                          "%s: shows %s, not its web copy" % (where, shown["src"]))
            checks.expect(shown["loaded"] and max(shown["natural"]) == WEB_COPY_SIZE,
                          "%s: the web copy is %r" % (where, shown["natural"]))
            checks.expect(shown["left"] >= -0.5 and shown["right"] <= shown["width"] + 0.5,
                          "%s: the picture spans %.1f to %.1f of %d px" % (
                              where, shown["left"], shown["right"], shown["width"]))
            checks.expect(shown["sideways"] <= 0, "%s: scrolls sideways by %s px" % (
                where, shown["sideways"]))
            checks.expect(0 < weight <= original / 10,
                          "%s: the page weighs %d bytes, the photo %d" % (where, weight, original))
            if shots:
                shot = "%s-%s.png" % (kind.replace(" ", "").lstrip("-"), page)
                browser.screenshot(os.path.join(shots, shot))
            linked = published and os.path.splitext(photo)[1] in SHOWN_IN_BROWSERS
            expected = "/" + photo if linked else None
            if not checks.expect(shown["link"] == expected, "%s: the picture links %r, not %r" % (
                    where, shown["link"], expected)):
                continue
            if linked:
                del server.requests[:]
                browser.click(*shown["center"])
                target = server.url(photo)
                try:
                    browser.wait_until_loaded(target)
                    checks.expect(("/" + photo, 200) in server.requests,
                                  "%s: the click fetched %r" % (where, server.requests))
                except BrowserError:
                    checks.expect(False, "%s: a click lands on %s" % (where, browser.location()))
    finally:
        server.close()


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, write_photos = sys.argv[1], sys.argv[2]
    shots = None
    if "--screenshots" in sys.argv:
        shots = os.path.abspath(sys.argv[sys.argv.index("--screenshots") + 1])
        os.makedirs(shots, exist_ok=True)
    root = tempfile.mkdtemp(prefix="ardok-web-copies-")
    checks = Checks()
    started = time.monotonic()
    try:
        folder = os.path.join(root, "trip")
        os.makedirs(folder)
        subprocess.run([write_photos, folder], check=True)
        with Browser() as browser:
            browser.set_screen(*DESKTOP)
            for options in ([], ["--modern-pages"], ["--no-originals"]):
                check_gallery(browser, program, folder, options, checks, shots)
    except (BrowserError, RuntimeError, OSError, subprocess.CalledProcessError) as error:
        checks.problems.append("could not finish: %s" % error)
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
