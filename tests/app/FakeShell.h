#pragma once

#include "Shell.h"

#include <QStringList>

namespace ardok::test {

// Records what the program asked the desktop to open; opens nothing.
class FakeShell : public Shell {
public:
    QStringList Opened;
    void Open(const QString& target) override { Opened << target; }
};

} // namespace ardok::test
