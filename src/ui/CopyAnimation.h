#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

namespace ardok {

// Sheets of paper flying from one folder to another while files are copied.
// Its picture follows the time since Start(), so a caller that repaints it
// without serving the event loop still sees it move.
class CopyAnimation : public QWidget {
    Q_OBJECT
public:
    explicit CopyAnimation(QWidget* parent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const { return running_; }
    // Where the sheets are, in [0, 1): one flight per second.
    double Phase() const;

    QSize sizeHint() const override { return {272, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    QElapsedTimer clock_;
    bool running_ = false;
};

} // namespace ardok
