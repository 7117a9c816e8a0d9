#include "Windows1250Text.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <QStringDecoder>
#endif

namespace ardok {

std::optional<QString> DecodeWindows1250(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return QString();
#ifdef _WIN32
    const int size = MultiByteToWideChar(1250, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(1250, 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
#else
    QStringDecoder cp1250("windows-1250");
    if (!cp1250.isValid())
        return std::nullopt;
    return QString(cp1250.decode(bytes));
#endif
}

} // namespace ardok
