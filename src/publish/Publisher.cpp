/*
 * Runs a plan of folder, send and remove steps over one or more FTP sessions and tells a reporter
 * how it goes. Publish first surveys the server, compares it with the local gallery and makes the
 * plan itself, while Run is handed one. Session work is asynchronous: Start hands an operation to
 * a session together with a continuation, and the session's Finished signal releases that
 * continuation through the event loop. Schedule gives queued steps to idle workers, and NextPhase
 * fills the queue for the next phase once it is empty and nobody is busy. Steps are known by their
 * index in plan_.Steps, which queue_, finished_ and retried_ share, and generation_ keeps
 * continuations of a finished run from acting on a later one.
 */
#include "Publisher.h"

#include "LibraryPath.h"
#include "LocalDigests.h"
#include "PhotoLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace ardok {

namespace {

constexpr int kProgressEveryMs = 500;

// Compares whole folder names, and a folder counts as below itself: {"a","b","c"} and {"a","b"}
// are below {"a","b"}, {"a","bc"} is not. An empty top takes in every folder.
bool Below(const QStringList& folder, const QStringList& top) {
    return folder.size() >= top.size() && folder.mid(0, top.size()) == top;
}

// Failures a new login cannot mend.
bool Hopeless(const FtpResult& result) {
    switch (result.Failure) {
    case FtpFailure::Untrusted:
    case FtpFailure::InvalidHost:
    case FtpFailure::UnsafeName:
    case FtpFailure::TlsUnavailable:
        return true;
    // Reconnect waits and tries again after any of these, until its tries are used up.
    default:
        return false;
    }
}

} // namespace

// One session and what it is doing. Continuations keep references to a Worker across the event
// loop, so the object must stay at its address while workers_ grows or shrinks; that is why it is
// held by pointer.
struct Publisher::Worker {
    Connection* Session = nullptr;
    // Empty for the first worker, whose connection is the caller's; set for the sessions opened
    // for a publish.
    std::unique_ptr<Connection> Owned;
    // The continuation of the operation under way. There is room for one, so a worker must not
    // start a second operation before the first has finished.
    Then Next;
    int NextGeneration = -1; // the run it belongs to; -1: none
    QStringList At;          // the folder it is in, from where the run started
    // Cleared when a move leaves the position in doubt. Go then returns to start_ before it relies
    // on At again.
    bool AtKnown = true;
    // Schedule gives steps to Idle workers alone. Opening and Waiting ones still count as alive,
    // so the run waits for them instead of giving up; a Dead one gets no more work in this run.
    enum class State { Opening, Idle, Busy, Waiting, Dead };
    State Is = State::Idle;
    // Set once the session has been logged in. Until then Lost leaves a failure to the caller and
    // starts no new login.
    bool CanReconnect = false;
    // Logins tried since a step last got through; StepDone sets it back to 0.
    int Tries = 0;
    int Step = -1;           // the step it works on
    qint64 StepOffset = 0;   // where the attempt started in the file
    qint64 StepBytes = 0;    // bytes of the attempt counted in the progress
    bool Collecting = false; // its Items belong to the survey
    // Kept for the destructor, because the connected lambdas hold this worker's bare pointer.
    std::vector<QMetaObject::Connection> Wires;
};

// The caller's connection becomes the first worker and stays at the front of workers_: Reset takes
// workers from the back and stops at one. The survey, LogIn and the way home in End rely on that.
Publisher::Publisher(Connection& connection, PublishReporter& reporter, QObject* parent)
    : QObject(parent), connection_(connection), reporter_(reporter) {
    AddWorker(connection_, nullptr);
    connect(&connection_, &Connection::PlainFallback, this,
            [this] { reporter_.PlainFallback(connection_.Options().HostField.trimmed()); });
    progressTimer_.setInterval(kProgressEveryMs);
    connect(&progressTimer_, &QTimer::timeout, this, &Publisher::ReportProgress);
}

// The slots use members of this class, and QObject would cut the connections only in its own
// destructor, after those members are gone. So they are cut here by hand.
Publisher::~Publisher() {
    for (auto& worker : workers_)
        for (const auto& wire : worker->Wires)
            disconnect(wire);
}

// Takes the connection as a reference besides its owner, since the caller moves the owner away in
// the same call. The reference returned stays good when more workers are added.
Publisher::Worker& Publisher::AddWorker(Connection& connection, std::unique_ptr<Connection> owned) {
    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    w->Session = &connection;
    w->Owned = std::move(owned);
    w->Wires.push_back(
        connect(&connection, &Connection::Finished, this, [this, w](const FtpResult& result) {
            if (!w->Next)
                return; // an operation someone else started
            // Taken out before it is queued, which leaves Next free for the operation that the
            // continuation starts.
            auto next = std::move(w->Next);
            w->Next = nullptr;
            // After every other receiver of this Finished(): a window that listens to
            // the same connection must not take it for an operation of its own that
            // the continuation starts. A run that ended meanwhile hears no more of it.
            const int generation = w->NextGeneration;
            QTimer::singleShot(0, this, [this, next = std::move(next), result, generation] {
                // An operation started outside a run carries -1, and its continuation is delivered
                // whatever runs have begun or ended since.
                if (generation < 0 || generation == generation_)
                    next(result);
            });
        }));
    w->Wires.push_back(
        connect(&connection, &Connection::Progress, this, [this, w](qint64 sent, qint64 total) {
            // Signals that come while no send step is being worked on, such as during the upload
            // of the record, do not touch the progress.
            if (!running_ || w->Step < 0 || plan_.Steps[w->Step].Type != PublishStep::Kind::Send)
                return;
            // Here sent is a position in the file, so the offset of a resumed attempt is taken
            // off. With an offset of 400, sent at 1000 makes 600 counted; if 450 were counted
            // before, bytesDone_ grows by 150.
            const qint64 counted = std::max<qint64>(0, sent - w->StepOffset);
            bytesDone_ += counted - w->StepBytes;
            w->StepBytes = counted;
            reporter_.SendProgress(plan_.Steps[w->Step], sent, total);
        }));
    w->Wires.push_back(
        connect(&connection, &Connection::Item, this, [this, w](const RemoteItem& item) {
            if (w->Collecting)
                collected_ << item;
        }));
    w->Wires.push_back(connect(&connection, &Connection::Fetched, this,
                               [this](const QByteArray& bytes) { fetched_ = bytes; }));
    workers_.push_back(std::move(worker));
    return *w;
}

