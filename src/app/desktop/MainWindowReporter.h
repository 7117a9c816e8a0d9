#pragma once

#include "CreateReporter.h"

#include <QElapsedTimer>

#include <memory>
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
// then the window repaints and hears the window system, so it never looks hung
// while pages are written and a request to close it stops the run. While the
// reporter lives, the user's input reaches only the boxes the run shows, so the
// selection and the settings cannot change during the run.
class MainWindowReporter : public CreateReporter {
public:
    explicit MainWindowReporter(MainWindow& window);
    ~MainWindowReporter() override;

    void ShowError(const std::string& text) override;
    void ShowWriteError(const std::string& text, const std::string& fileName,
                        const std::string& reason) override;
    void ShowFailure(const std::string& text) override;
    void ProgressStart(int maximum) override;
    void ProgressAdvance() override;
    void ProgressHide() override;
    void GalleryWritten(const std::string& indexPath) override;
    void ShowFinished() override;
    // True once the window was asked to close during the run.
    bool StopRequested() override;
    // One error box listing them all.
    void ShowThumbnailFailures(const std::vector<ThumbnailFailure>& failures,
                               const std::string& message) override;
    void ShowWebCopyFailures(const std::vector<ThumbnailFailure>& failures,
                             const std::string& message) override;

private:
    void DrawProgress();

    class InputBlocker;
    MainWindow& window_;
    std::unique_ptr<InputBlocker> inputBlocker_;
    int position_ = 0;
    int maximum_ = 0;
    QElapsedTimer sinceDrawn_;
    // The text and reason of every box shown, and how many failed pages got none.
    std::vector<std::pair<std::string, std::string>> shownReasons_;
    int pagesFailed_ = 0;
    int pagesFailedSilently_ = 0;
};

} // namespace ardok
