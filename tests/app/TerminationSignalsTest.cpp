#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace ardok {
namespace {

// Delivers what the socket notifier has seen; no waiting on a clock.
void DeliverPending(QSignalSpy& spy, int expected) {
    for (int round = 0; round < 100 && spy.count() < expected; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(TerminationSignalsTest, TermAndIntArriveOnTheEventLoop) {
    TerminationSignals signalsIn;
    ASSERT_TRUE(signalsIn.Installed());
    QSignalSpy received(&signalsIn, &TerminationSignals::Received);

    ASSERT_EQ(std::raise(SIGTERM), 0);
    DeliverPending(received, 1);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGTERM);

    ASSERT_EQ(std::raise(SIGINT), 0);
    DeliverPending(received, 2);
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(1).at(0).toInt(), SIGINT);
}

TEST(TerminationSignalsTest, PreviousHandlersComeBackAfterwards) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    { TerminationSignals signalsIn; }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(before.sa_handler, after.sa_handler);
}

} // namespace
} // namespace ardok
