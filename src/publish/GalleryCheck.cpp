#include "GalleryCheck.h"

#include "ContentType.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace ardok {

namespace {

bool IsHtml(const QByteArray& mediaType) {
    return mediaType == "text/html" || mediaType == "application/xhtml+xml";
}

bool IsWebAddress(const QUrl& address) {
    return address.isValid() && !address.host().isEmpty() &&
           (address.scheme() == QLatin1String("http") ||
            address.scheme() == QLatin1String("https"));
}

QString StatusText(QNetworkReply* reply, int status) {
    const QString reason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    return reason.isEmpty() ? QStringLiteral("HTTP %1").arg(status)
                            : QStringLiteral("HTTP %1 %2").arg(status).arg(reason);
}

} // namespace

GalleryCheck::GalleryCheck(GalleryCheckReporter& reporter, QObject* parent)
    : QObject(parent), reporter_(reporter), network_(new QNetworkAccessManager(this)) {}

GalleryCheck::~GalleryCheck() {
    for (auto& [reply, request] : requests_) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

bool GalleryCheck::Start(const QUrl& indexPage, const QString& localFolder) {
    if (running_ || !IsWebAddress(indexPage))
        return false;
    running_ = true;
    index_ = indexPage.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    scope_ = GalleryScope(index_);
    localFolder_ = localFolder;
    seen_.clear();
    waiting_.clear();
    checked_ = 0;
    problems_ = 0;
    indexCharset_.clear();
    firstWrongCharset_.clear();
    Add(index_, QUrl(), LinkUse::Page);
    return true;
}

void GalleryCheck::Cancel() {
    if (!running_)
        return;
    waiting_.clear();
    auto requests = std::move(requests_);
    requests_.clear();
    for (auto& [reply, request] : requests) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        request.Deadline->deleteLater();
    }
    End(true);
}

void GalleryCheck::Add(const QUrl& address, const QUrl& linkedFrom, LinkUse use) {
    const QUrl clean = address.adjusted(QUrl::RemoveFragment);
    if (!scope_.Contains(clean))
        return;
    const QString key = clean.toString(QUrl::FullyEncoded);
    if (seen_.contains(key))
        return;
    seen_.insert(key);
    Fetch fetch;
    fetch.Address = clean;
    fetch.LinkedFrom = linkedFrom;
    fetch.Use = use;
    fetch.Get = use == LinkUse::Page;
    if (!localFolder_.isEmpty()) {
        const QString relative = scope_.RelativePath(clean);
        if (!relative.isEmpty())
            fetch.LocalPath = QDir(localFolder_).filePath(relative);
    }
    Queue(std::move(fetch));
}

void GalleryCheck::Queue(Fetch fetch) {
    waiting_.push_back(std::move(fetch));
    StartMore();
}

void GalleryCheck::StartMore() {
    while (running_ && !waiting_.empty() &&
           static_cast<int>(requests_.size()) < std::max(1, limits_.Parallel)) {
        const Fetch fetch = std::move(waiting_.front());
        waiting_.pop_front();
        Send(fetch);
    }
}

void GalleryCheck::Send(const Fetch& fetch) {
    QNetworkRequest request(fetch.Address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A file's size is compared as it lies on the server, so it is asked for
    // uncompressed; a page may come compressed, Qt unpacks it.
    if (fetch.Use != LinkUse::Page)
        request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Ardok-Folimar-gallery-check"));
    QNetworkReply* reply = fetch.Get ? network_->get(request) : network_->head(request);
    Request& running = requests_[reply];
    running.What = fetch;
    running.Deadline = new QTimer(this);
    running.Deadline->setSingleShot(true);
    connect(running.Deadline, &QTimer::timeout, reply, [this, reply] {
        const auto it = requests_.find(reply);
        if (it == requests_.end())
            return;
        it->second.TimedOut = true;
        reply->abort();
    });
    running.Deadline->start(limits_.TimeoutMs);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { OnReadyRead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnFinished(reply); });
}

