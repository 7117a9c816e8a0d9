#pragma once

#include <QObject>

class QSocketNotifier;

namespace ardok {

// Turns SIGTERM and SIGINT into a Qt signal on the event loop (a self-pipe read
// by a socket notifier), so a logout or Ctrl+C in a terminal can close the main
// window the normal way and its settings are saved. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool Installed() const { return notifier_ != nullptr; }

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace ardok
