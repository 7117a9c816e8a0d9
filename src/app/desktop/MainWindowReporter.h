#pragma once

#include "CreateReporter.h"

namespace ardok {

class MainWindow;

// How a Create run started from the main window reports: message boxes, the
// progress bar across the lower panel, and the last gallery's path with its menu item.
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

private:
    MainWindow& window_;
};

} // namespace ardok
