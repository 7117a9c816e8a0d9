#pragma once

#include "Connection.h"
#include "PublishPlan.h"
#include "PublishReporter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ardok {

class LocalDigests;

// What "publish" is asked to do: the local gallery folder into remoteFolder on
// the server (as "upload FOLDER" sends it), only what changed.
struct PublishRequest {
    QString LocalFolder;
    QString RemoteFolder; // "" the folder the session is in; "/x" from the root; "x/y" below
    int Connections = 1;  // at most; fewer where the server refuses more
    bool DryRun = false;  // tell the plan, change nothing
    enum class Orphans { Keep, Ask, Remove };
    Orphans OrphanRule = Orphans::Keep;
    // Originals that hold the place they were taken go as copies without it;
    // else the reporter is asked whether they go as they are (SendLocated).
    bool StripLocation = false;
    // Opens another session like the first (options set, not logged in); none:
    // one connection only.
    std::function<std::unique_ptr<Connection>()> OpenConnection;
};

// Runs uploads and publishes on a connection (a publish on more of them, for
// many small files), without blocking: folders are made where missing, files
// sent, a connection that drops is logged in again (at most
// kReconnectTries times in a row, waiting 1, 2, 4, 8 and 16 s) and the work
// goes on where it was. What happens goes to the reporter. The upload window,
// "ardok-folimar upload" and "publish" and the tests all go through it.
class Publisher : public QObject {
    Q_OBJECT
public:
    static constexpr int kReconnectTries = 5;

    Publisher(Connection& connection, PublishReporter& reporter, QObject* parent = nullptr);
    ~Publisher() override;

    // Logs in; an unknown certificate or host key is put to the reporter and,
    // when it is accepted, remembered and the login tried once more.
    void LogIn(std::function<void(const FtpResult&)> then);
    // Runs plan on the session as it is, straight under the files' names; a
    // session that is not logged in fails every file ("Not Connected"). then
    // gets the summary.
    void Run(const PublishPlan& plan, std::function<void(const PublishSummary&)> then);
    // Publishes on the logged-in session: reads what the server holds, plans,
    // sends what changed with visitors never seeing half of it, removes orphans
    // as the request says and writes the record last.
    void Publish(const PublishRequest& request, std::function<void(const PublishSummary&)> then);
    bool IsRunning() const { return running_; }
    // The plan of the last run (of a publish, once it was made).
    const PublishPlan& LastPlan() const { return plan_; }

    // The unit of the waits before a reconnection (1 s); the tests shorten it.
    void SetReconnectWaitUnit(int milliseconds) { waitUnitMs_ = milliseconds; }

private:
    struct Worker;
    using Then = std::function<void(const FtpResult&)>;
    enum class Phase { Survey, Folders, Content, NewPages, Pages, Index, Removals, Record, Done };

    Worker& AddWorker(Connection& connection, std::unique_ptr<Connection> owned);
    void Start(Worker& worker, const std::function<bool()>& operation, Then next);
    void Reset(std::function<void(const PublishSummary&)> then);
    void LearnStartThen(std::function<void()> then);
    void Begin();
    void Arrive(Worker& worker);
    void Go(Worker& worker, const QStringList& folder, Then then);
    bool Lost(Worker& worker, const FtpResult& result);
    void Reconnect(Worker& worker, const QString& reason);
    void Schedule();
    bool TakeStep(Worker& worker);
    void RunStep(Worker& worker, int index);
    void RunFolder(Worker& worker, int index);
    void RunSend(Worker& worker, int index, qint64 offset);
    void ResumeSend(Worker& worker, int index);
    void Renamed(Worker& worker, int index, const FtpResult& result, bool retried);
    void SendFinished(Worker& worker, int index, const FtpResult& result);
    void RunRemove(Worker& worker, int index);
    void StepDone(Worker& worker);
    void SkipBelow(const QStringList& folder);
    void NextPhase();
    void OpenMoreConnections();
    void WriteRecord(Worker& worker);
    void GiveUp();
    void End();
    void Finish();
    void ReportProgress();

    // The survey of a publish.
    void Survey();
    void SurveyFolder();
    void SurveyTimes();
    void StatNext();
    void DigestsDone();
    void PlanAndGo();
    void MakeCopiesWithoutLocation();

    Connection& connection_;
    PublishReporter& reporter_;
    std::vector<std::unique_ptr<Worker>> workers_; // the first: the connection given
    std::vector<std::unique_ptr<Worker>> retired_; // of earlier runs
    PublishPlan plan_;
    PublishRequest request_;
    bool publishing_ = false;
    bool running_ = false;
    int generation_ = 0; // counts the runs, so that a late answer finds its own
    bool scheduling_ = false;
    bool ending_ = false;
    Phase phase_ = Phase::Done;
    std::deque<int> queue_;      // steps of the phase still to start
    std::vector<bool> finished_; // by step
    QSet<int> retried_;          // steps a lost connection cut off
    Worker* recordWriter_ = nullptr;
    QString start_;           // the absolute folder the run started in; empty: unknown
    PublishSummary summary_;
    std::function<void(const PublishSummary&)> then_;
    int waitUnitMs_ = 1000;

    // A publish: the local gallery, what the server holds, the digests.
    LocalGallery local_;
    ServerGallery server_;
    QStringList foldersToList_;
    QSet<QString> wanted_; // folders below the gallery's worth listing
    QList<RemoteItem> collected_;
    QByteArray fetched_;
    std::unique_ptr<QTemporaryFile> recordFile_;
    std::unique_ptr<QTemporaryDir> copies_; // of the originals sent without location
    QStringList toStat_;
    QMap<QString, QByteArray> digests_;
    bool digestsReady_ = false;
    std::unique_ptr<LocalDigests> digestJob_;
    QList<PublishedFile> sent_; // record entries of the files sent
    QSet<QString> removed_;     // record paths of orphans removed
    QSet<QString> failedRecordPaths_;
    std::function<void()> afterDigests_;

    int filesDone_ = 0;
    qint64 bytesDone_ = 0;
    QElapsedTimer clock_;
    QTimer progressTimer_;
};

} // namespace ardok
