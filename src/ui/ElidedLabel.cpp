#include "ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace ardok {

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("Mm\u2026")) + margins.left() +
                     margins.right(),
                 QLabel::minimumSizeHint().height());
}

bool ElidedLabel::Elided() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void ElidedLabel::ShowWithTip(const QString& text, const QString& tip) {
    tipText_ = text;
    tip_ = tip;
    setText(text);
}

QString ElidedLabel::Tip() const {
    if (!tip_.isEmpty() && text() == tipText_)
        return tip_;
    return Elided() ? text() : QString();
}

bool ElidedLabel::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString tip = Tip();
        if (!tip.isEmpty())
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

} // namespace ardok
