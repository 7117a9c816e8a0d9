// A gallery made in the program goes from the finished dialog through the upload
// window to a local FTP server, every file byte for byte.
#include "DesktopApplication.h"
#include "FakeShell.h"
#include "FakeUserDialogs.h"
#include "FileList.h"
#include "FinishedDialog.h"
#include "FtpTestFiles.h"
#include "FtpTestServer.h"
#include "ImageSelectionPanel.h"
#include "MainMenus.h"
#include "MainWindow.h"
#include "MemorySettings.h"
#include "ModalAnswer.h"
#include "PageStylePanel.h"
#include "ProgramVersion.h"
#include "QtPrinters.h"
#include "UploadWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::FakeShell;
using test::FakeUserDialogs;
using test::MemorySettings;
using test::ReadFile;
using test::WhenModalShows;

TEST(PublishFlowTest, AGalleryIsUploadedFromTheFinishedDialog) {
    QTemporaryDir root, pictures, program;
    ASSERT_TRUE(root.isValid() && pictures.isValid() && program.isValid());
    test::FtpTestServer server("local_ftp_server.py", {root.path(), "web", "pw"});
    ASSERT_NE(server.Port(), 0);
    for (const char* name : {"a.jpg", "b.gif"}) {
        QFile file(pictures.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(40000, name[0]));
    }

    FakeUserDialogs dialogs;
    FakeShell shell;
    MemorySettings settings;
    settings.Texts["host"] = server.HostField().toStdString();
    settings.Texts["user"] = "web";
    settings.Texts["verzija"] = kProgramVersion; // installed already: no setup at the first activation
    DesktopApplication app(dialogs, shell, settings, program.path());
    MainWindow& main = app.Main();
    main.HandleActivation();
    ASSERT_TRUE(main.ImageSelection->SetFolder(pictures.path()));
    main.ImageSelection->Rows().SetSelected(0, true);
    main.ImageSelection->Rows().SetSelected(1, true);
    main.ImageSelection->ShowRows();
    main.PageStyle->BaseNameEdit->setText("trip");

    bool uploaded = false;
    WhenModalShows([&](QWidget* modal) {
        if (modal != &app.Finished())
            return false;
        WhenModalShows([&](QWidget* upload) {
            if (upload != &app.Upload())
                return false;
            UploadWindow& w = app.Upload();
            w.PasswordEdit->setText("pw");
            QTest::mouseClick(w.ConnectButton, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.IsBusy(); }, 15000));
            // The local side shows the gallery folder: pictures and pages.
            EXPECT_EQ(w.LocalFolder(), QDir::cleanPath(pictures.path()));
            w.FileListView->selectAll();
            QTest::mouseClick(w.UploadButton, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.IsBusy(); }, 15000));
            uploaded = true;
            w.close();
            return true;
        });
        QTest::mouseClick(app.Finished().UploadButton, Qt::LeftButton);
        app.Finished().NothingButton->click();
        return true;
    });
    main.Menus->CreateAction->trigger();

    EXPECT_TRUE(uploaded);
    // A fresh user gets TLS when the server offers it; this one offers none, and
    // says so once.
    ASSERT_EQ(dialogs.Shown.size(), 2) << dialogs.Shown.join('|').toStdString();
    EXPECT_TRUE(dialogs.Shown[0].contains("does not offer TLS")) << dialogs.Shown[0].toStdString();
    EXPECT_EQ(dialogs.Shown[1], "information: Connected successfuly");
    for (const char* name : {"a.jpg", "b.gif", "trip.html", "trip1.html", "trip2.html"}) {
        const QByteArray local = ReadFile(pictures.filePath(name));
        EXPECT_FALSE(local.isEmpty()) << name;
        EXPECT_EQ(ReadFile(root.filePath(name)), local) << name;
    }
}

} // namespace
} // namespace ardok
