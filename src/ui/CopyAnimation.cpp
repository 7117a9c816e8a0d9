#include "CopyAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace ardok {

namespace {

constexpr int kFlightMilliseconds = 1000;
constexpr int kSheets = 3;

void PaintFolder(QPainter& painter, const QRectF& box) {
    QPainterPath folder;
    const double tab = box.width() * 0.4;
    folder.moveTo(box.left(), box.top() + 6);
    folder.lineTo(box.left() + 4, box.top());
    folder.lineTo(box.left() + tab, box.top());
    folder.lineTo(box.left() + tab + 4, box.top() + 6);
    folder.lineTo(box.right(), box.top() + 6);
    folder.lineTo(box.right(), box.bottom());
    folder.lineTo(box.left(), box.bottom());
    folder.closeSubpath();
    painter.setPen(QPen(QColor(120, 90, 0), 1.5));
    painter.setBrush(QColor(255, 204, 64));
    painter.drawPath(folder);
}

void PaintSheet(QPainter& painter, const QPointF& centre, double angle) {
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(-7, -9, 14, 18));
    painter.setPen(QPen(QColor(0, 0, 128), 1));
    for (int line = 0; line < 3; ++line)
        painter.drawLine(QPointF(-4, -4 + 4 * line), QPointF(4, -4 + 4 * line));
    painter.restore();
}

} // namespace

CopyAnimation::CopyAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setFixedSize(272, 60);
    timer_->setInterval(40);
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void CopyAnimation::Start() {
    running_ = true;
    clock_.start();
    timer_->start();
    update();
}

void CopyAnimation::Stop() {
    running_ = false;
    timer_->stop();
    update();
}

double CopyAnimation::Phase() const {
    if (!running_)
        return 0.0;
    return static_cast<double>(clock_.elapsed() % kFlightMilliseconds) / kFlightMilliseconds;
}

void CopyAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF from(16, 24, 48, 32);
    const QRectF to(width() - 64, 24, 48, 32);
    PaintFolder(painter, from);
    PaintFolder(painter, to);
    if (!running_)
        return;
    // Each sheet rises out of the left folder, arcs over and drops into the right one.
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        const double t = std::fmod(Phase() + static_cast<double>(sheet) / kSheets, 1.0);
        const double x = from.center().x() + (to.center().x() - from.center().x()) * t;
        const double y = from.top() + 2 - 28 * std::sin(t * 3.14159265358979);
        PaintSheet(painter, QPointF(x, y + 10), -20 + 40 * t);
    }
}

} // namespace ardok
