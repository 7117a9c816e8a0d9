// What of the local side an upload may send, on Windows: a name may stand for
// a device (CON, NUL, COM1) or a pipe, which the system tells from a file by the
// handle it opens.
#ifdef _WIN32

#include "LocalSelection.h"

#include "FailureText.h"

#include <QDir>

#include <system_error>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace ardok {

namespace {

QString ErrorText(DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return QStringLiteral("no such file or folder");
    return QString::fromStdString(
        fileio::ErrorText(std::error_code(static_cast<int>(error), std::system_category())));
}

} // namespace

QString WhyNotARegularFile(const QString& path) {
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &attributes))
        return ErrorText(GetLastError());
    if (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return QStringLiteral("not a regular file (a folder)");
    // Asking for no access opens a device or a pipe without taking it over.
    const HANDLE handle =
        CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ErrorText(GetLastError());
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    switch (type) {
    case FILE_TYPE_DISK:
        return {};
    case FILE_TYPE_CHAR:
        return QStringLiteral("not a regular file (a character device)");
    case FILE_TYPE_PIPE:
        return QStringLiteral("not a regular file (a pipe)");
    default:
        return QStringLiteral("not a regular file");
    }
}

bool OpenRegularFile(QFile& file, const QString& path, QString& why) {
    why = WhyNotARegularFile(path);
    if (!why.isEmpty())
        return false;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    return true;
}

} // namespace ardok

#endif
