"""A page read into a small element tree, for checks on its structure.

Python's own HTML tokenizer does the reading; elements nest as the tags say,
void elements close themselves, and an end tag closes what it opened with the
elements left open inside it.
"""

import html.parser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class Element:
    def __init__(self, tag, attrs, parent):
        self.tag = tag
        self.attrs = dict(attrs)
        self.parent = parent
        self.children = []  # Elements and strings, in order

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def elements(self):
        return [c for c in self.children if isinstance(c, Element)]

    def find_all(self, tag):
        found = []
        for child in self.elements():
            if child.tag == tag:
                found.append(child)
            found.extend(child.find_all(tag))
        return found

    def find(self, tag):
        found = self.find_all(tag)
        return found[0] if found else None

    def walk(self):
        for child in self.elements():
            yield child
            yield from child.walk()


class _Builder(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element("#document", {}, None)
        self.current = self.root
        self.doctype = None
        self.problems = []

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        names = [name for name, _ in attrs]
        if len(names) != len(set(names)):
            self.problems.append("<%s> repeats an attribute: %s" % (tag, names))
        element = Element(tag, attrs, self.current)
        self.current.children.append(element)
        if tag not in VOID:
            self.current = element

    def handle_startendtag(self, tag, attrs):
        self.current.children.append(Element(tag, attrs, self.current))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        node = self.current
        while node is not None and node.tag != tag:
            node = node.parent
        if node is None:
            self.problems.append("</%s> closes nothing" % tag)
            return
        self.current = node.parent

    def handle_data(self, data):
        self.current.children.append(data)


def parse(text):
    """The document's root element, its doctype and what did not nest."""
    builder = _Builder()
    builder.feed(text)
    builder.close()
    if builder.current is not builder.root:
        builder.problems.append("<%s> is never closed" % builder.current.tag)
    return builder.root, builder.doctype, builder.problems