// Runs the operation and keeps next for its end. Next is set before the operation is called, so a
// Finished that comes at once finds it. An operation that does not start reports its failure
// through the event loop too, so next does not run inside this call.
void Publisher::Start(Worker& worker, const std::function<bool()>& operation, Then next) {
    worker.Next = std::move(next);
    // The stamp lets the Finished handler drop a continuation whose run is over by the time it is
    // due.
    worker.NextGeneration = running_ ? generation_ : -1;
    if (!operation()) {
        // Only a caller that runs another operation meanwhile gets here.
        auto failed = std::move(worker.Next);
        worker.Next = nullptr;
        QTimer::singleShot(0, this, [failed] {
            failed({false, FtpFailure::Network, QStringLiteral("Another operation is running")});
        });
    }
}

// Logs the first session in. If the peer is not trusted, has not changed and the reporter accepts
// it, it is stored as trusted and the login is tried once more; the result of that second login is
// handed on whatever it is. For a changed peer the reporter is not asked, and the failure goes
// straight to then.
void Publisher::LogIn(std::function<void(const FtpResult&)> then) {
    Worker& main = *workers_.front();
    Start(
        main, [this] { return connection_.LogIn(); },
        [this, then, &main](const FtpResult& result) {
            const PeerIdentity& peer = connection_.Peer();
            if (result.Failure != FtpFailure::Untrusted || peer.Changed() ||
                !reporter_.AcceptPeer(peer)) {
                then(result);
                return;
            }
            QString error;
            if (!connection_.TrustPeer(&error)) {
                then({false, FtpFailure::Untrusted, error});
                return;
            }
            Start(
                main, [this] { return connection_.LogIn(); }, then);
        });
}

// ---- a run ------------------------------------------------------------------

void Publisher::Reset(std::function<void(const PublishSummary&)> then) {
    // From here on, continuations and reconnect timers stamped with an earlier number do nothing.
    ++generation_;
    // Sessions of an earlier publish are gone by now; their objects stay until
    // this one goes, since a late signal of theirs may still be on its way.
    while (workers_.size() > 1) {
        retired_.push_back(std::move(workers_.back()));
        workers_.pop_back();
    }
    Worker& main = *workers_.front();
    main.Next = nullptr;
    main.At.clear();
    main.AtKnown = true;
    main.Is = Worker::State::Idle;
    main.Tries = 0;
    main.Step = -1;
    // A session that was not logged in when the run began is not logged in by the run either.
    main.CanReconnect = connection_.IsConnected();
    summary_ = {};
    then_ = std::move(then);
    running_ = true;
    queue_.clear();
    finished_.clear();
    retried_.clear();
    sent_.clear();
    removed_.clear();
    failedRecordPaths_.clear();
    filesDone_ = 0;
    bytesDone_ = 0;
    recordWriter_ = nullptr;
    afterDigests_ = nullptr;
    start_.clear();
}

// Carries out a ready plan, with no survey before it and no record after it: publishing_ is false,
// so NextPhase ends the run after the removals. What the plan refused counts as failed from the
// start.
void Publisher::Run(const PublishPlan& plan, std::function<void(const PublishSummary&)> then) {
    Reset(std::move(then));
    plan_ = plan;
    publishing_ = false;
    for (const PlanNote& note : plan_.LeftOut)
        reporter_.LeftOut(note);
    summary_.Failed += plan_.Refused.size();
    LearnStartThen([this] { Begin(); });
}

// The run's own folder, to come back to after a login.
void Publisher::LearnStartThen(std::function<void()> then) {
    Worker& main = *workers_.front();
    if (!connection_.IsConnected()) {
        then();
        return;
    }
    Start(
        main, [this] { return connection_.PrintFolder(); },
        [this, then](const FtpResult& result) {
            // When the server does not tell its folder, start_ stays empty. The run goes on, but
            // Arrive then takes the folder after a login for the start, and Go cannot recover a
            // position it has lost.
            start_ = result.Ok ? connection_.CurrentFolder() : QString();
            then();
        });
}

// Reads the local gallery, surveys the server, and then PlanAndGo makes the plan and sets it
// going. The survey is a chain of continuations on the first session: the record, the listings
// folder by folder, then single exact times.
void Publisher::Publish(const PublishRequest& request,
                        std::function<void(const PublishSummary&)> then) {
    Reset(std::move(then));
    request_ = request;
    publishing_ = true;
    plan_ = {};
    summary_.DryRun = request.DryRun;
    local_ = ReadLocalGallery(request.LocalFolder);
    for (const PlanNote& note : local_.LeftOut)
        reporter_.LeftOut(note);
    // Counts as one failure, and End calls then before Publish returns.
    if (!connection_.IsConnected()) {
        ++summary_.Failed;
        End();
        return;
    }
    LearnStartThen([this] {
        phase_ = Phase::Survey;
        Survey();
    });
}

// ---- what the server holds ----------------------------------------------------

void Publisher::Survey() {
    // Starts from nothing, because Arrive calls this again when the session was lost halfway
    // through the survey. Being Busy, the worker gets no step from Schedule until Begin sets it
    // Idle.
    Worker& main = *workers_.front();
    main.Is = Worker::State::Busy;
    server_ = {};
    digests_.clear();
    digestsReady_ = false;
    const QString name = QFileInfo(local_.Folder).fileName();
    reporter_.Surveying(name + QLatin1Char('/'));
    // Into the gallery's folder, making nothing: what is missing holds nothing.
    const QStringList gallery = RemoteFolderParts(request_.RemoteFolder) + QStringList{name};
    Go(main, gallery, [this, &main](const FtpResult& entered) {
        // The folder cannot be entered though the session lives, so the plan is made with server_
        // still empty, as for a first publish. No digests were asked for, hence the ready flag.
        if (!entered.Ok) {
            if (Lost(main, entered))
                return;
            digestsReady_ = true;
            PlanAndGo();
            return;
        }
        server_.Exists = true;
        fetched_.clear();
        Start(
            main, [this] { return connection_.Fetch(kPublishRecordName, kMaxPublishRecordBytes); },
            [this, &main](const FtpResult& fetched) {
                // A record that cannot be fetched over a living session is no failure of the run:
                // server_.Record stays unset and the survey goes on.
                if (!fetched.Ok && Lost(main, fetched))
                    return;
                if (fetched.Ok)
                    server_.Record = ReadRecord(fetched_);
                fetched_.clear();
                wanted_ = QSet<QString>(local_.Folders.begin(), local_.Folders.end());
                // Adds every folder above a recorded file, up to the gallery's own: "a/b/c.html"
                // adds "a/b", then "a", and stops at ".". Files the gallery has since dropped are
                // thus still found on the server.
                if (server_.Record)
                    for (const PublishedFile& file : server_.Record->Files)
                        for (QString folder = QFileInfo(file.Path).path();
                             folder != QLatin1String("."); folder = QFileInfo(folder).path())
                            wanted_.insert(folder);
                // Pages written again with the same bytes are found out meanwhile.
                digestJob_ = std::make_unique<LocalDigests>(this, FilesToDigest(local_, server_),
                                                            [this](const LocalDigests::Digests& d) {
                                                                digests_ = d;
                                                                DigestsDone();
                                                            });
                // The empty path stands for the gallery's own folder. SurveyFolder adds those
                // below it as it finds them, while the digests are being worked out.
                foldersToList_ = QStringList{QString()};
                SurveyFolder();
            });
    });
}

