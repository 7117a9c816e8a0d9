#pragma once

#include "UserDialogs.h"

#include <QColor>

#include <cstdint>
#include <optional>

namespace ardok {

// One colour dialog of the program (text colour; page background and table): it opens at the colour
// last confirmed in it, so sharing one instance shares that memory.
class ColorDialog {
public:
    ColorDialog(UserDialogs& dialogs, QColor start);
    std::optional<QColor> Execute(QWidget* parent);
    QColor LastConfirmed() const { return last_; }

private:
    UserDialogs& dialogs_;
    QColor last_;
};

// The colour dialog's value layout: low byte red, then green, then blue.
std::uint32_t ColorValue(const QColor& color);

} // namespace ardok
