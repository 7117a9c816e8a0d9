#include "ColorDialog.h"

namespace ardok {

ColorDialog::ColorDialog(UserDialogs& dialogs, QColor start) : dialogs_(dialogs), last_(start) {}

std::optional<QColor> ColorDialog::Execute(QWidget* parent) {
    const std::optional<QColor> chosen = dialogs_.ChooseColor(parent, last_);
    if (!chosen || !chosen->isValid())
        return std::nullopt;
    last_ = *chosen;
    return chosen;
}

std::uint32_t ColorValue(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
           static_cast<std::uint32_t>(rgb.blue()) << 16;
}

} // namespace ardok