void GalleryCheck::OnReadyRead(QNetworkReply* reply) {
    const auto it = requests_.find(reply);
    if (it == requests_.end())
        return;
    Request& request = it->second;
    const QByteArray bytes = reply->readAll();
    request.Received += bytes.size();
    if (request.What.Use != LinkUse::Page || request.TooLong)
        return;
    if (request.Body.size() + bytes.size() > limits_.PageBytes) {
        request.TooLong = true;
        request.Body.clear();
        return;
    }
    request.Body += bytes;
}

void GalleryCheck::OnFinished(QNetworkReply* reply) {
    const auto it = requests_.find(reply);
    if (it == requests_.end())
        return;
    OnReadyRead(reply);
    Request request = std::move(it->second);
    requests_.erase(it);
    request.Deadline->deleteLater(); // its timeout may be what aborted the reply
    reply->deleteLater();
    Answered(request, reply);
    StartMore();
    if (running_ && requests_.empty() && waiting_.empty())
        End(false);
}

void GalleryCheck::Answered(const Request& request, QNetworkReply* reply) {
    const Fetch& fetch = request.What;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (!request.TimedOut && !fetch.Get && (status == 405 || status == 501)) {
        // A server that will not answer HEAD is asked again, for the whole file.
        Fetch again = fetch;
        again.Get = true;
        Queue(std::move(again));
        return;
    }
    if (!request.TimedOut && !fetch.Get && status >= 200 && status < 300 &&
        !fetch.LocalPath.isEmpty() &&
        !reply->header(QNetworkRequest::ContentLengthHeader).isValid() &&
        QFileInfo(fetch.LocalPath).isFile()) {
        // Without a length in the headers only the file itself tells its size.
        Fetch again = fetch;
        again.Get = true;
        Queue(std::move(again));
        return;
    }
    ++checked_;
    reporter_.Progress(checked_, static_cast<int>(seen_.size()));

    GalleryProblem problem;
    problem.Address = fetch.Address;
    if (request.TimedOut) {
        problem.Kind = GalleryProblemKind::TimedOut;
        problem.Detail = QString::number((limits_.TimeoutMs + 999) / 1000);
        Report(problem, fetch);
    } else if (status == 0) {
        problem.Kind = GalleryProblemKind::Missing;
        problem.Detail = reply->errorString();
        Report(problem, fetch);
    } else if (status >= 300 && status < 400) {
        Redirect(fetch, reply, status);
    } else if (status < 200 || status >= 400) {
        problem.Kind = GalleryProblemKind::Missing;
        problem.Detail = StatusText(reply, status);
        Report(problem, fetch);
    } else if (reply->error() != QNetworkReply::NoError) {
        // A good status and then a broken connection: the file never arrived whole.
        problem.Kind = GalleryProblemKind::Missing;
        problem.Detail = reply->errorString();
        Report(problem, fetch);
    } else {
        Received(request, reply);
    }
}

void GalleryCheck::Redirect(const Fetch& fetch, QNetworkReply* reply, int status) {
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    GalleryProblem problem;
    problem.Address = fetch.Address;
    if (location.isEmpty()) {
        problem.Kind = GalleryProblemKind::Missing;
        problem.Detail = StatusText(reply, status);
        Report(problem, fetch);
        return;
    }
    const QUrl target = fetch.Address.resolved(location).adjusted(QUrl::RemoveFragment);
    if (!scope_.Contains(target) || fetch.Redirects >= limits_.Redirects) {
        problem.Kind = GalleryProblemKind::Redirected;
        problem.Detail = target.toString();
        Report(problem, fetch);
        return;
    }
    // Inside the gallery: the target is fetched in its turn, for the same use.
    const QString key = target.toString(QUrl::FullyEncoded);
    if (seen_.contains(key))
        return;
    seen_.insert(key);
    Fetch next = fetch;
    next.Address = target;
    next.Redirects = fetch.Redirects + 1;
    Queue(std::move(next));
}