// Digests and session work end in either order. If the digests are first, the flag is found set
// later; if the other side is first, it has left its continuation in afterDigests_, which is
// called here.
void Publisher::DigestsDone() {
    digestsReady_ = true;
    if (afterDigests_) {
        // Emptied before the call, so that the continuation may leave a new one without its being
        // wiped out.
        auto after = std::move(afterDigests_);
        afterDigests_ = nullptr;
        after();
    }
}

// Lists the next folder below the gallery's; the folders worth a look are
// those the gallery has and those the record names.
void Publisher::SurveyFolder() {
    if (foldersToList_.isEmpty()) {
        SurveyTimes();
        return;
    }
    Worker& main = *workers_.front();
    const QString path = foldersToList_.takeFirst();
    const QSet<QString> wanted = wanted_;
    const QString name = QFileInfo(local_.Folder).fileName();
    QStringList folder = RemoteFolderParts(request_.RemoteFolder) + QStringList{name};
    if (!path.isEmpty())
        folder << path.split(QLatin1Char('/'));
    Go(main, folder, [this, &main, path, wanted](const FtpResult& entered) {
        if (!entered.Ok) {
            if (!Lost(main, entered))
                SurveyFolder(); // gone meanwhile: nothing there
            return;
        }
        collected_.clear();
        // Items are gathered from here until the operation ends. The flag goes down first thing in
        // the continuation, before any way out of it.
        main.Collecting = true;
        Start(
            main, [this] { return connection_.ListExact(); },
            [this, &main, path, wanted](const FtpResult& listed) {
                main.Collecting = false;
                if (!listed.Ok && Lost(main, listed))
                    return;
                for (const RemoteItem& item : collected_) {
                    // Paths are relative to the gallery: "b" found in folder "a" becomes "a/b", in
                    // the gallery's own folder it stays "b".
                    const QString relative =
                        path.isEmpty() ? item.Name : path + QLatin1Char('/') + item.Name;
                    if (item.IsFolder) {
                        // Every folder seen is noted, but only a wanted one is listed in its turn.
                        // What lies in a folder that neither the gallery nor the record knows
                        // stays unseen.
                        server_.Folders.insert(relative);
                        if (wanted.contains(relative))
                            foldersToList_ << relative;
                    } else {
                        server_.Files.insert(relative, item);
                    }
                }
                collected_.clear();
                if (path.isEmpty())
                    if (const auto it = server_.Files.constFind(kPublishRecordName);
                        it != server_.Files.constEnd())
                        server_.RecordTime = it->Modified;
                SurveyFolder();
            });
    });
}

// Exact times where the listing's decide and are rough; then the plan.
void Publisher::SurveyTimes() {
    toStat_ = FilesToStat(local_, server_);
    if (server_.Record && !server_.RecordTime.isValid())
        toStat_.prepend(kPublishRecordName); // a listing that hides dot files
    StatNext();
}

// Asks for one file at a time and calls itself until toStat_ is empty. The plan needs the digests
// as well, so it is made at once if they are there and otherwise left in afterDigests_ for
// DigestsDone.
void Publisher::StatNext() {
    if (toStat_.isEmpty()) {
        if (digestsReady_)
            PlanAndGo();
        else
            afterDigests_ = [this] { PlanAndGo(); };
        return;
    }
    Worker& main = *workers_.front();
    const QString path = toStat_.takeFirst();
    // "a/b/c.jpg" becomes the folder a, b to enter and the name c.jpg to ask for.
    QStringList parts = path.split(QLatin1Char('/'));
    const QString name = parts.takeLast();
    const QStringList folder = RemoteFolderParts(request_.RemoteFolder) +
                               QStringList{QFileInfo(local_.Folder).fileName()} + parts;
    Go(main, folder, [this, &main, path, name](const FtpResult& entered) {
        if (!entered.Ok) {
            if (!Lost(main, entered))
                StatNext();
            return;
        }
        collected_.clear();
        main.Collecting = true;
        Start(
            main, [this, name] { return connection_.Stat(name); },
            [this, &main, path](const FtpResult& stated) {
                main.Collecting = false;
                if (!stated.Ok && Lost(main, stated))
                    return;
                if (stated.Ok && !collected_.isEmpty()) {
                    const RemoteItem& exact = collected_.first();
                    // The record's time has a field of its own, since a record that the listing
                    // did not show has no entry in Files to update.
                    if (path == QLatin1String(kPublishRecordName)) {
                        server_.RecordTime = exact.Modified;
                    } else if (server_.Files.contains(path)) {
                        RemoteItem& item = server_.Files[path];
                        // A negative size or an invalid time means that the server did not tell
                        // it; the listing's value then stays.
                        if (exact.Size >= 0)
                            item.Size = exact.Size;
                        if (exact.Modified.isValid()) {
                            item.Modified = exact.Modified;
                            item.ExactTime = true;
                        }
                    }
                }
                collected_.clear();
                StatNext();
            });
    });
}

// Turns the survey into a plan. A dry run ends once the plan is shown; otherwise the copies, the
// digests and the further sessions are set up before Begin hands out the first step.
void Publisher::PlanAndGo() {
    LocationChoice location;
    location.StripLocation = request_.StripLocation;
    plan_ = PlanPublish(local_, request_.RemoteFolder, server_, digests_, location);
    if (!plan_.Located.isEmpty()) {
        QList<PublishStep> located;
        for (const int step : plan_.Located)
            located << plan_.Steps[step];
        // If the user declines, the pictures are named in LeaveOut and the whole plan is made
        // again, so that its steps, counts and kept record agree with each other.
        if (!reporter_.SendLocated(located)) {
            for (const PublishStep& step : located)
                location.LeaveOut.insert(step.RecordPath);
            plan_ = PlanPublish(local_, request_.RemoteFolder, server_, digests_, location);
        }
    }
    summary_.UpToDate = plan_.UpToDate;
    reporter_.Planned(plan_);
    if (request_.DryRun) {
        summary_.OrphansLeft = plan_.Orphans().size();
        End();
        return;
    }
    // Must come before the steps are counted and queued: it may change the plan through Refuse,
    // and from Begin on the steps are addressed by index.
    MakeCopiesWithoutLocation();
    // The record needs the digest of every file it names that is sent or was
    // found on the server without one; worked out while the files go.
    QStringList paths;
    for (const PublishStep& step : plan_.Steps)
        if (step.Type == PublishStep::Kind::Send)
            paths << step.Local;
    for (const PublishedFile& kept : plan_.Kept.Files) {
        const QString path = QDir(local_.Folder).filePath(kept.Path);
        if (kept.Sha256.isEmpty() && !digests_.contains(path) && QFileInfo::exists(path))
            paths << path;
    }
    // Stays false until the new job is done, and WriteRecord waits for it. The job's results are
    // added to the survey's digests, which remain of use.
    digestsReady_ = false;
    digestJob_ =
        std::make_unique<LocalDigests>(this, paths, [this](const LocalDigests::Digests& d) {
            for (auto it = d.constBegin(); it != d.constEnd(); ++it)
                digests_.insert(it.key(), it.value());
            DigestsDone();
        });
    OpenMoreConnections();
    Begin();
}

