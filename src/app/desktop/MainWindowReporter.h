#pragma once

#include "CreateReporter.h"

#include <QElapsedTimer>

#include <string>
#include <utility>
#include <vector>

namespace ardok {

class MainWindow;

// How a Create run started from the main window reports: message boxes, the
// progress bar across the lower panel, and the last gallery's path with its menu
// item. A write error shows one box per distinct reason, naming the first file
// and the system's reason; later files failing alike get no box, and a last box
// says how many pages failed in all. The bar is drawn at most every 50 ms, and
// then the window repaints (without taking the user's input), so it never looks
// hung while pages are written.
class MainWindowReporter : public CreateReporter {
public:
    explicit MainWindowReporter(MainWindow& window) : window_(window) {}

    void ShowError(const std::string& text) override;
    void ShowWriteError(const std::string& text, const std::string& fileName,
                        const std::string& reason) override;
    void ShowFailure(const std::string& text) override;
    void ProgressStart(int maximum) override;
    void ProgressAdvance() override;
    void ProgressHide() override;
    void GalleryWritten(const std::string& indexPath) override;
    void ShowFinished() override;
    // One error box listing them all.
    void ShowThumbnailFailures(const std::vector<ThumbnailFailure>& failures,
                               const std::string& message) override;
    void ShowWebCopyFailures(const std::vector<ThumbnailFailure>& failures,
                             const std::string& message) override;

private:
    void DrawProgress();

    MainWindow& window_;
    int position_ = 0;
    int maximum_ = 0;
    QElapsedTimer sinceDrawn_;
    // The text and reason of every box shown, and how many failed pages got none.
    std::vector<std::pair<std::string, std::string>> shownReasons_;
    int pagesFailed_ = 0;
    int pagesFailedSilently_ = 0;
};

} // namespace ardok
