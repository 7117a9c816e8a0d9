#include "Publisher.h"

#include <QTimer>

namespace ardok {

Publisher::Publisher(Connection& connection, PublishReporter& reporter, QObject* parent)
    : QObject(parent), connection_(connection), reporter_(reporter) {
    connect(&connection_, &Connection::Finished, this, &Publisher::OnFinished);
    connect(&connection_, &Connection::PlainFallback, this,
            [this] { reporter_.PlainFallback(connection_.Options().HostField.trimmed()); });
    connect(&connection_, &Connection::Progress, this, [this](qint64 sent, qint64 total) {
        if (running_ && index_ < plan_.Steps.size() &&
            plan_.Steps[index_].Type == PublishStep::Kind::Send)
            reporter_.SendProgress(plan_.Steps[index_], sent, total);
    });
}

void Publisher::Start(const std::function<bool()>& operation,
                      std::function<void(const FtpResult&)> next) {
    next_ = std::move(next);
    if (!operation()) {
        // Only a caller that runs another operation meanwhile gets here.
        auto failed = std::move(next_);
        next_ = nullptr;
        QTimer::singleShot(0, this, [failed] {
            failed({false, FtpFailure::Network, QStringLiteral("Another operation is running")});
        });
    }
}

void Publisher::OnFinished(const FtpResult& result) {
    if (!next_)
        return; // an operation someone else started
    auto next = std::move(next_);
    next_ = nullptr;
    // After every other receiver of this Finished(): a window that listens to
    // the same connection must not take it for an operation of its own that the
    // continuation starts.
    QTimer::singleShot(0, this, [next = std::move(next), result] { next(result); });
}

void Publisher::LogIn(std::function<void(const FtpResult&)> then) {
    Start([this] { return connection_.LogIn(); },
          [this, then](const FtpResult& result) {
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
              Start([this] { return connection_.LogIn(); }, then);
          });
}

void Publisher::Run(const PublishPlan& plan, std::function<void(const PublishSummary&)> then) {
    plan_ = plan;
    then_ = std::move(then);
    index_ = 0;
    summary_ = {};
    running_ = true;
    wasConnected_ = connection_.IsConnected();
    for (const PlanNote& note : plan_.LeftOut)
        reporter_.LeftOut(note);
    summary_.Failed += plan_.Refused.size();
    Next();
}

void Publisher::Next() {
    if (index_ >= plan_.Steps.size()) {
        End();
        return;
    }
    const PublishStep& step = plan_.Steps[index_];
    switch (step.Type) {
    case PublishStep::Kind::Enter:
        EnterStep(step);
        return;
    case PublishStep::Kind::Leave:
        Start([this] { return connection_.ChangeDir(QStringLiteral("..")); },
              [this](const FtpResult& back) {
                  if (!back.Ok) {
                      ++summary_.Failed;
                      reporter_.FolderFailed(plan_.Steps[index_], back);
                      Lose(); // no telling where the session is now
                      return;
                  }
                  ++index_;
                  Next();
              });
        return;
    case PublishStep::Kind::Send:
        reporter_.SendStarted(step);
        Start([this, step] { return connection_.Send(step.Local, step.Name); },
              [this](const FtpResult& sent) {
                  const PublishStep& done = plan_.Steps[index_];
                  if (sent.Ok)
                      ++summary_.Sent;
                  else
                      ++summary_.Failed;
                  reporter_.SendDone(done, sent);
                  if (wasConnected_ && !connection_.IsConnected()) {
                      ++index_;
                      Lose();
                      return;
                  }
                  ++index_;
                  Next();
              });
        return;
    }
}

// Into the folder; when that fails, the folder is made and entered.
void Publisher::EnterStep(const PublishStep& step) {
    const QString name = step.Name;
    Start([this, name] { return connection_.ChangeDir(name); },
          [this, name](const FtpResult& entered) {
              if (entered.Ok) {
                  ++index_;
                  Next();
                  return;
              }
              if (!connection_.IsConnected() || name == QLatin1String("/")) {
                  ++summary_.Failed;
                  reporter_.FolderFailed(plan_.Steps[index_], entered);
                  connection_.IsConnected() ? SkipFolder() : Lose();
                  return;
              }
              Start([this, name] { return connection_.MakeDir(name); },
                    [this, name](const FtpResult& made) {
                        Start([this, name] { return connection_.ChangeDir(name); },
                              [this, made](const FtpResult& again) {
                                  if (again.Ok) {
                                      ++index_;
                                      Next();
                                      return;
                                  }
                                  ++summary_.Failed;
                                  reporter_.FolderFailed(plan_.Steps[index_],
                                                         made.Ok ? again : made);
                                  connection_.IsConnected() ? SkipFolder() : Lose();
                              });
                    });
          });
}

// Past what belongs to a folder that could not be entered (the rest of the
// plan when it is the remote folder everything goes into).
void Publisher::SkipFolder() {
    int depth = 0;
    for (++index_; index_ < plan_.Steps.size(); ++index_) {
        const PublishStep::Kind type = plan_.Steps[index_].Type;
        if (type == PublishStep::Kind::Enter) {
            ++depth;
        } else if (type == PublishStep::Kind::Leave && depth-- == 0) {
            ++index_;
            break;
        }
    }
    Next();
}

void Publisher::Lose() {
    summary_.Lost = true;
    for (; index_ < plan_.Steps.size(); ++index_) {
        const PublishStep& step = plan_.Steps[index_];
        if (step.Type == PublishStep::Kind::Send) {
            ++summary_.Failed;
            reporter_.NotSent(step);
        }
    }
    End();
}

void Publisher::End() {
    running_ = false;
    auto then = std::move(then_);
    then_ = nullptr;
    if (then)
        then(summary_);
}

} // namespace ardok
