#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ardok::test {

// Runs act on the modal window on top while a modal loop runs (a dialog's
// exec()), until act returns true; lets a test answer a real modal dialog.
inline void WhenModalShows(std::function<bool(QWidget* modal)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && act(modal)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace ardok::test
