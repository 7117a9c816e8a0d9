#include "GalleryPageScan.h"

#include "ContentType.h"

#include <QHash>

#include <cctype>

namespace ardok {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

// &amp; &lt; &gt; &quot; &apos; and numeric references; others stay as written.
QByteArray DecodeReferences(const QByteArray& value) {
    if (!value.contains('&'))
        return value;
    static const QHash<QByteArray, char> kNamed = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype semicolon = value[i] == '&' ? value.indexOf(';', i) : -1;
        if (semicolon < 0 || semicolon - i > 10) {
            out += value[i];
            continue;
        }
        const QByteArray name = value.mid(i + 1, semicolon - i - 1);
        bool known = false;
        uint code = 0;
        if (name.startsWith("#x") || name.startsWith("#X"))
            code = name.mid(2).toUInt(&known, 16);
        else if (name.startsWith('#'))
            code = name.mid(1).toUInt(&known, 10);
        if (known && code > 0 && code <= 0x10FFFF) {
            const char32_t character = code;
            out += QString::fromUcs4(&character, 1).toUtf8();
        } else if (const auto it = kNamed.constFind(name.toLower()); it != kNamed.constEnd()) {
            out += *it;
        } else {
            out += value[i];
            continue;
        }
        i = semicolon;
    }
    return out;
}

// The path's ending in lower case, without query and fragment: "jpg" for "a.JPG?x".
QByteArray EndingOf(const QByteArray& address) {
    qsizetype end = address.size();
    for (const char stop : {'?', '#'}) {
        const qsizetype at = address.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    const QByteArray path = address.left(end);
    const qsizetype slash = path.lastIndexOf('/');
    const qsizetype dot = path.lastIndexOf('.');
    if (path.isEmpty() || path.endsWith('/'))
        return "/";
    return dot > slash ? path.mid(dot + 1).toLower() : QByteArray();
}

LinkUse UseOfLinkedName(const QByteArray& address) {
    static const QList<QByteArray> kPictures = {"jpg",  "jpeg", "jpe", "gif", "png",
                                                "webp", "bmp",  "svg", "avif"};
    static const QList<QByteArray> kPages = {"/", "", "html", "htm", "xhtml", "php"};
    const QByteArray ending = EndingOf(address);
    if (kPictures.contains(ending))
        return LinkUse::Picture;
    return kPages.contains(ending) ? LinkUse::Page : LinkUse::Other;
}

struct Tag {
    QByteArray Name; // lower case
    QHash<QByteArray, QByteArray> Attributes;
};

class TagReader {
public:
    explicit TagReader(const QByteArray& page) : page_(page) {}

    // The next start tag, skipping text, comments, end tags and declarations.
    bool Next(Tag& tag) {
        while (true) {
            const qsizetype open = page_.indexOf('<', at_);
            if (open < 0 || open + 1 >= page_.size())
                return false;
            at_ = open + 1;
            if (page_.mid(at_, 3) == "!--") {
                const qsizetype end = page_.indexOf("-->", at_ + 3);
                at_ = end < 0 ? page_.size() : end + 3;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(page_[at_]))) {
                const qsizetype end = page_.indexOf('>', at_);
                at_ = end < 0 ? page_.size() : end + 1;
                continue;
            }
            ReadTag(tag);
            if (tag.Name == "script" || tag.Name == "style")
                SkipRawText(tag.Name);
            return true;
        }
    }

private:
    void ReadTag(Tag& tag) {
        tag = Tag();
        const qsizetype start = at_;
        while (at_ < page_.size() && IsNameChar(page_[at_]))
            ++at_;
        tag.Name = page_.mid(start, at_ - start).toLower();
        while (at_ < page_.size()) {
            while (at_ < page_.size() && (IsSpace(page_[at_]) || page_[at_] == '/'))
                ++at_;
            if (at_ >= page_.size() || page_[at_] == '>') {
                ++at_;
                return;
            }
            const qsizetype nameStart = at_;
            while (at_ < page_.size() && !IsSpace(page_[at_]) && page_[at_] != '=' &&
                   page_[at_] != '>' && page_[at_] != '/')
                ++at_;
            const QByteArray name = page_.mid(nameStart, at_ - nameStart).toLower();
            while (at_ < page_.size() && IsSpace(page_[at_]))
                ++at_;
            QByteArray value;
            if (at_ < page_.size() && page_[at_] == '=') {
                ++at_;
                while (at_ < page_.size() && IsSpace(page_[at_]))
                    ++at_;
                value = ReadValue();
            }
            if (!name.isEmpty() && !tag.Attributes.contains(name))
                tag.Attributes.insert(name, DecodeReferences(value));
        }
    }

    QByteArray ReadValue() {
        if (at_ >= page_.size())
            return {};
        const char quote = page_[at_];
        if (quote == '"' || quote == '\'') {
            const qsizetype end = page_.indexOf(quote, at_ + 1);
            const qsizetype stop = end < 0 ? page_.size() : end;
            const QByteArray value = page_.mid(at_ + 1, stop - at_ - 1);
            at_ = stop + 1;
            return value;
        }
        const qsizetype start = at_;
        while (at_ < page_.size() && !IsSpace(page_[at_]) && page_[at_] != '>')
            ++at_;
        return page_.mid(start, at_ - start);
    }

    void SkipRawText(const QByteArray& name) {
        const qsizetype end = page_.toLower().indexOf("</" + name, at_);
        at_ = end < 0 ? page_.size() : end;
    }

    const QByteArray& page_;
    qsizetype at_ = 0;
};

} // namespace

