#include <QApplication>

#include <gtest/gtest.h>

// Window tests need one QApplication for the whole run; closing a window must
// not end it. Test discovery runs without the offscreen setting, so it is set here.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
