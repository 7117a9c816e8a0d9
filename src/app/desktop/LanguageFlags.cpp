#include "LanguageFlags.h"

#include "LanguageNumber.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace ardok {

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 11;

void HorizontalStripes(QPainter& p, std::initializer_list<std::pair<QColor, int>> stripes) {
    int total = 0;
    for (const auto& stripe : stripes)
        total += stripe.second;
    int y = 0;
    int used = 0;
    for (const auto& stripe : stripes) {
        used += stripe.second;
        const int bottom = kHeight * used / total;
        p.fillRect(0, y, kWidth, bottom - y, stripe.first);
        y = bottom;
    }
}

void Slovenia(QPainter& p) {
    HorizontalStripes(p, {{Qt::white, 1}, {QColor(0, 0, 205), 1}, {QColor(220, 0, 0), 1}});
    // The coat of arms: a small blue shield with a red rim, over the upper stripes.
    p.setPen(QColor(220, 0, 0));
    p.setBrush(QColor(0, 0, 205));
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(7, 1), QPoint(7, 5), QPoint(5, 7), QPoint(3, 5)}));
    p.setPen(Qt::white);
    p.drawLine(4, 4, 6, 4);
}

void UnitedKingdom(QPainter& p) {
    p.fillRect(0, 0, kWidth, kHeight, QColor(1, 33, 105));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(0, 0, kWidth, kHeight);
    p.drawLine(0, kHeight, kWidth, 0);
    p.setPen(QPen(QColor(200, 16, 46), 1));
    p.drawLine(0, 0, kWidth, kHeight);
    p.drawLine(0, kHeight, kWidth, 0);
    p.fillRect(6, 0, 4, kHeight, Qt::white);
    p.fillRect(0, 4, kWidth, 3, Qt::white);
    p.fillRect(7, 0, 2, kHeight, QColor(200, 16, 46));
    p.fillRect(0, 5, kWidth, 1, QColor(200, 16, 46));
}

void Germany(QPainter& p) {
    HorizontalStripes(p, {{Qt::black, 1}, {QColor(221, 0, 0), 1}, {QColor(255, 206, 0), 1}});
}

void Spain(QPainter& p) {
    HorizontalStripes(
        p, {{QColor(198, 11, 30), 1}, {QColor(255, 196, 0), 2}, {QColor(198, 11, 30), 1}});
}

void Portugal(QPainter& p) {
    p.fillRect(0, 0, kWidth, kHeight, QColor(255, 0, 0));
    p.fillRect(0, 0, 6, kHeight, QColor(0, 102, 0));
    p.setPen(QColor(255, 255, 0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(6, 5), 2, 2);
}

} // namespace

QIcon LanguageFlagIcon(int language) {
    if (language < Slovene || language > Portuguese)
        return QIcon();
    QPixmap flag(kWidth, kHeight);
    flag.fill(Qt::transparent);
    {
        QPainter p(&flag);
        switch (language) {
        case Slovene:
            Slovenia(p);
            break;
        case English:
            UnitedKingdom(p);
            break;
        case German:
            Germany(p);
            break;
        case Spanish:
            Spain(p);
            break;
        default:
            Portugal(p);
            break;
        }
        p.setPen(QColor(96, 96, 96));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    }
    return QIcon(flag);
}

} // namespace ardok