void GalleryCheck::Received(const Request& request, QNetworkReply* reply) {
    const Fetch& fetch = request.What;
    const QByteArray contentType = reply->rawHeader("Content-Type");
    const QByteArray mediaType = MediaTypeOf(contentType);
    GalleryProblem problem;
    problem.Address = fetch.Address;
    bool cutShort = false;
    if (fetch.Use == LinkUse::Picture && !mediaType.isEmpty() && !mediaType.startsWith("image/")) {
        problem.Kind = GalleryProblemKind::NotAPicture;
        problem.Detail = QString::fromLatin1(mediaType);
        Report(problem, fetch);
    } else if (fetch.Use == LinkUse::Page) {
        if (IsHtml(mediaType) || mediaType.isEmpty()) {
            if (!request.TooLong)
                ReadPage(fetch, reply->url(), request.Body, contentType, cutShort);
        } else {
            problem.Kind = GalleryProblemKind::NotAPage;
            problem.Detail = QString::fromLatin1(mediaType);
            Report(problem, fetch);
        }
    }
    if (cutShort)
        return; // the size says nothing more
    // A server that packs a file although asked not to tells nothing of its size.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (fetch.Use != LinkUse::Page && !encoding.isEmpty() && encoding != "identity")
        return;
    qint64 size = -1;
    if (fetch.Get)
        size = request.Received;
    else if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
             length.isValid())
        size = length.toLongLong();
    CompareSize(fetch, size);
}

void GalleryCheck::ReadPage(const Fetch& fetch, const QUrl& address, const QByteArray& page,
                            const QByteArray& contentType, bool& cutShort) {
    const PageScan scan = ScanGalleryPage(page);
    const QString own = scan.Charset.isEmpty() ? QString() : CanonicalCharset(scan.Charset);
    if (fetch.LinkedFrom.isEmpty())
        indexCharset_ = own;
    const QByteArray labelled = CharsetOf(contentType);
    if (!own.isEmpty() && !labelled.isEmpty() && CanonicalCharset(labelled) != own) {
        GalleryProblem problem;
        problem.Kind = GalleryProblemKind::WrongCharset;
        problem.Address = fetch.Address;
        problem.Detail = QString::fromLatin1(labelled);
        problem.PageCharset = own;
        if (firstWrongCharset_.isEmpty())
            firstWrongCharset_ = own;
        Report(problem, fetch);
    }
    if (!scan.Complete) {
        GalleryProblem problem;
        problem.Kind = GalleryProblemKind::CutShort;
        problem.Address = fetch.Address;
        Report(problem, fetch);
        cutShort = true;
    }
    const bool utf8 = own == QLatin1String("UTF-8");
    for (const PageLink& link : scan.Links) {
        const QString text =
            utf8 ? QString::fromUtf8(link.Address) : QString::fromLatin1(link.Address);
        if (text.startsWith(QLatin1Char('#')))
            continue;
        Add(address.resolved(QUrl(text, QUrl::TolerantMode)), fetch.Address, link.Use);
    }
}

void GalleryCheck::CompareSize(const Fetch& fetch, qint64 size) {
    if (fetch.LocalPath.isEmpty() || size < 0)
        return;
    const QFileInfo local(fetch.LocalPath);
    if (!local.isFile() || local.size() == size)
        return;
    GalleryProblem problem;
    problem.Kind = GalleryProblemKind::SizeDiffers;
    problem.Address = fetch.Address;
    problem.ServerSize = size;
    problem.LocalSize = local.size();
    Report(problem, fetch);
}

void GalleryCheck::Report(GalleryProblem problem, const Fetch& fetch) {
    problem.LinkedFrom = fetch.LinkedFrom;
    ++problems_;
    reporter_.Problem(problem);
}

void GalleryCheck::End(bool cancelled) {
    running_ = false;
    GalleryCheckSummary summary;
    summary.FilesChecked = checked_;
    summary.Problems = problems_;
    summary.Cancelled = cancelled;
    if (!firstWrongCharset_.isEmpty())
        summary.HtaccessCharset = indexCharset_.isEmpty() ? firstWrongCharset_ : indexCharset_;
    reporter_.Finished(summary);
    emit Finished();
}

} // namespace ardok
