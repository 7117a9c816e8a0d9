#ifdef _WIN32

#include "TerminationSignals.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <csignal>

namespace ardok {

namespace {

bool instanceInstalled = false;

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || instanceInstalled)
        return;
    // Windows asks before it ends the session; the window is closed, and its
    // settings saved, while the question is still open.
    connect(
        application, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager&) { emit Received(SIGTERM); }, Qt::DirectConnection);
    instanceInstalled = installed_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (installed_)
        instanceInstalled = false;
}

} // namespace ardok

#endif