// The copies without location, made before anything is sent and gone with
// the Publisher or the next run. One that cannot be made is not sent: a
// failure, and the record keeps what it said of the file.
void Publisher::MakeCopiesWithoutLocation() {
    copies_.reset();
    QList<int> failed;
    for (int i = 0; i < plan_.Steps.size(); ++i) {
        PublishStep& step = plan_.Steps[i];
        if (step.Type != PublishStep::Kind::Send || !step.WithoutLocation)
            continue;
        // The folder is made for the first step that needs it, so a plan without such steps makes
        // none.
        if (!copies_)
            copies_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/ardok-located-XXXXXX"));
        // The index keeps pictures of the same name from different folders apart: step 7 with
        // "a.jpg" becomes "7-a.jpg".
        const QString copy = copies_->filePath(QString::number(i) + QLatin1Char('-') + step.Name);
        const std::string why =
            copies_->isValid() ? CopyWithoutLocation(ToLibraryPath(step.Local), ToLibraryPath(copy))
                               : "no temporary folder for a copy without it";
        if (!why.empty()) {
            ++summary_.Failed;
            failedRecordPaths_.insert(step.RecordPath);
            reporter_.SendDone(step, {false, FtpFailure::LocalFile,
                                      QStringLiteral("the place where it was taken could not be "
                                                     "removed: ") +
                                          QString::fromStdString(why)});
            failed << i;
            continue;
        }
        step.Copy = copy;
        step.CopySize = QFileInfo(copy).size();
        // The copy may be shorter than what the server already holds, and then that cannot be the
        // beginning of it: with 5000 bytes held and a copy of 4800, the send starts at 0.
        if (step.ResumeFrom > step.CopySize)
            step.ResumeFrom = 0;
    }
    // Done after the loop, so that the indexes gathered in failed still match the steps while they
    // are being gone through.
    plan_.Refuse(failed, QStringLiteral("the place where it was taken could not be removed"));
}

// ---- running the steps --------------------------------------------------------

void Publisher::Begin() {
    // One flag for each step, at the same index as in plan_.Steps. It has to be sized before
    // Schedule, since StepDone and SkipBelow write into it.
    finished_.assign(static_cast<std::size_t>(plan_.Steps.size()), false);
    phase_ = Phase::Folders;
    workers_.front()->Is = Worker::State::Idle;
    for (int i = 0; i < plan_.Steps.size(); ++i)
        if (plan_.Steps[i].Type == PublishStep::Kind::Folder)
            queue_.push_back(i);
    // Started here and not with the run, so the time the survey took does not spoil the estimate
    // of the time left.
    clock_.start();
    Schedule();
}

// Opens further sessions, each logging in on its own while the first is already at work. One that
// fails is left Dead, and the run goes on with the others.
void Publisher::OpenMoreConnections() {
    if (!request_.OpenConnection)
        return;
    // No more sessions than files to send at once.
    const int wanted = std::min(request_.Connections, plan_.FileCount());
    // Begins at 1 because the first session is already there: with 4 connections allowed and 2
    // files to send, wanted is 2 and one more is opened.
    for (int i = 1; i < wanted; ++i) {
        std::unique_ptr<Connection> session = request_.OpenConnection();
        if (!session)
            break;
        // The reference is taken before the owner is moved into the worker.
        Connection& opened = *session;
        Worker& w = AddWorker(opened, std::move(session));
        w.Is = Worker::State::Opening;
        Start(
            w, [&opened] { return opened.LogIn(); },
            [this, &w](const FtpResult& in) {
                if (!in.Ok) { // the server takes no more: fewer connections, then
                    w.Is = Worker::State::Dead;
                    Schedule();
                    return;
                }
                w.CanReconnect = true;
                ++summary_.Connections;
                reporter_.Connections(summary_.Connections);
                Arrive(w);
            });
    }
}

// A session just logged in goes to the run's folder, then to work.
void Publisher::Arrive(Worker& worker) {
    // At counts from the run's folder, so a new login makes the old value worthless.
    worker.At.clear();
    worker.AtKnown = true;
    auto ready = [this, &worker] {
        // What a lost session was doing decides how it goes on: the survey begins again from the
        // top, the writer of the record writes it again, and any other worker asks for a step.
        if (phase_ == Phase::Survey && &worker == workers_.front().get()) {
            Survey();
        } else if (phase_ == Phase::Record && recordWriter_ == &worker) {
            WriteRecord(worker);
        } else {
            worker.Is = Worker::State::Idle;
            Schedule();
        }
    };
    if (start_.isEmpty()) {
        ready();
        return;
    }
    Start(
        worker, [&worker, this] { return worker.Session->ChangeDir(start_); },
        [this, &worker, ready](const FtpResult& back) {
            if (!back.Ok && Lost(worker, back))
                return;
            // If the way back fails while the session lives, the worker still goes to work, and Go
            // tries the way to start_ again before the next move.
            worker.AtKnown = back.Ok;
            ready();
        });
}

// Moves a session from its folder to folder: up with "..", down by name.
void Publisher::Go(Worker& worker, const QStringList& folder, Then then) {
    // Each call makes one move and calls itself again until At equals folder. From a/b/c to a/d
    // the common part is 1, so it takes two ".." and one step down to d. When nothing is left to
    // do, then is called at once, without the event loop.
    Connection& session = *worker.Session;
    if (!worker.AtKnown) {
        if (start_.isEmpty()) {
            then({false, FtpFailure::ServerReply,
                  QStringLiteral("The session no longer knows which folder it is in")});
            return;
        }
        Start(
            worker, [&session, this] { return session.ChangeDir(start_); },
            [this, &worker, folder, then](const FtpResult& back) {
                if (!back.Ok) {
                    then(back);
                    return;
                }
                worker.At.clear();
                worker.AtKnown = true;
                Go(worker, folder, then);
            });
        return;
    }
    qsizetype common = 0;
    while (common < worker.At.size() && common < folder.size() &&
           worker.At[common] == folder[common])
        ++common;
    if (common < worker.At.size()) {
        // At may hold "/" as a name. From {"/","www"} two ".." would still end at the root and not
        // in the folder the run began in.
        if (worker.At.mid(common).contains(QStringLiteral("/"))) {
            // Above the root is nowhere: back to the start, then down.
            worker.AtKnown = false;
            Go(worker, folder, then);
            return;
        }
        Start(
            worker, [&session] { return session.ChangeDir(QStringLiteral("..")); },
            [this, &worker, folder, then](const FtpResult& up) {
                if (!up.Ok) {
                    // Whether the session moved is in doubt after this, while a failed move down
                    // leaves At as it stands.
                    worker.AtKnown = false;
                    then(up);
                    return;
                }
                worker.At.removeLast();
                Go(worker, folder, then);
            });
        return;
    }
    if (common < folder.size()) {
        const QString next = folder[common];
        Start(
            worker, [&session, next] { return session.ChangeDir(next); },
            [this, &worker, folder, next, then](const FtpResult& down) {
                if (!down.Ok) {
                    then(down);
                    return;
                }
                worker.At << next;
                Go(worker, folder, then);
            });
        return;
    }
    then({});
}