PageScan ScanGalleryPage(const QByteArray& page) {
    // Which attribute of which tag names a file, and what the file is for:
    // Use, or by the file's ending where ByName is set.
    struct Source {
        const char* Attribute;
        bool ByName;
        LinkUse Use;
    };
    static const QHash<QByteArray, Source> kSources = {
        {"a", {"href", true, LinkUse::Page}},
        {"area", {"href", true, LinkUse::Page}},
        {"link", {"href", true, LinkUse::Page}},
        {"img", {"src", false, LinkUse::Picture}},
        {"embed", {"src", false, LinkUse::Other}},
        {"bgsound", {"src", false, LinkUse::Other}},
        {"audio", {"src", false, LinkUse::Other}},
        {"video", {"src", false, LinkUse::Other}},
        {"source", {"src", false, LinkUse::Other}},
        {"script", {"src", false, LinkUse::Other}},
        {"iframe", {"src", false, LinkUse::Page}},
        {"body", {"background", false, LinkUse::Picture}},
        {"table", {"background", false, LinkUse::Picture}},
        {"tr", {"background", false, LinkUse::Picture}},
        {"td", {"background", false, LinkUse::Picture}},
        {"th", {"background", false, LinkUse::Picture}},
    };

    PageScan scan;
    TagReader reader(page);
    Tag tag;
    while (reader.Next(tag)) {
        if (tag.Name == "meta" && scan.Charset.isEmpty()) {
            if (tag.Attributes.contains("charset"))
                scan.Charset = tag.Attributes.value("charset").trimmed();
            else if (tag.Attributes.value("http-equiv").trimmed().toLower() == "content-type")
                scan.Charset = CharsetOf(tag.Attributes.value("content"));
            continue;
        }
        const auto source = kSources.constFind(tag.Name);
        if (source == kSources.constEnd())
            continue;
        const auto value = tag.Attributes.constFind(source->Attribute);
        if (value == tag.Attributes.constEnd())
            continue;
        const QByteArray address = value->trimmed();
        if (address.isEmpty())
            continue;
        scan.Links.append({address, source->ByName ? UseOfLinkedName(address) : source->Use});
    }
    scan.Complete = page.trimmed().toLower().endsWith("</html>");
    return scan;
}

} // namespace ardok
