// The main of the tests that need Qt's event loop: one application object for
// the whole run (a QApplication on the offscreen platform; a QCoreApplication
// where ARDOK_TEST_WITHOUT_WIDGETS is defined), with the user's home, settings,
// data, cache and runtime folders pointed at a temporary folder, so no test
// touches the real user's. Closing a window does not end the run.
#ifdef ARDOK_TEST_WITHOUT_WIDGETS
#include <QCoreApplication>
#else
#include <QApplication>
#endif
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    }
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

#ifdef ARDOK_TEST_WITHOUT_WIDGETS
    QCoreApplication app(argc, argv);
#else
    // Test discovery runs without the offscreen setting, so it is set here.
    // (Wine hands no QT_ variable on to a Windows program.)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef ARDOK_TEST_FONT_DIR
    // On Windows the offscreen platform takes its fonts from one folder, not
    // from the system; without any, every text is measured in boxes a letter.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", ARDOK_TEST_FONT_DIR);
#endif
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
