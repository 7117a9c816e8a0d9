#pragma once

#include <string>
#include <vector>

namespace ardok {

// A picture that gave no thumbnail, and why; its index cell is a text link.
struct ThumbnailFailure {
    std::string Picture;
    std::string Reason;
};

// What a Create run tells its caller: the window, the command line and the tests
// each implement it. Every call comes on the thread that started the run, in
// the order of a run page by page, whatever threads write the pages.
class CreateReporter {
public:
    virtual ~CreateReporter() = default;

    // An error box with a text of the string table (404, 401, 402).
    virtual void ShowError(const std::string& text) = 0;
    // A page (text 401) or the index (text 402) could not be written: the file's
    // name and the system's reason. Shown as the error box of the text alone
    // unless the reporter does better.
    virtual void ShowWriteError(const std::string& text, const std::string& fileName,
                                const std::string& reason) {
        (void)fileName;
        (void)reason;
        ShowError(text);
    }
    // Something the run goes on after, such as a picture that is not there; the
    // text names it. Not shown unless the reporter does so.
    virtual void ShowWarning(const std::string& text) { (void)text; }
    // The failure that stops the run, shown by the general error display.
    virtual void ShowFailure(const std::string& text) = 0;

    virtual void ProgressStart(int maximum) = 0;
    virtual void ProgressAdvance() = 0;
    virtual void ProgressHide() = 0;

    // The index page was written; path is the new LastGalleryPath.
    virtual void GalleryWritten(const std::string& indexPath) = 0;
    // Every page was written: the finished dialog is due (shown modally; the
    // run goes on when this returns).
    virtual void ShowFinished() = 0;

    // Asked after every thumbnail and every page: true stops the run there. The
    // pages being written are finished and everything written stays; the index
    // page is not written and the finished dialog is not due.
    virtual bool StopRequested() { return false; }

    // The pictures that gave no thumbnail, in page order, told once at the end of
    // a run with thumbnails; message is the heading text (text::kThumbnailsNotMade)
    // followed by one line per picture.
    // The run goes on whatever the reporter does with them.
    virtual void ShowThumbnailFailures(const std::vector<ThumbnailFailure>& failures,
                                       const std::string& message) {
        (void)failures;
        (void)message;
    }
    // The same for the pictures that gave no web copy, whose pages show the
    // pictures themselves (heading text::kWebCopiesNotMade).
    virtual void ShowWebCopyFailures(const std::vector<ThumbnailFailure>& failures,
                                     const std::string& message) {
        (void)failures;
        (void)message;
    }
};

} // namespace ardok
