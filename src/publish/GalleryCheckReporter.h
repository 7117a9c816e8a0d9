#pragma once

#include <QString>
#include <QUrl>

namespace ardok {

enum class GalleryProblemKind {
    Missing,      // an error status (404 and every other) or no answer at all
    TimedOut,     // no complete answer within the time limit
    SizeDiffers,  // not the size of the gallery folder's file
    NotAPicture,  // a picture sent as something else
    NotAPage,     // a page sent as something else
    Redirected,   // the server sends the visitor outside the gallery
    WrongCharset, // a page labelled with another charset than its own
    CutShort,     // a page that ends before its end
};

// One thing a visitor gets wrong, about one file.
struct GalleryProblem {
    GalleryProblemKind Kind = GalleryProblemKind::Missing;
    QUrl Address;    // the file, as the visitor's browser asks for it
    QUrl LinkedFrom; // the first page found linking it; empty for the index page
    // Missing: the status ("HTTP 404 Not Found") or the network's error text;
    // TimedOut: the seconds waited; NotAPicture, NotAPage: the content type sent;
    // Redirected: where the server sends the visitor; WrongCharset: the
    // server's charset.
    QString Detail;
    QString PageCharset;    // WrongCharset: the charset the page declares
    qint64 ServerSize = -1; // SizeDiffers: the bytes the server sends
    qint64 LocalSize = -1;  // SizeDiffers: the bytes of the gallery folder's file
};

struct GalleryCheckSummary {
    int FilesChecked = 0;
    int Problems = 0;
    bool Cancelled = false;
    // The charset an .htaccess line must name to set the pages' labels right
    // (the index page's own); empty when no page is labelled wrongly.
    QString HtaccessCharset;
};

// What a gallery check tells its caller: the window, the command line and the
// tests each implement it. Every call comes on the thread that started the
// check; problems come as the files are answered, in no fixed order.
class GalleryCheckReporter {
public:
    virtual ~GalleryCheckReporter() = default;

    // checked of the known files are answered; known grows as pages are read.
    virtual void Progress(int checked, int known) {
        (void)checked;
        (void)known;
    }
    virtual void Problem(const GalleryProblem& problem) = 0;
    // The last call of a check.
    virtual void Finished(const GalleryCheckSummary& summary) = 0;
};

} // namespace ardok
