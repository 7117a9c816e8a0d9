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
    // Shows text, with a tooltip of its own (the whole of it, in lines) for as
    // long as the label shows that text; the next text shows its own.
    void ShowWithTip(const QString& text, const QString& tip);
    // What the tooltip shows now: the text's own tip, else the text when it
    // ends in "…", else nothing.
    QString Tip() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString tipText_; // the text tip_ belongs to
    QString tip_;
};

} // namespace ardok