// A failure that took the session along: the step goes back to be done again,
// and the session is logged in anew. False when the session is still there (or
// may not be logged in again): the failure is the step's own.
bool Publisher::Lost(Worker& worker, const FtpResult& result) {
    // After true the caller must leave the worker alone, since Reconnect carries on from there.
    // After false the caller has to end the step itself, or the worker would stay Busy.
    if (result.Ok || worker.Session->IsConnected() || !worker.CanReconnect)
        return false;
    if (worker.Step >= 0) {
        // The next attempt counts its bytes anew, so those of the lost one are taken back first.
        bytesDone_ -= worker.StepBytes;
        worker.StepBytes = 0;
        // Tells RunStep to ask the server how much of the temporary file it holds before sending
        // on.
        retried_.insert(worker.Step);
        // At the front of the queue, so the step is the next to be taken, perhaps by another
        // session that is idle.
        queue_.push_front(worker.Step);
        worker.Step = -1;
    }
    Reconnect(worker, result.Text);
    return true;
}

// Waits, logs in and hands the session to Arrive. A login that fails in turn comes back here as
// the next try. When the tries are used up the worker is Dead, and Schedule passes its step to
// another one or gives up.
void Publisher::Reconnect(Worker& worker, const QString& reason) {
    ++worker.Tries;
    if (worker.Tries > kReconnectTries) {
        worker.Is = Worker::State::Dead;
        Schedule();
        return;
    }
    worker.Is = Worker::State::Waiting;
    // The wait doubles from one try to the next: 1, 2, 4 and so on, counted in waitUnitMs_.
    const int seconds = 1 << (worker.Tries - 1);
    reporter_.Reconnecting({worker.Tries, kReconnectTries, seconds, reason});
    const int generation = generation_;
    QTimer::singleShot(seconds * waitUnitMs_, this, [this, &worker, generation] {
        // The timer may outlast the run that set it.
        if (generation != generation_ || !running_)
            return;
        Start(
            worker, [&worker] { return worker.Session->LogIn(); },
            [this, &worker](const FtpResult& in) {
                if (!in.Ok) {
                    if (Hopeless(in)) {
                        worker.Is = Worker::State::Dead;
                        Schedule();
                    } else {
                        Reconnect(worker, in.Text);
                    }
                    return;
                }
                ++summary_.Reconnects;
                reporter_.Reconnected();
                Arrive(worker);
            });
    });
}

// Called whenever a worker or the queue has changed. It hands out what can be done now and moves
// through the phases until there is something to wait for.
void Publisher::Schedule() {
    // A step can fail at once, and StepDone then calls back in here from RunStep. The inner call
    // does nothing, because the outer loop looks at the queue and the workers again anyway.
    if (!running_ || scheduling_)
        return;
    scheduling_ = true;
    const auto busy = [this] {
        return std::any_of(workers_.begin(), workers_.end(),
                           [](const auto& w) { return w->Is == Worker::State::Busy; });
    };
    for (;;) {
        const bool anyAlive = std::any_of(workers_.begin(), workers_.end(), [](const auto& w) {
            return w->Is != Worker::State::Dead;
        });
        if (!anyAlive) {
            // Cleared first, because GiveUp ends the run and the caller may begin another from
            // inside it.
            scheduling_ = false;
            GiveUp();
            return;
        }
        // The survey is driven by its own continuations, and after the end there is nothing to
        // hand out.
        if (phase_ == Phase::Survey || phase_ == Phase::Done)
            break;
        bool anyBusy = busy();
        if (phase_ == Phase::Record) {
            // One worker writes the record. While it waits for a new login the task stays with it;
            // once it is Dead, the loop turns again and looks for another idle one.
            if (!recordWriter_) {
                for (auto& w : workers_)
                    if (w->Is == Worker::State::Idle) {
                        recordWriter_ = w.get();
                        WriteRecord(*w);
                        break;
                    }
            } else if (recordWriter_->Is == Worker::State::Dead) {
                recordWriter_ = nullptr;
                continue;
            }
            break;
        }
        // Folders are made one after the other, parents first.
        const bool oneAtATime = phase_ == Phase::Folders;
        for (auto& w : workers_) {
            if (queue_.empty() || (oneAtATime && anyBusy))
                break;
            if (w->Is != Worker::State::Idle)
                continue;
            const int index = queue_.front();
            queue_.pop_front();
            anyBusy = true;
            RunStep(*w, index);
        }
        // No worker needs to be counted here while it waits for a login: Lost has put its step
        // back into the queue, so the queue is not empty and the phase cannot end too early.
        if (!queue_.empty() || busy())
            break;
        // The loop goes round again, since a phase may have nothing to do, such as a plan without
        // new pages.
        NextPhase();
    }
    scheduling_ = false;
}

