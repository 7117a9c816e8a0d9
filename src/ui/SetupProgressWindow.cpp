#include "SetupProgressWindow.h"

#include "CopyAnimation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace ardok {

namespace {

constexpr int kBarEnd = 500;

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

SetupProgressWindow::SetupProgressWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("SetupProgressWindow"));
    setFixedSize(551, 181);

    Animation = new CopyAnimation(this);
    Label = new QLabel(this);
    Progress = new QProgressBar(this);
    Progress->setRange(0, kBarEnd);
    Progress->setTextVisible(false);
    Progress->setFixedSize(465, 33);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 8, 32, 16);
    layout->setSpacing(4);
    layout->addWidget(Animation, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto* labelRow = new QHBoxLayout;
    labelRow->addSpacing(16);
    labelRow->addWidget(Label);
    layout->addLayout(labelRow);
    layout->addWidget(Progress, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

void SetupProgressWindow::Run(const SetupTexts& texts) {
    Label->setText(QString::fromStdString(texts.CopyingFiles));
    setWindowTitle(QString::fromStdString(texts.ProgressCaption));
    CentreOnScreen(this);
    show();
    raise();
    // One pass of the pending events, so the window is on the screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    Animation->Start();
    // The copies are over already; the bar only shows that something happened.
    // Each step is painted at once, without serving other events.
    for (int value = 0; value <= kBarEnd; ++value) {
        Progress->setValue(value);
        Progress->repaint();
        if (value % 10 == 0)
            Animation->repaint();
    }
    Animation->Stop();
    hide();
}

} // namespace ardok
