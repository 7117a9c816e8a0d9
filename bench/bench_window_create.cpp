// Times Create from the main window against "ardok-folimar create" on the same
// folder of many pictures, each making a fresh gallery, and prints the ratio.
//
//     bench-window-create [--pictures N] [--rounds N] [--program PATH] [--keep]
//
// The window runs offscreen with its settings in a temporary folder; the pictures
// and both galleries live in a fresh folder under TMPDIR, removed at the end
// (also when interrupted) unless --keep is given. Target: the window at most
// 1.5 times the command line.

#include "BenchSupport.h"
#include "DesktopApplication.h"
#include "FileList.h"
#include "ImageSelectionPanel.h"
#include "MainWindow.h"
#include "SettingsAccess.h"
#include "Shell.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

namespace {

constexpr const char* kHelp =
    "usage: bench-window-create [--pictures N] [--rounds N] [--program PATH] [--keep]\n"
    "\n"
    "Times Create from the main window (offscreen unless QT_QPA_PLATFORM says\n"
    "otherwise, every row selected, until the window has nothing left to do) against\n"
    "'ardok-folimar create' (--program PATH: another build) on the same N small\n"
    "pictures (20000), each writing a fresh gallery, best of --rounds (3), and prints\n"
    "the ratio (target: at most 1.5). Works in a fresh folder under TMPDIR, removed\n"
    "at the end (also when interrupted) unless --keep is given.\n";

// No person answers: every box is counted and closed at once.
class CountingDialogs : public ardok::UserDialogs {
public:
    int Boxes = 0;
    void ErrorBox(QWidget*, const QString& text) override { Note(text); }
    void InformationBox(QWidget*, const QString& text) override { Note(text); }
    void MessageBox(QWidget*, const QString& text) override { Note(text); }
    void GeneralErrorBox(QWidget*, const QString& text) override { Note(text); }
    bool QuestionBox(QWidget*, const QString&) override { return false; }
    bool ConfirmBox(QWidget*, const QString&) override { return false; }
    bool InformationConfirmBox(QWidget*, const QString&) override { return false; }
    bool ChoiceBox(QWidget*, const QString&, const QString&, const QString&) override {
        return false;
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return {}; }
    std::optional<QString> OpenPicture(QWidget*) override { return {}; }
    std::optional<QString> InputBox(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        return {};
    }
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override {
        return {};
    }

private:
    void Note(const QString& text) {
        if (Boxes++ == 0)
            std::cerr << "box: " << text.toStdString() << "\n";
    }
};

class NoShell : public ardok::Shell {
public:
    void Open(const QString&) override {}
};

// The defaults of every setting, of a version that needs no setup.
class DefaultSettings : public ardok::SettingsAccess {
public:
    std::string LoadString(const std::string& name, const std::string& value) override {
        return name == "verzija" ? "0.9" : value;
    }
    void SaveString(const std::string&, const std::string&) override {}
    std::int32_t LoadInt(const std::string&, std::int32_t value) override { return value; }
    void SaveInt(const std::string&, std::int32_t) override {}
};

void MakePictures(const QString& folder, int count) {
    // A tiny but whole JPEG header is enough: the pages only need names and sizes.
    static const char bytes[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01"
                                "\x00\x00\xFF\xD9";
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/p%06d.jpg", i);
        std::ofstream out((folder + name).toStdString(), std::ios::binary);
        out.write(bytes, sizeof bytes - 1);
        if (!out)
            throw std::runtime_error("cannot write the pictures into " + folder.toStdString());
    }
}

int PageCount(const QString& folder) {
    return static_cast<int>(QDir(folder).entryList({"*.html"}, QDir::Files).size());
}

void RemovePages(const QString& folder) {
    QDir dir(folder);
    for (const QString& page : dir.entryList({"*.html"}, QDir::Files))
        dir.remove(page);
}

// Runs the event loop until it has had nothing to do for a while; returns the
// time on timer when the last work ended.
double WaitUntilQuiet(const QElapsedTimer& timer = QElapsedTimer()) {
    double busyUntil = 0;
    for (int quiet = 0; quiet < 10;) {
        QElapsedTimer step;
        step.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (step.nsecsElapsed() > 1000000) {
            quiet = 0;
            busyUntil = timer.isValid() ? timer.nsecsElapsed() / 1e9 : 0;
        } else {
            ++quiet;
        }
        QThread::msleep(20);
    }
    return busyUntil;
}

} // namespace