// Sets the next phase and queues its steps. The order is folders, content, new pages, replaced
// pages, index, removals and, for Publish, the record.
void Publisher::NextPhase() {
    // replacing: only the sends that replace a file on the server, or only the others.
    auto queueStage = [this](PublishStage stage, std::optional<bool> replacing = std::nullopt) {
        // Passes over steps already marked finished. That is how files below a folder that could
        // not be made stay out, even if their phase comes much later.
        for (int i = 0; i < plan_.Steps.size(); ++i) {
            const PublishStep& step = plan_.Steps[i];
            if (step.Type == PublishStep::Kind::Send && step.Stage == stage &&
                (!replacing || step.Replaces == *replacing) &&
                !finished_[static_cast<std::size_t>(i)])
                queue_.push_back(i);
        }
    };
    switch (phase_) {
    case Phase::Folders:
        phase_ = Phase::Content;
        if (!progressTimer_.isActive())
            progressTimer_.start();
        ReportProgress();
        queueStage(PublishStage::Content);
        return;
    case Phase::Content:
        // New pages before the ones they replace, which may link them (the
        // next picture's page): no page ever links one that is not there yet.
        phase_ = Phase::NewPages;
        queueStage(PublishStage::Page, false);
        return;
    case Phase::NewPages:
        phase_ = Phase::Pages;
        queueStage(PublishStage::Page, true);
        return;
    case Phase::Pages:
        phase_ = Phase::Index;
        queueStage(PublishStage::Index);
        return;
    case Phase::Index: {
        phase_ = Phase::Removals;
        const QList<PublishStep> orphans = plan_.Orphans();
        // Only once everything is in place: a file a page may still link stays.
        if (summary_.Failed > 0 || summary_.Lost) {
            // Nothing is queued, not even the Remove steps that are no orphans, so the loop in
            // Schedule goes straight on to the record or the end.
            summary_.OrphansLeft = orphans.size();
            return;
        }
        // The reporter is asked only under the Ask rule and only if there are orphans. Remove
        // steps that are no orphans do not depend on the answer.
        bool removeOrphans = request_.OrphanRule == PublishRequest::Orphans::Remove;
        if (!orphans.isEmpty() && request_.OrphanRule == PublishRequest::Orphans::Ask)
            removeOrphans = reporter_.ConfirmRemoval(orphans);
        if (!removeOrphans)
            summary_.OrphansLeft = orphans.size();
        for (int i = 0; i < plan_.Steps.size(); ++i) {
            const PublishStep& step = plan_.Steps[i];
            if (step.Type == PublishStep::Kind::Remove && (!step.Orphan || removeOrphans))
                queue_.push_back(i);
        }
        return;
    }
    case Phase::Removals:
        if (!publishing_) {
            End();
            return;
        }
        phase_ = Phase::Record;
        return;
    default:
        End();
        return;
    }
}

// Starts a fresh attempt at a step. The way through it ends either in StepDone or in Lost, which
// puts the step back.
void Publisher::RunStep(Worker& worker, int index) {
    worker.Is = Worker::State::Busy;
    worker.Step = index;
    worker.StepBytes = 0;
    worker.StepOffset = 0;
    const PublishStep& step = plan_.Steps[index];
    switch (step.Type) {
    case PublishStep::Kind::Folder:
        RunFolder(worker, index);
        return;
    case PublishStep::Kind::Send:
        // Without a temporary name there is nothing whose size could tell how far the send got, so
        // such a step begins at its planned offset again.
        if (retried_.contains(index) && !step.Temporary.isEmpty()) {
            ResumeSend(worker, index);
            return;
        }
        RunSend(worker, index, step.ResumeFrom);
        return;
    case PublishStep::Kind::Remove:
        RunRemove(worker, index);
        return;
    }
}

// Frees the worker and lets Schedule go on. Everything that decides what may run next has to be
// settled before this call.
void Publisher::StepDone(Worker& worker) {
    if (worker.Step >= 0)
        finished_[static_cast<std::size_t>(worker.Step)] = true;
    worker.Step = -1;
    worker.StepBytes = 0;
    worker.Tries = 0; // a step got through: the next loss counts afresh
    worker.Is = Worker::State::Idle;
    Schedule();
}

// Into the folder; when that fails, the folder is made and entered.
void Publisher::RunFolder(Worker& worker, int index) {
    const PublishStep step = plan_.Steps[index];
    const QString name = step.Folder.last();
    auto fail = [this, &worker, step](const FtpResult& result) {
        ++summary_.Failed;
        reporter_.FolderFailed(step, result);
        // Before StepDone, which would otherwise hand out steps below this folder at once. The
        // folder counts as one failure, and the files in it are not counted singly.
        SkipBelow(step.Folder);
        StepDone(worker);
    };
    // Enters the parent first, so that ChangeDir and MakeDir work with a single name: for a/b the
    // worker goes to a and then tries b.
    Go(worker, step.Folder.mid(0, step.Folder.size() - 1),
       [this, &worker, step, name, fail](const FtpResult& parent) {
           if (!parent.Ok) {
               if (!Lost(worker, parent))
                   fail(parent);
               return;
           }
           Connection& session = *worker.Session;
           Start(
               worker, [&session, name] { return session.ChangeDir(name); },
               [this, &worker, &session, step, name, fail](const FtpResult& entered) {
                   if (entered.Ok) {
                       worker.At = step.Folder;
                       StepDone(worker);
                       return;
                   }
                   if (Lost(worker, entered))
                       return;
                   Start(
                       worker, [&session, name] { return session.MakeDir(name); },
                       [this, &worker, &session, step, name, fail](const FtpResult& made) {
                           if (!made.Ok && Lost(worker, made))
                               return;
                           // Tried even if making the folder failed, because entering it decides:
                           // somebody else may have made it in the meantime.
                           Start(
                               worker, [&session, name] { return session.ChangeDir(name); },
                               [this, &worker, step, made, fail](const FtpResult& again) {
                                   if (again.Ok) {
                                       worker.At = step.Folder;
                                       StepDone(worker);
                                       return;
                                   }
                                   // If making the folder had failed as well, that is the reason
                                   // worth showing.
                                   if (!Lost(worker, again))
                                       fail(made.Ok ? again : made);
                               });
                       });
               });
       });
}

// What lies in a folder that could not be made goes nowhere.
void Publisher::SkipBelow(const QStringList& folder) {
    // Clears the queue and marks the steps in finished_ too, since those of later phases are not
    // queued yet.
    std::deque<int> kept;
    for (const int index : queue_)
        if (!Below(plan_.Steps[index].Folder, folder))
            kept.push_back(index);
    queue_ = kept;
    for (int i = 0; i < plan_.Steps.size(); ++i)
        if (Below(plan_.Steps[i].Folder, folder))
            finished_[static_cast<std::size_t>(i)] = true;
}

// A send cut off by a lost connection: its temporary file goes on from what
// the server holds of it.
void Publisher::ResumeSend(Worker& worker, int index) {
    const PublishStep step = plan_.Steps[index];
    Go(worker, step.Folder, [this, &worker, index, step](const FtpResult& entered) {
        if (!entered.Ok) {
            if (!Lost(worker, entered))
                SendFinished(worker, index, entered);
            return;
        }
        collected_.clear();
        worker.Collecting = true;
        Start(
            worker, [&worker, step] { return worker.Session->Stat(step.Temporary); },
            [this, &worker, index, step](const FtpResult& stated) {
                worker.Collecting = false;
                if (!stated.Ok && Lost(worker, stated))
                    return;
                qint64 offset = 0;
                // Takes the size only if it can be a beginning of the file. Of 1000 bytes, 400
                // held means going on at 400, and 1000 held leaves RunSend just the rename; 1200
                // held, or no answer, means starting at 0.
                if (stated.Ok && !collected_.isEmpty() && collected_.first().Size > 0 &&
                    collected_.first().Size <= step.SendSize())
                    offset = collected_.first().Size;
                collected_.clear();
                RunSend(worker, index, offset);
            });
    });
}

