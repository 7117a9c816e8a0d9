#pragma once

#include <QLabel>

namespace ardok {

// A one-line label that never makes its window wider: a text too long for the
// place it has ends in "…", and its tooltip shows it whole.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    // The text does not fit the label's width.
    bool Elided() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace ardok
