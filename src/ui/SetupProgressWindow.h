#pragma once

#include "SetupTexts.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace ardok {

class CopyAnimation;

// The small window shown after the files are copied: a label, a bar from 0 to
// 500 and the copy animation.
class SetupProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit SetupProgressWindow(QWidget* parent = nullptr);

    // Shows the window with the texts' caption and label, runs the bar from 0
    // to 500 with the animation playing, and closes the window again.
    void Run(const SetupTexts& texts);

    QLabel* Label;
    QProgressBar* Progress;
    CopyAnimation* Animation;
};

} // namespace ardok