int main(int argc, char** argv) {
    if (ardok::bench::HelpAsked(argc, argv, kHelp))
        return 0;
    int pictures = 20000;
    int rounds = 3;
    bool keep = false;
    QString program;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--pictures" && i + 1 < argc)
            pictures = std::atoi(argv[++i]);
        else if (word == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (word == "--program" && i + 1 < argc)
            program = QString::fromLocal8Bit(argv[++i]);
        else if (word == "--keep")
            keep = true;
        else {
            std::cerr << kHelp;
            return 2;
        }
    }
    if (pictures < 1 || rounds < 1) {
        std::cerr << kHelp;
        return 2;
    }
    // Made before anything starts a thread; the program's settings, Qt's
    // runtime files and the pictures all go in here.
    const ardok::bench::WorkFolder scratch("bench-window-create", keep);
    if (scratch.Path().empty()) {
        std::cerr << "cannot make a folder under the temporary folder\n";
        return 1;
    }
    const QString work = QString::fromStdString(scratch.Path().string());
    const QString folder = work + "/pictures";
    QDir().mkpath(folder);
    QDir().mkpath(work + "/runtime");
    QFile::setPermissions(work + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", work.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (work + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (work + "/runtime").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (program.isEmpty())
        program = QCoreApplication::applicationDirPath() + "/../src/app/ardok-folimar";
    MakePictures(folder, pictures);

    CountingDialogs dialogs;
    NoShell shell;
    DefaultSettings settings;
    ardok::DesktopApplication windows(dialogs, shell, settings, work);
    ardok::MainWindow& window = windows.Main();
    // A run without errors would end in the finished dialog, which waits for a
    // person; what is timed is the run.
    window.AttachFinishedDialog(nullptr);
    window.show();
    window.HandleActivation();
    if (!window.ImageSelection->SetFolder(folder)) {
        std::cerr << "cannot open " << folder.toStdString() << "\n";
        return 1;
    }
    while (window.ImageSelection->ListingPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // As a user would, start once the folder list has loaded the folder.
    WaitUntilQuiet();

    double bestWindow = 1e9;
    double bestCommand = 1e9;
    for (int round = 0; round < rounds; ++round) {
        RemovePages(folder);
        window.ImageSelection->Rows().Clear();
        window.ImageSelection->ReadFolder();
        window.ImageSelection->InvertSelection(); // every row
        QElapsedTimer timer;
        timer.start();
        window.CreateGallery();
        const double run = timer.nsecsElapsed() / 1e9;
        // Until the window answers again: what the run left queued (the folder
        // list hearing of the new files, say) is part of its time.
        const double answered = std::max(run, WaitUntilQuiet(timer));
        std::cerr << "round " << round + 1 << ": run " << run << " s, answering again after "
                  << answered << " s\n";
        bestWindow = std::min(bestWindow, answered);
        // A page for each picture and the index.
        if (PageCount(folder) != pictures + 1) {
            std::cerr << "the window wrote " << PageCount(folder) << " pages, not " << pictures + 1
                      << "\n";
            return 1;
        }

        RemovePages(folder);
        QProcess command;
        command.setProgram(program);
        command.setArguments({"create", "--quiet", folder});
        timer.start();
        command.start();
        command.waitForFinished(-1);
        bestCommand = std::min(bestCommand, timer.nsecsElapsed() / 1e9);
        if (command.exitCode() != 0) {
            std::cerr << "ardok-folimar create failed:\n"
                      << command.readAllStandardError().toStdString();
            return 1;
        }
    }
    RemovePages(folder);
    if (keep)
        std::cout << "kept:           " << work.toStdString() << "\n";

    std::cout << std::fixed << std::setprecision(3) << "pictures:       " << pictures << "\n"
              << "window Create:  " << bestWindow << " s (best of " << rounds << ")\n"
              << "create command: " << bestCommand << " s (best of " << rounds << ")\n"
              << "ratio:          " << std::setprecision(2) << bestWindow / bestCommand
              << " (target: at most 1.5)\n"
              << "boxes shown:    " << dialogs.Boxes << "\n";
    return dialogs.Boxes == 0 ? 0 : 1;
}
