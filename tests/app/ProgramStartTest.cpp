// Starts the built program file the way a user's shell does, without a display.
#include "PictureFixtures.h"
#include "ProgramVersion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Start {
    QStringList Arguments;
    QString Display; // DISPLAY, empty for none
    int Code;
    QString Out; // a part of stdout ("" for nothing expected)
    QString Err; // a part of stderr ("" for nothing expected)
};

void PrintTo(const Start& start, std::ostream* os) {
    *os << "DISPLAY=" << start.Display.toStdString() << " ardok-folimar "
        << start.Arguments.join(' ').toStdString();
}

class ProgramStartTest : public ::testing::TestWithParam<Start> {};

TEST_P(ProgramStartTest, EndsWithItsCodeAndNeverCrashes) {
    const Start& start = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    if (!start.Display.isEmpty())
        environment.insert("DISPLAY", start.Display);
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    environment.insert("XDG_DATA_HOME", home.path() + "/data");

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(ARDOK_PROGRAM_FILE, start.Arguments);
    ASSERT_TRUE(program.waitForFinished(60000));
    // A Windows console program ends its lines with CR LF.
    const QString out = QString::fromUtf8(program.readAllStandardOutput()).replace("\r\n", "\n");
    const QString err = QString::fromUtf8(program.readAllStandardError()).replace("\r\n", "\n");

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), start.Code) << err.toStdString();
    if (start.Out.isEmpty())
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    else
        EXPECT_TRUE(out.contains(start.Out)) << out.toStdString();
    if (start.Err.isEmpty())
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    else
        EXPECT_TRUE(err.contains(start.Err)) << err.toStdString();
    // Nothing but the settings folder's own files may appear.
    EXPECT_FALSE(QFile::exists(home.path() + "/core"));
}

const QString kVersionLine = QString("ardok-folimar %1\n").arg(ardok::kProgramVersion);

[[maybe_unused]] const QString kNoDisplay =
    "ardok-folimar: cannot open the display; use 'ardok-folimar create' "
    "to make a gallery without a window\n";

#ifdef _WIN32
// The console form, ardok-folimar.com: its start without a command word opens
// the window, which the program's run under Wine on a display tries out.
INSTANTIATE_TEST_SUITE_P(
    ConsoleForm, ProgramStartTest,
    ::testing::Values(Start{{"--help"}, "", 0, "ardok-folimar create [OPTIONS]", ""},
                      Start{{"--version"}, "", 0, kVersionLine, ""},
                      Start{{"gallery"}, "", 2, "", "unknown command 'gallery'"},
                      Start{{"--verbose"}, "", 2, "", "unknown option '--verbose'"},
                      Start{{"create", "--version"}, "", 0, kVersionLine, ""}));
#else
INSTANTIATE_TEST_SUITE_P(
    WithoutDisplay, ProgramStartTest,
    ::testing::Values(Start{{"--help"}, "", 0, "ardok-folimar create [OPTIONS]", ""},
                      Start{{"--version"}, "", 0, kVersionLine, ""},
                      Start{{}, "", 1, "", kNoDisplay},
                      // A display that names no running server.
                      Start{{}, ":93", 1, "", kNoDisplay},
                      Start{{"gallery"}, "", 2, "", "unknown command 'gallery'"},
                      Start{{"--verbose"}, "", 2, "", "unknown option '--verbose'"},
                      Start{{"create", "--version"}, "", 0, kVersionLine, ""}));
#endif

#ifdef ARDOK_WINDOW_FILE
// What the dynamic loader loaded for a run, the window's own file among them if
// it came to that.
QStringList LoadedLibraries(const QStringList& arguments, const QString& folder, int* code) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_DEBUG", "files");
    environment.insert("HOME", folder);
    environment.insert("XDG_CONFIG_HOME", folder + "/config");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(ARDOK_PROGRAM_FILE, arguments);
    if (!program.waitForFinished(60000))
        return {"(did not finish)"};
    *code = program.exitCode();
    QStringList loaded;
    for (const QString& line : QString::fromLocal8Bit(program.readAllStandardError()).split('\n')) {
        const int at = line.indexOf("file=");
        if (at >= 0)
            loaded << line.mid(at + 5).section(' ', 0, 0).section(';', 0, 0);
    }
    loaded.removeDuplicates();
    return loaded;
}

// The command line starts without the window and its display libraries.
TEST(CommandLineStart, LoadsNoWindowOrDisplayLibrary) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString gallery = home.path() + "/gallery";
    ASSERT_TRUE(QDir().mkpath(gallery));
    ardok::test::WriteFile((gallery + "/photo.jpg").toStdString(),
                           ardok::test::MakeJpeg(64, 48, [](int x, int y) {
                               return ardok::test::Quadrants(x, y, 64, 48);
                           }));
    const QStringList windowLibraries = {"libQt6Gui", "libQt6Widgets", "libX11",
                                         "libxcb",    "libEGL",        "libGLX",
                                         "libwmf",    "libemf2svg",    ARDOK_WINDOW_FILE};
    const std::vector<QStringList> runs = {{"--version"},        {"--help"},
                                           {"create", "--help"}, {"create", gallery},
                                           {"upload", "--help"}, {"check", "--help"}};
    for (const QStringList& arguments : runs) {
        int code = -1;
        const QStringList loaded = LoadedLibraries(arguments, home.path(), &code);
        EXPECT_EQ(code, 0) << arguments.join(' ').toStdString();
        EXPECT_FALSE(loaded.isEmpty()) << "the loader said nothing";
        for (const QString& library : loaded)
            for (const QString& window : windowLibraries)
                EXPECT_FALSE(library.contains(window))
                    << arguments.join(' ').toStdString() << " loaded " << library.toStdString();
    }
    EXPECT_FALSE(QDir(gallery).entryList({"*.html"}).isEmpty()) << "create wrote no page";
}
#endif

} // namespace
