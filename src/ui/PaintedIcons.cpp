#include "PaintedIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

namespace ardok {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

QIcon ArrowIcon(bool up) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 200));
    QPolygonF arrow;
    arrow << QPointF(12, 2) << QPointF(22, 12) << QPointF(16, 12) << QPointF(16, 22)
          << QPointF(8, 22) << QPointF(8, 12) << QPointF(2, 12);
    if (!up)
        for (QPointF& p : arrow)
            p.setY(24 - p.y());
    painter.drawPolygon(arrow);
    return QIcon(pixmap);
}

QIcon StarIcon() {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPolygonF star;
    for (int i = 0; i < 16; ++i) {
        const double radius = i % 2 == 0 ? 11.0 : 4.5;
        const double angle = kPi * i / 8.0 - kPi / 2.0;
        star << QPointF(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
    }
    painter.drawPolygon(star);
    return QIcon(pixmap);
}

QIcon DoubleChevronIcon() {
    QPixmap pixmap(40, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 96, 0), 1.5));
    painter.setBrush(QColor(255, 221, 0));
    for (int x : {4, 20}) {
        const QPolygonF chevron({QPointF(x, 2), QPointF(x + 8, 2), QPointF(x + 18, 16),
                                 QPointF(x + 8, 30), QPointF(x, 30), QPointF(x + 10, 16)});
        painter.drawPolygon(chevron);
    }
    return QIcon(pixmap);
}

QIcon CrossIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(16, 16));
    painter.drawLine(QPointF(16, 4), QPointF(4, 16));
    return QIcon(pixmap);
}

} // namespace ardok
