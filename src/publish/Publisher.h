#pragma once

#include "Connection.h"
#include "PublishPlan.h"
#include "PublishReporter.h"

#include <QObject>

#include <functional>

namespace ardok {

// Runs the steps of a plan on a connection, one at a time and without
// blocking: folders are entered and made where missing, files sent; what
// happens goes to the reporter. The upload window, "ardok-folimar upload" and
// the tests all publish through it.
class Publisher : public QObject {
    Q_OBJECT
public:
    Publisher(Connection& connection, PublishReporter& reporter, QObject* parent = nullptr);

    // Logs in; an unknown certificate or host key is put to the reporter and,
    // when it is accepted, remembered and the login tried once more.
    void LogIn(std::function<void(const FtpResult&)> then);
    // Runs plan on the session as it is; a session that is not logged in fails
    // every file ("Not Connected"). then gets the summary.
    void Run(const PublishPlan& plan, std::function<void(const PublishSummary&)> then);
    bool IsRunning() const { return running_; }

private:
    void Start(const std::function<bool()>& operation, std::function<void(const FtpResult&)> next);
    void OnFinished(const FtpResult& result);
    void Next();
    void EnterStep(const PublishStep& step);
    void SkipFolder();
    void Lose();
    void End();

    Connection& connection_;
    PublishReporter& reporter_;
    std::function<void(const FtpResult&)> next_;
    PublishPlan plan_;
    int index_ = 0;
    bool running_ = false;
    bool wasConnected_ = false;
    PublishSummary summary_;
    std::function<void(const PublishSummary&)> then_;
};

} // namespace ardok
