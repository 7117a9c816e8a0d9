#pragma once

#include <QString>
#include <QUrl>

namespace ardok {

// The part of a web site that a gallery takes: the folder of its index page and
// everything below it. The check never fetches anything outside.
class GalleryScope {
public:
    GalleryScope() = default;
    // The folder of indexPage: "https://example.org/trips/" for
    // "https://example.org/trips/trip.html" and for "https://example.org/trips/".
    explicit GalleryScope(const QUrl& indexPage);

    const QUrl& Folder() const { return folder_; }

    // On the same host and port, at or below the folder. The https form of an
    // http folder on the default ports counts as the same place, since hosts
    // send visitors there.
    bool Contains(const QUrl& address) const;

    // The path below the folder, decoded ("thumbs/a b.jpg.jpg"); empty for an
    // address outside or one with a "." or ".." step, which a file of the local
    // folder must never be looked up by.
    QString RelativePath(const QUrl& address) const;

private:
    QUrl folder_;
};

} // namespace ardok
