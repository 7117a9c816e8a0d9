#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace ardok {

// Our help window: opens one of the program's help files at its contents or at
// a numbered topic (11 main window, 12 upload window).
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    bool ShowContents(const QString& helpFile);
    // Opens (or brings to the front) at helpFile's topic; a window that is not
    // open yet is placed whole on the screen beside placeBeside, when given.
    // A section names a part of the topic (anchor "12-check" for topic 12,
    // section "check"), scrolled to when the file has it.
    bool ShowTopic(const QString& helpFile, int topic, const QWidget* placeBeside = nullptr,
                   const QString& section = QString());
    QString CurrentFile() const;
    int CurrentTopic() const; // 0 for contents

    QTextBrowser* Browser;

private:
    QString file_;
    int topic_ = 0;
};

} // namespace ardok
