#include "DesktopProgram.h"

#include "DesktopApplication.h"
#include "DisplayCheck.h"
#include "MainWindow.h"
#include "PlatformTranslations.h"
#include "ProgramIcon.h"
#include "QtUserDialogs.h"
#include "SettingsAccess.h"
#include "Shell.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>

#include <iostream>

namespace ardok {

int RunDesktopProgram(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::cerr << "ardok-folimar: cannot open the display; use 'ardok-folimar create' to "
                     "make a gallery without a window\n";
        return 1;
    }
    QApplication application(argc, argv);
    // Qt's own dialogs speak the desktop's language, as the system's dialogs would.
    InstallPlatformTranslations(QLocale::system());
#ifndef _WIN32
    // The icon of the menu entry, on every window too (nothing without the SVG plugin).
    // On Windows every window has the program file's own icon.
    const QImage icon = QImage::fromData(QByteArray(ProgramIconSvg()), "SVG");
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
#endif
    QtUserDialogs dialogs;
    DesktopShell shell;
    RegistrySettingsAccess settings;
    DesktopApplication program(dialogs, shell, settings, ProgramFolderPath());

    MainWindow& main = program.Main();
    // Closing the main window ends the program, whatever else is still open.
    QObject::connect(&main, &MainWindow::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A logout or Ctrl+C closes the window as its close box does, so the settings
    // are saved; no box may then hold the program up.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::Received, &main,
                     [&main] { main.CloseOnSignal(); });

    main.show();
    return application.exec();
}

} // namespace ardok
