#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ardok {

// Text in windows-1250, as older files of the program are written. Qt reads the
// code page through ICU, which its Windows build lacks; Windows has the code
// page itself. Nothing when neither can.
std::optional<QString> DecodeWindows1250(const QByteArray& bytes);

} // namespace ardok