// Sends under the temporary name and then renames, so an upload that is cut off does not leave
// half a file under the final name. Where the step has no temporary name, it sends to the final
// one directly.
void Publisher::RunSend(Worker& worker, int index, qint64 offset) {
    const PublishStep step = plan_.Steps[index];
    Go(worker, step.Folder, [this, &worker, index, step, offset](const FtpResult& entered) {
        if (!entered.Ok) {
            if (!Lost(worker, entered))
                SendFinished(worker, index, entered);
            return;
        }
        reporter_.SendStarted(step);
        Connection& session = *worker.Session;
        auto rename = [this, &worker, &session, index, step] {
            Start(
                worker, [&session, step] { return session.Rename(step.Temporary, step.Name); },
                [this, &worker, index](const FtpResult& renamed) {
                    Renamed(worker, index, renamed, false);
                });
        };
        // An empty file is excluded: its offset of 0 equals its size though nothing was sent yet,
        // and there would be no temporary file to rename.
        if (!step.Temporary.isEmpty() && offset >= step.SendSize() && step.SendSize() > 0) {
            rename(); // whole on the server already
            return;
        }
        // The Progress handler takes this off, so it has to be set before the send starts.
        worker.StepOffset = offset;
        const QString remote = step.Temporary.isEmpty() ? step.Name : step.Temporary;
        Start(
            worker,
            [&session, step, remote, offset] {
                return session.Send(step.SendPath(), remote, offset);
            },
            [this, &worker, index, step, rename](const FtpResult& sent) {
                // The session is still good here, so the same worker begins again at 0. The bytes
                // counted for this attempt are taken back first.
                if (!sent.Ok && sent.Failure == FtpFailure::ResumeRefused) {
                    bytesDone_ -= worker.StepBytes;
                    worker.StepBytes = 0;
                    RunSend(worker, index, 0); // from the start, then
                    return;
                }
                if (!sent.Ok) {
                    if (!Lost(worker, sent))
                        SendFinished(worker, index, sent);
                    return;
                }
                if (step.Temporary.isEmpty())
                    SendFinished(worker, index, sent);
                else
                    rename();
            });
    });
}

// A server that renames over no file: the old one goes first, for a moment.
void Publisher::Renamed(Worker& worker, int index, const FtpResult& result, bool retried) {
    if (result.Ok) {
        SendFinished(worker, index, result);
        return;
    }
    if (Lost(worker, result))
        return;
    // The second rename is the last one; without this check a server that refuses would be asked
    // for ever.
    if (retried) {
        SendFinished(worker, index, result);
        return;
    }
    const PublishStep step = plan_.Steps[index];
    Connection& session = *worker.Session;
    Start(
        worker, [&session, step] { return session.Remove(step.Name); },
        [this, &worker, &session, index, step, result](const FtpResult& removed) {
            if (!removed.Ok) {
                // Shows why the rename failed, as the removal was merely an attempt to get round
                // that.
                if (!Lost(worker, removed))
                    SendFinished(worker, index, result);
                return;
            }
            Start(
                worker, [&session, step] { return session.Rename(step.Temporary, step.Name); },
                [this, &worker, index](const FtpResult& again) {
                    Renamed(worker, index, again, true);
                });
        });
}

// The one end of a send, whether it worked or not. The progress is filled up to the step's planned
// share: with 1000 bytes to send, 300 held at planning and 650 counted, 50 are added to make 700.
// A failed file counts too, so the total can still be reached.
void Publisher::SendFinished(Worker& worker, int index, const FtpResult& result) {
    const PublishStep& step = plan_.Steps[index];
    // The step counts whole in the progress, whatever its attempts counted.
    bytesDone_ += (step.SendSize() - step.ResumeFrom) - worker.StepBytes;
    worker.StepBytes = 0;
    ++filesDone_;
    if (result.Ok) {
        ++summary_.Sent;
        // The digest is left empty, since it may still be in the making; WriteRecord fills it in.
        if (publishing_)
            sent_.append({step.RecordPath, step.Size, step.Modified, QByteArray(), step.CopySize});
    } else {
        ++summary_.Failed;
        failedRecordPaths_.insert(step.RecordPath);
    }
    reporter_.SendDone(step, result);
    ReportProgress();
    StepDone(worker);
}

// Removes one file. Only orphans enter the summary and removed_, from which WriteRecord drops
// them; for other files the reporter alone hears the result.
void Publisher::RunRemove(Worker& worker, int index) {
    const PublishStep step = plan_.Steps[index];
    Go(worker, step.Folder, [this, &worker, index, step](const FtpResult& entered) {
        auto done = [this, &worker, step](const FtpResult& result) {
            if (step.Orphan) {
                if (result.Ok) {
                    ++summary_.Removed;
                    removed_.insert(step.RecordPath);
                } else {
                    ++summary_.Failed;
                }
            }
            reporter_.RemoveDone(step, result);
            StepDone(worker);
        };
        if (!entered.Ok) {
            if (!Lost(worker, entered))
                done(entered);
            return;
        }
        Start(
            worker, [&worker, step] { return worker.Session->Remove(step.Name); },
            [this, &worker, done](const FtpResult& removed) {
                if (!removed.Ok && Lost(worker, removed))
                    return;
                done(removed);
            });
    });
    (void)index;
}

// ---- the record ----------------------------------------------------------------

