#include "ConsoleCreateReporter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

TEST(ConsoleCreateReporterTest, WritesEachMessageOnItsOwnLine) {
    std::ostringstream err;
    ConsoleCreateReporter reporter(err, false);
    reporter.ProgressStart(3);
    reporter.ShowError("Write error!");
    reporter.ProgressAdvance();
    reporter.ShowError("Fehler beim Schreiben der Inhaltsdatei!");
    reporter.ProgressHide();
    EXPECT_EQ(err.str(), "ardok-folimar: Write error!\n"
                         "ardok-folimar: Fehler beim Schreiben der Inhaltsdatei!\n");
}

TEST(ConsoleCreateReporterTest, FailureGetsAFullStopUnlessItEndsInOneOrLower) {
    const struct {
        const char* Text;
        const char* Shown;
    } cases[] = {
        {"Cannot read the size of a.jpg", "Cannot read the size of a.jpg."},
        {"Done.", "Done."},
        {"Odd ending -", "Odd ending -"},
        {"Ends with !", "Ends with !"},
        {"Ends with ?", "Ends with ?."},
        {"", "."},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        ConsoleCreateReporter reporter(err, false);
        reporter.ShowFailure(c.Text);
        EXPECT_EQ(err.str(), std::string("ardok-folimar: ") + c.Shown + "\n") << c.Text;
    }
}

// Thousands of pictures failing for one reason give one line, with the reason.
TEST(ConsoleCreateReporterTest, ThumbnailFailuresAreToldOncePerReason) {
    std::vector<ThumbnailFailure> failures;
    for (int i = 0; i < 5000; ++i)
        failures.push_back({"p" + std::to_string(i) + ".jpg", "cannot make the folder: Read-only"});
    failures.insert(failures.begin() + 3, {"bad.gif", "damaged GIF data"});
    failures.push_back({"worse.gif", "damaged GIF data"});
    failures.push_back({"odd.jpg", "not a JPEG or GIF picture"});
    std::ostringstream err;
    ConsoleCreateReporter reporter(err, false);
    reporter.ShowThumbnailFailures(failures, "heading");
    EXPECT_EQ(err.str(), "ardok-folimar: warning: no thumbnail of 'p0.jpg' and 4999 other pictures "
                         "(cannot make the folder: Read-only); their index cells are text links\n"
                         "ardok-folimar: warning: no thumbnail of 'bad.gif' and 1 other picture "
                         "(damaged GIF data); their index cells are text links\n"
                         "ardok-folimar: warning: no thumbnail of 'odd.jpg' (not a JPEG or GIF "
                         "picture); its index cell is a text link\n");
}

// A file name cannot steer the terminal: control characters, C1 controls and
// bytes that are no UTF-8 are shown escaped, letters stay.
TEST(ConsoleCreateReporterTest, ControlCharactersOfNamesAreShownEscaped) {
    const struct {
        std::string Name;
        std::string Shown;
    } cases[] = {
        {"a\x1b[31mred.jpg", "a\\x1b[31mred.jpg"},
        {"two\nlines\r\t.jpg", "two\\nlines\\r\\t.jpg"},
        {"bell\x07\x7f.gif", "bell\\x07\\x7f.gif"},
        {"csi\xc2\x9b" "2J.jpg", "csi\\xc2\\x9b2J.jpg"},
        {"broken\xff\xc3.jpg", "broken\\xff\\xc3.jpg"},
        {"\xc4\x8drni \xc5\xbeolna \xe2\x82\xac.jpg", "\xc4\x8drni \xc5\xbeolna \xe2\x82\xac.jpg"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        ConsoleCreateReporter reporter(err, false);
        reporter.ShowWarning("Picture not found: " + c.Name);
        reporter.ShowThumbnailFailures({{c.Name, "why"}}, "");
        reporter.ShowWriteError("Write error!", c.Name, "No space");
        reporter.ProgressHide();
        EXPECT_EQ(err.str(), "ardok-folimar: Picture not found: " + c.Shown +
                                 "\nardok-folimar: warning: no thumbnail of '" + c.Shown +
                                 "' (why); its index cell is a text link\n"
                                 "ardok-folimar: Write error! " +
                                 c.Shown + ": No space\n")
            << c.Shown;
    }
}

TEST(ConsoleCreateReporterTest, WithoutProgressNothingButMessagesIsWritten) {
    std::ostringstream err;
    ConsoleCreateReporter reporter(err, false);
    reporter.ProgressStart(2);
    reporter.ProgressAdvance();
    reporter.ProgressAdvance();
    reporter.GalleryWritten("/g/untitled.html");
    reporter.ShowFinished();
    reporter.ProgressHide();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(reporter.IndexPath(), "/g/untitled.html");
    EXPECT_TRUE(reporter.Finished());
}

TEST(ConsoleCreateReporterTest, ProgressBarRedrawsInPlaceAndIsClearedAtTheEnd) {
    std::ostringstream err;
    ConsoleCreateReporter reporter(err, true);
    reporter.ProgressStart(2);
    reporter.ProgressAdvance();
    reporter.ShowError("Write error!");
    reporter.ProgressAdvance();
    reporter.ProgressHide();
    const std::string text = err.str();

    const std::string empty = "\r[" + std::string(30, '.') + "] 0/2";
    const std::string half = "\r[" + std::string(15, '#') + std::string(15, '.') + "] 1/2";
    const std::string full = "\r[" + std::string(30, '#') + "] 2/2";
    const std::string blank = "\r" + std::string(30 + 3 + 3, ' ') + "\r";
    EXPECT_EQ(text, empty + half + blank + "ardok-folimar: Write error!\n" + half + full + blank);
    EXPECT_EQ(text.find('\n'), text.rfind('\n')) << "the bar itself never ends a line";
}

TEST(ConsoleCreateReporterTest, BigRunsRedrawOnlyWhenTheBarMoves) {
    std::ostringstream err;
    ConsoleCreateReporter reporter(err, true);
    reporter.ProgressStart(10000);
    for (int i = 0; i < 10000; ++i) {
        reporter.ProgressAdvance();
    }
    reporter.ProgressHide();
    std::size_t redraws = 0;
    for (char c : err.str()) {
        redraws += c == '[' ? 1 : 0;
    }
    EXPECT_LE(redraws, 101u + 31u + 1u) << "one per percent and per bar cell at most";
    EXPECT_NE(err.str().find("] 10000/10000"), std::string::npos);
}

} // namespace
} // namespace ardok
