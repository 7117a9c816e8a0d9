#pragma once

#include <QString>

namespace ardok {

// Opens a document or an address with the desktop's default action (normally
// the web browser). The result is not checked: whatever the desktop shows when
// it cannot open something is all the user gets.
class Shell {
public:
    virtual ~Shell() = default;
    // target: a full file path or an address such as https://host/path.
    virtual void Open(const QString& target) = 0;
};

// The real one, through QDesktopServices.
class DesktopShell : public Shell {
public:
    void Open(const QString& target) override;
};

} // namespace ardok