void Publisher::WriteRecord(Worker& worker) {
    worker.Is = Worker::State::Busy;
    if (!digestsReady_) {
        // The worker stays Busy while it waits, and DigestsDone calls this method again.
        afterDigests_ = [this, &worker] { WriteRecord(worker); };
        return;
    }
    // The order matters: what the plan keeps comes first, then removed files go, failed ones get
    // back their old entry, and sent ones are put in last.
    PublishRecord record = plan_.Kept;
    for (const QString& path : removed_)
        record.Files.remove(path);
    // A file that failed keeps what the record said of it: the server still has
    // that one under its name.
    for (const QString& path : failedRecordPaths_) {
        record.Files.remove(path);
        // A failed file that the old record did not name drops out altogether.
        if (server_.Record && server_.Record->Files.contains(path))
            record.Files.insert(path, server_.Record->Files.value(path));
    }
    for (PublishedFile file : sent_) {
        const QString local = QDir(local_.Folder).filePath(file.Path);
        file.Sha256 = digests_.value(local);
        // Changed since it was planned: its digest may be of other bytes.
        if (StampOfLocalFile(local) != LocalStamp{file.Size, file.Modified})
            file.Sha256.clear();
        record.Files.insert(file.Path, file);
    }
    for (PublishedFile& file : record.Files)
        if (file.Sha256.isEmpty())
            file.Sha256 = digests_.value(QDir(local_.Folder).filePath(file.Path));
    if (server_.Record && *server_.Record == record) {
        End(); // nothing new to tell
        return;
    }
    // A member and not a local, because the upload reads the file by its name after this method
    // has returned, and the file is deleted along with its object.
    recordFile_ = std::make_unique<QTemporaryFile>();
    const QByteArray text = RecordText(record);
    // Flushed, because the upload opens the file by name and would miss bytes still held in the
    // buffer.
    if (!recordFile_->open() || recordFile_->write(text) != text.size() || !recordFile_->flush()) {
        // A record that cannot be written is shown to the reporter as a send but not added to
        // summary_.Failed; RecordWritten staying false tells the caller.
        PublishStep shown;
        shown.Shown = QFileInfo(local_.Folder).fileName() + QLatin1Char('/') + kPublishRecordName;
        reporter_.SendDone(shown, {false, FtpFailure::LocalFile, recordFile_->errorString()});
        End();
        return;
    }
    const QString part = QString::fromLatin1(kPublishRecordName) + QStringLiteral(".part");
    Connection& session = *worker.Session;
    auto failed = [this, &worker](const FtpResult& result) {
        // The worker is still recordWriter_, so after a new login Arrive calls WriteRecord again
        // from the beginning.
        if (Lost(worker, result))
            return;
        PublishStep shown;
        shown.Shown = QFileInfo(local_.Folder).fileName() + QLatin1Char('/') + kPublishRecordName;
        reporter_.SendDone(shown, result);
        End();
    };
    Go(worker, plan_.GalleryFolder, [this, &worker, &session, part, failed](const FtpResult& in) {
        if (!in.Ok) {
            failed(in);
            return;
        }
        Start(
            worker, [this, &session, part] { return session.Send(recordFile_->fileName(), part); },
            [this, &worker, &session, part, failed](const FtpResult& sent) {
                if (!sent.Ok) {
                    failed(sent);
                    return;
                }
                auto placed = [this, failed](const FtpResult& renamed) {
                    if (!renamed.Ok) {
                        failed(renamed);
                        return;
                    }
                    summary_.RecordWritten = true;
                    End();
                };
                Start(
                    worker, [&session, part] { return session.Rename(part, kPublishRecordName); },
                    [this, &worker, &session, part, placed, failed](const FtpResult& renamed) {
                        if (renamed.Ok || Lost(worker, renamed)) {
                            if (renamed.Ok)
                                placed(renamed);
                            return;
                        }
                        // The old record goes first, for servers that do not rename over a file.
                        // The result of the removal is not looked at, since the rename that
                        // follows decides.
                        Start(
                            worker, [&session] { return session.Remove(kPublishRecordName); },
                            [this, &worker, &session, part, placed](const FtpResult&) {
                                Start(
                                    worker,
                                    [&session, part] {
                                        return session.Rename(part, kPublishRecordName);
                                    },
                                    placed);
                            });
                    });
            });
    });
}

// ---- the end -------------------------------------------------------------------

void Publisher::GiveUp() {
    summary_.Lost = true;
    // If the sessions were lost during the survey, plan_ is still empty and nothing is reported
    // here; summary_.Lost alone tells of it.
    for (int i = 0; i < plan_.Steps.size(); ++i) {
        const PublishStep& step = plan_.Steps[i];
        if (step.Type != PublishStep::Kind::Send || finished_[static_cast<std::size_t>(i)])
            continue;
        finished_[static_cast<std::size_t>(i)] = true;
        ++summary_.Failed;
        reporter_.NotSent(step);
    }
    summary_.OrphansLeft = plan_.Orphans().size() - summary_.Removed;
    End();
}

// Stops everything and brings the first session home before Finish. That way home takes a while
// with running_ still true, and ending_ makes a second call in the meantime do nothing.
void Publisher::End() {
    if (!running_ || ending_)
        return;
    ending_ = true;
    phase_ = Phase::Done;
    progressTimer_.stop();
    if (digestJob_)
        digestJob_->Stop();
    afterDigests_ = nullptr;
    for (auto& w : workers_) {
        w->Collecting = false;
        w->Step = -1;
        if (w.get() == workers_.front().get())
            continue;
        // Without a continuation, the Finished of the logout or the abort is passed over.
        w->Next = nullptr;
        if (w->Session->IsConnected())
            w->Session->LogOut(); // its end is of no interest
        else
            w->Session->Abort(); // a login still on its way
    }
    // The session goes back to the folder it was in, as the caller knows it.
    Worker& main = *workers_.front();
    if (main.Is != Worker::State::Dead && connection_.IsConnected() &&
        (!main.AtKnown || !main.At.isEmpty())) {
        // An empty folder means the run's start. Whether the session gets there or not, the run is
        // finished.
        Go(main, {}, [this](const FtpResult&) { Finish(); });
        return;
    }
    Finish();
}

// Settles the state before calling then, which may start the next run from inside. The new
// generation silences whatever is still on its way.
void Publisher::Finish() {
    running_ = false;
    ending_ = false;
    phase_ = Phase::Done;
    ++generation_;
    workers_.front()->Next = nullptr;
    auto then = std::move(then_);
    then_ = nullptr;
    if (then)
        then(summary_);
}

// Files and bytes weigh the same. With 10 of 100 files and half of the bytes done, done is (0.1 +
// 0.5) / 2 = 0.3; after 30 seconds that leaves 30 * 0.7 / 0.3 = 70 seconds.
void Publisher::ReportProgress() {
    PublishProgress progress;
    progress.FilesDone = filesDone_;
    progress.FilesTotal = plan_.FileCount();
    // Attempts taken back or a file that grew could push the raw count outside the plan's range.
    progress.BytesDone = std::clamp<qint64>(bytesDone_, 0, plan_.ByteCount());
    progress.BytesTotal = plan_.ByteCount();
    // The part done, by files and by bytes alike: many small files cost their
    // number, a few big ones their size.
    const double files =
        progress.FilesTotal > 0 ? double(progress.FilesDone) / progress.FilesTotal : 1.0;
    const double bytes =
        progress.BytesTotal > 0 ? double(progress.BytesDone) / progress.BytesTotal : files;
    const double done = (files + bytes) / 2;
    const qint64 elapsed = clock_.isValid() ? clock_.elapsed() : 0;
    // No estimate in the first second or before anything is done, where it would be wild or divide
    // by zero.
    if (done > 0 && elapsed > 1000)
        progress.SecondsLeft = static_cast<int>(elapsed * (1 - done) / done / 1000 + 0.5);
    reporter_.Progress(progress);
}

} // namespace ardok
