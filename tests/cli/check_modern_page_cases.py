#!/usr/bin/python3
"""Pages for phones and keyboards, case by case: each case makes a gallery with
ardok-folimar create --modern-pages and some other options, reads every page
into an element tree and checks what the case is about besides what every such
page must hold (its doctype, language, charset first, viewport, one heading,
named pictures, links that resolve, nothing that a name could smuggle in).

    check_modern_page_cases.py PROGRAM SAMPLE_PICTURE [CASE ...]

Exit status 0 when every case held, 1 otherwise.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

import page_tree

VIEWPORT = "width=device-width, initial-scale=1"
SCRIPT_LIMIT = 1536
HOME = "https://ardok.example/home"


def xmp_photo(jpeg, description, date):
    """The JPEG with an XMP packet holding a description and a creation date."""
    packet = (
        '<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>'
        '<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF '
        'xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
        '<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" '
        'xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/">'
        '<dc:description><rdf:Alt><rdf:li xml:lang="x-default">%s</rdf:li></rdf:Alt>'
        '</dc:description><photoshop:DateCreated>%s</photoshop:DateCreated>'
        '</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>' % (description, date))
    body = b"http://ns.adobe.com/xap/1.0/\x00" + packet.encode("utf-8")
    return jpeg[:2] + b"\xff\xe1" + (len(body) + 2).to_bytes(2, "big") + body + jpeg[2:]


def jpeg_size(data):
    """Width and height from a JPEG's frame header."""
    i = 2
    while i + 9 < len(data):
        marker, length = data[i + 1], int.from_bytes(data[i + 2:i + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return (int.from_bytes(data[i + 7:i + 9], "big"),
                    int.from_bytes(data[i + 5:i + 7], "big"))
        i += 2 + length
    return None


def stem(name):
    dot = name.rfind(".")
    return name if dot <= 0 else name[:dot]


# Each case: its options, its pictures (name: bytes, None for one not there),
# what it expects, and checks of its own on the pages.
def cases(sample):
    awkward = ["a b.jpg", "hash#1.jpg", "q?x=1.jpg", "pct%41.jpg", "amp&amp.jpg", 'dq"uote.jpg',
               'x" onerror="alert(1)".jpg', "<b>tag<b>.jpg"]
    described = xmp_photo(sample, 'Harbour &lt;at&gt; dawn &amp; "boats"', "2021-03-04T10:20:30")
    return [
        dict(name="one_picture_spanish", args=["--language", "es"],
             pictures={"solo.jpg": sample}, lang="es", charset="windows-1250"),
        dict(name="twelve_slovene_with_thumbnails", args=["--language", "sl", "--thumbnails"],
             pictures={"p%02d.jpg" % i: sample for i in range(1, 13)}, lang="sl",
             charset="windows-1250", thumbnails=True),
        dict(name="utf8_german", args=["--language", "de", "--utf8", "--title", "Čaj & čas"],
             pictures={"čaj & tea.jpg": sample, "b.jpg": sample}, lang="de", charset="utf-8",
             title="Čaj & čas"),
        dict(name="awkward_names", args=["--thumbnails"],
             pictures={name: sample for name in awkward}, lang="en", charset="windows-1250",
             thumbnails=True),
        dict(name="style_choices",
             args=["--mp3", "--background-picture", "bg.jpg", "--table-color", "102030",
                   "--border", "0", "--keywords", 'sea, "boats"', "--title", "Trip <i>2026</i>",
                   "--columns", "3", "--bold"],
             pictures={"a.b.jpg": sample, "c.jpg": sample, "d.jpg": sample, "e.jpg": sample,
                       "bg.jpg": sample}, lang="en", charset="windows-1250",
             title="Trip 2026", extra=check_style_choices),
        dict(name="missing_picture_portuguese", args=["--language", "pt"],
             pictures={"here.jpg": sample, "gone.jpg": None}, lang="pt",
             charset="windows-1250", extra=check_missing_picture),
        dict(name="captions", args=["--captions"],
             pictures={"described.jpg": described, "plain.jpg": sample}, lang="en",
             charset="windows-1250", extra=check_captions),
        dict(name="captions_off", args=[],
             pictures={"described.jpg": described}, lang="en", charset="windows-1250",
             extra=check_no_captions),
    ]


def check_page_common(case, folder, file_name, raw, problems):
    """What every page of the form holds; returns the tree."""
    say = lambda text: problems.append("%s: %s" % (file_name, text))
    if not raw.startswith(b"<!DOCTYPE html>\r\n"):
        say("does not start with the doctype line")
    if raw.replace(b"\r\n", b"").find(b"\n") >= 0 or not raw.endswith(b"\r\n"):
        say("a line does not end in CR LF")
    try:
        text = raw.decode(case["charset"])
    except UnicodeDecodeError as error:
        say("not %s: %s" % (case["charset"], error))
        text = raw.decode(case["charset"], errors="replace")
    root, doctype, nesting = page_tree.parse(text)
    problems.extend("%s: %s" % (file_name, p) for p in nesting)
    if doctype != "DOCTYPE html":
        say("doctype %r" % doctype)
    html = root.find("html")
    if html is None or html.attrs.get("lang") != case["lang"]:
        say("html lang is %r" % (html and html.attrs.get("lang")))
        return root
    head = html.find("head")
    first = head.elements()[0] if head is not None and head.elements() else None
    if first is None or first.tag != "meta" or first.attrs.get("charset") != case["charset"]:
        say("the head does not open with the charset %s" % case["charset"])
    viewports = [m for m in head.find_all("meta") if m.attrs.get("name") == "viewport"]
    if [m.attrs.get("content") for m in viewports] != [VIEWPORT]:
        say("viewport %r" % [m.attrs for m in viewports])
    headings = root.find_all("h1")
    if len(headings) != 1 or headings[0].text() != case.get("title", "Great adventures"):
        say("headings %r" % [h.text() for h in headings])
    style = "".join(s.text() for s in root.find_all("style"))
    if "img{max-width:100%;height:auto" not in style or "@media (pointer:coarse)" not in style:
        say("the style block lacks fitted pictures or touch targets")
    for element in root.walk():
        for name, value in element.attrs.items():
            if name.startswith("on"):
                say("<%s> has an attribute %s" % (element.tag, name))
        if element.tag == "img" and not element.attrs.get("alt"):
            say("a picture without ALT text: %r" % element.attrs)
        if element.tag == "script" and "src" in element.attrs:
            say("an outside script")
        if element.tag == "link" and element.attrs.get("rel") not in ("prev", "next", "index"):
            say("a link of rel %r" % element.attrs.get("rel"))
        for name in ("href", "src", "background"):
            value = element.attrs.get(name)
            if value is None or value == HOME:
                continue
            parts = urllib.parse.urlsplit(value)
            target = urllib.parse.unquote(parts.path, encoding="utf-8", errors="strict")
            if parts.scheme or parts.netloc or parts.query or parts.fragment:
                say("%s=%r leaves the gallery or is cut" % (name, value))
            elif not os.path.exists(os.path.join(folder, target)) and not (
                    target.endswith(".mp3") or target == "gone.jpg"):
                say("%s=%r names no file" % (name, value))
    return root


def check_picture_page(case, names, k, root, file_name, problems):
    say = lambda text: problems.append("%s: %s" % (file_name, text))
    n = len(names)
    number = lambda i: ("%02d" % i) if n >= 10 and i <= 9 else str(i)
    expected = {"index": "untitled.html"}
    if k > 1:
        expected["prev"] = "untitled%s.html" % number(k - 1)
    if k < n:
        expected["next"] = "untitled%s.html" % number(k + 1)
    links = {l.attrs.get("rel"): l.attrs.get("href") for l in root.find_all("link")}
    if links != expected:
        say("head links %r, expected %r" % (links, expected))
    navs = root.find_all("nav")
    wanted = [expected[r] for r in ("prev", "index", "next") if r in expected]
    if len(navs) != 2 or any([a.attrs.get("href") for a in nav.find_all("a")] != wanted
                             for nav in navs):
        say("navigation blocks %r" % [[a.attrs for a in nav.find_all("a")] for nav in navs])
    figure = root.find("figure")
    img = figure.find("img") if figure is not None else None
    name = names[k - 1]
    if img is None or img.attrs.get("alt") != stem(name) or urllib.parse.unquote(
            img.attrs.get("src", "")) != name:
        say("picture %r for %r" % (img and img.attrs, name))
    scripts = root.find_all("script")
    if len(scripts) != 1 or len(scripts[0].text().encode()) > SCRIPT_LIMIT:
        say("%d scripts, the first of %d bytes" % (
            len(scripts), len(scripts[0].text().encode()) if scripts else 0))
    title = root.find("title").text()
    if not title.startswith(stem(name) + " \u2013 "):
        say("title %r" % title)


def check_index_page(case, folder, names, root, problems):
    say = lambda text: problems.append("index: " + text)
    cells = root.find("ul").find_all("li") if root.find("ul") is not None else []
    if len(cells) != len(names):
        say("%d cells for %d pictures" % (len(cells), len(names)))
        return
    for cell, name in zip(cells, names):
        link = cell.find("a")
        caption = link.find("span").text() if link.find("span") is not None else None
        if caption != stem(name):
            say("cell of %r is captioned %r" % (name, caption))
        img = link.find("img")
        if not case.get("thumbnails"):
            if img is not None:
                say("a thumbnail without thumbnails")
            continue
        if img is None or img.attrs.get("loading") != "lazy" or img.attrs.get("alt") != stem(name):
            say("thumbnail of %r: %r" % (name, img and img.attrs))
            continue
        with open(os.path.join(folder, urllib.parse.unquote(img.attrs["src"])), "rb") as f:
            size = jpeg_size(f.read())
        if size != (int(img.attrs.get("width", 0)), int(img.attrs.get("height", 0))):
            say("thumbnail of %r is %r, the page says %r" % (
                name, size, (img.attrs.get("width"), img.attrs.get("height"))))
        if cell.find("span").attrs.get("aria-hidden") != "true":
            say("the caption under a thumbnail is read out twice")
    if root.find("script") is not None:
        say("the index has a script")


def check_style_choices(folder, pages, problems):
    page = pages["untitled1.html"]
    body = page.find("body")
    if body.attrs.get("background") != "bg.jpg" or body.attrs.get("bgcolor") != "#FFFFB3":
        problems.append("body %r" % body.attrs)
    audio = page.find("audio")
    if audio is None or audio.attrs.get("src") != "a.b.mp3" or "controls" not in audio.attrs:
        problems.append("sound %r" % (audio and audio.attrs))
    heading = page.find("h1")
    if heading.find("b") is None or heading.find("i") is None or heading.find("font") is None:
        problems.append("title markup lost: %r" % heading.text())
    index = pages["untitled.html"]
    style = index.find("style").text()
    if ".box,.cells{background:#102030}" not in style or "outset" in style:
        problems.append("table colour or border not as chosen")
    if "calc(3*" not in style:
        problems.append("the columns are not at most three")
    keywords = [m.attrs.get("content") for m in index.find_all("meta")
                if m.attrs.get("name") == "keywords"]
    if keywords != ['sea, "boats"']:
        problems.append("keywords %r" % keywords)


def check_missing_picture(folder, pages, problems):
    told = [p.text() for p in pages["untitled2.html"].find_all("p")]
    if told != ["Imagem 2 de 2"]:
        problems.append("the missing picture's page tells %r" % told)
    told = [p.text() for p in pages["untitled1.html"].find_all("p")]
    if len(told) != 1 or not re.fullmatch(r"Imagem 1 de 2 \u2013 \d+ kB", told[0]):
        problems.append("the picture's page tells %r" % told)


def check_captions(folder, pages, problems):
    caption = pages["untitled1.html"].find("figcaption")
    time = caption.find("time") if caption is not None else None
    if caption is None or time is None or caption.find("at") is not None:
        problems.append("caption %r" % (caption and caption.text()))
        return
    if caption.text() != 'Harbour <at> dawn & "boats" \u2013 2021-03-04' or \
            time.attrs.get("datetime") != "2021-03-04T10:20:30":
        problems.append("caption %r, time %r" % (caption.text(), time.attrs))
    if pages["untitled2.html"].find("figcaption") is not None:
        problems.append("a caption for a photo that has none")


def check_no_captions(folder, pages, problems):
    if pages["untitled1.html"].find("figcaption") is not None:
        problems.append("a caption although captions are off")


def run_case(program, case, root):
    folder = os.path.join(root, case["name"])
    os.makedirs(folder)
    names = list(case["pictures"])
    for name, data in case["pictures"].items():
        if data is not None:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    if "bg.jpg" in names:
        names.remove("bg.jpg")
    run = subprocess.run(
        [program, "create", "--quiet", "--modern-pages", "--name", "untitled", "--home-page", HOME,
         "--title", "Great adventures"] + case["args"] +
        [folder] + names, capture_output=True)
    if run.returncode != 0:
        return ["create: exit %d: %s" % (run.returncode, run.stderr.decode(errors="replace"))]
    problems = []
    pages = {}
    for k in range(0, len(names) + 1):
        number = ("%02d" % k) if len(names) >= 10 and k <= 9 else str(k)
        file_name = "untitled.html" if k == 0 else "untitled%s.html" % number
        with open(os.path.join(folder, file_name), "rb") as f:
            tree = check_page_common(case, folder, file_name, f.read(), problems)
        pages[file_name] = tree
        if tree.find("html") is None:
            continue
        if k == 0:
            check_index_page(case, folder, names, tree, problems)
        else:
            check_picture_page(case, names, k, tree, file_name, problems)
    if "extra" in case and not problems:
        case["extra"](folder, pages, problems)
    return problems


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, sample_path = sys.argv[1], sys.argv[2]
    chosen = set(sys.argv[3:])
    with open(sample_path, "rb") as f:
        sample = f.read()
    root = tempfile.mkdtemp(prefix="ardok-page-cases-")
    failed = 0
    try:
        for case in cases(sample):
            if chosen and case["name"] not in chosen:
                continue
            problems = run_case(program, case, root)
            print("%s %s" % ("ok  " if not problems else "FAIL", case["name"]))
            for problem in problems:
                print("     " + problem)
            failed += bool(problems)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
