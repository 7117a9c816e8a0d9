#pragma once

#include <QString>
#include <QUrl>

namespace ardok {

// Which published gallery a check fetches and which local folder it compares
// with, from the address the user keeps for the gallery's folder.
struct GalleryToCheck {
    QUrl IndexPage;      // empty: the address cannot be checked
    QString LocalFolder; // the gallery folder on this computer
};

// webAddress: the gallery folder's public address as typed
// ("https://example.org/trips/"; "example.org/trips" means http://...trips/),
// or an index page's own address (one ending in .html or .htm). In a folder
// the index page is the last gallery's (its index page written last, empty
// when none), else the newest gallery's in localFolder, else the folder's own
// address (what the server gives for it). Only http and https are checked.
GalleryToCheck FindGalleryToCheck(const QString& webAddress, const QString& lastGallery,
                                  const QString& localFolder);

// Whether FindGalleryToCheck can check webAddress: http or https with a host.
bool IsCheckableAddress(const QString& webAddress);

// The index page of the newest gallery in folder: a page "B.html" beside its
// first picture page "B1.html" or "B01.html"; empty when there is none.
QString NewestGalleryIndex(const QString& folder);

} // namespace ardok
