#pragma once

#include "GalleryCheckReporter.h"
#include "GalleryPageScan.h"
#include "GalleryScope.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <deque>
#include <map>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace ardok {

// Limits of a check; the tests shorten the time.
struct GalleryCheckLimits {
    int Parallel = 4;            // requests at once
    int TimeoutMs = 30000;       // each request, from its start to its last byte
    int Redirects = 10;          // hops followed inside the gallery for one file
    qint64 PageBytes = 32 << 20; // a page longer than this is counted, not read
};

// Fetches a published gallery as a visitor's browser would: the index page, then
// every page, picture, background, sound and thumbnail that its pages link, as
// long as it lies in the index page's folder or below (GalleryScope); each
// address once. Pages are fetched whole and read; other files are asked for
// their headers only (HEAD, or GET where the server refuses HEAD or gives no
// length that a size comparison needs). Redirects are not followed blindly:
// one inside the gallery is fetched in its turn, one outside is a problem.
// Start returns at once; the reporter hears of every problem and of the end.
class GalleryCheck : public QObject {
    Q_OBJECT
public:
    explicit GalleryCheck(GalleryCheckReporter& reporter, QObject* parent = nullptr);
    ~GalleryCheck() override;

    void SetLimits(const GalleryCheckLimits& limits) { limits_ = limits; }

    // Checks the gallery whose index page is at indexPage (http or https). With
    // a local folder, every file's size is compared with the same file there.
    // Returns false, doing nothing, while a check runs or for an address that
    // is not http(s) with a host.
    bool Start(const QUrl& indexPage, const QString& localFolder = QString());
    // Ends a running check at once: no problem is told after it, and Finished
    // comes with Cancelled set.
    void Cancel();
    bool IsRunning() const { return running_; }

signals:
    // After the reporter's Finished.
    void Finished();

private:
    struct Fetch {
        QUrl Address;
        QUrl LinkedFrom;
        LinkUse Use = LinkUse::Other;
        QString LocalPath; // the same file in the local folder; empty: not compared
        bool Get = false;
        int Redirects = 0;
    };
    struct Request {
        Fetch What;
        QTimer* Deadline = nullptr;
        QByteArray Body; // pages only, up to the limit
        qint64 Received = 0;
        bool TooLong = false;
        bool TimedOut = false;
    };

    void Add(const QUrl& address, const QUrl& linkedFrom, LinkUse use);
    void Queue(Fetch fetch);
    void StartMore();
    void Send(const Fetch& fetch);
    void OnReadyRead(QNetworkReply* reply);
    void OnFinished(QNetworkReply* reply);
    void Answered(const Request& request, QNetworkReply* reply);
    void Redirect(const Fetch& fetch, QNetworkReply* reply, int status);
    void Received(const Request& request, QNetworkReply* reply);
    void ReadPage(const Fetch& fetch, const QUrl& address, const QByteArray& page,
                  const QByteArray& contentType, bool& cutShort);
    void CompareSize(const Fetch& fetch, qint64 size);
    void Report(GalleryProblem problem, const Fetch& fetch);
    void End(bool cancelled);

    GalleryCheckReporter& reporter_;
    GalleryCheckLimits limits_;
    QNetworkAccessManager* network_ = nullptr;

    bool running_ = false;
    GalleryScope scope_;
    QUrl index_;
    QString localFolder_;
    QSet<QString> seen_;
    std::deque<Fetch> waiting_;
    std::map<QNetworkReply*, Request> requests_;
    int checked_ = 0;
    int problems_ = 0;
    QString indexCharset_;
    QString firstWrongCharset_;
};

} // namespace ardok
