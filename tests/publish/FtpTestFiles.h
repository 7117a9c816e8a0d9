#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

namespace ardok::test {

// Writes a file on the server's root or the local side, making its folders first.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a file holds; "<missing>" when it cannot be read, so a comparison names it.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What a file holds once it reaches size, waiting a little: some servers
// answer that a file is stored before they have closed it.
inline QByteArray ReadStoredFile(const QString& path, qint64 size) {
    for (int i = 0; i < 100 && QFileInfo(path).size() < size; ++i)
        QThread::msleep(20);
    return ReadFile(path);
}

} // namespace ardok::test
