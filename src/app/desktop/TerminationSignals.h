#pragma once

#include <QObject>

class QSocketNotifier;

namespace ardok {

// Turns a request from outside to end the program into a Qt signal on the event
// loop, so a logout or Ctrl+C in a terminal can close the main window the normal
// way and its settings are saved. One instance at a time. On Linux these are
// SIGTERM and SIGINT (a self-pipe read by a socket notifier); on Windows the end
// of the session (logoff, shutdown), which Qt reports as a request to save the
// program's data, arrives as SIGTERM.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool Installed() const { return installed_; }

signals:
    void Received(int signalNumber);

private:
#ifndef _WIN32
    void ReadPipe();
    QSocketNotifier* notifier_ = nullptr;
#endif
    bool installed_ = false;
};

} // namespace ardok
