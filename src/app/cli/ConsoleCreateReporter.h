#pragma once

#include "CreateReporter.h"

#include <ostream>
#include <string>

namespace ardok {

// Tells a command-line Create run's messages on err, one line each, and, when
// asked, draws a one-line progress bar there that carriage returns redraw.
class ConsoleCreateReporter : public CreateReporter {
public:
    ConsoleCreateReporter(std::ostream& err, bool showProgress);

    void ShowError(const std::string& text) override;
    void ShowFailure(const std::string& text) override;
    void ProgressStart(int maximum) override;
    void ProgressAdvance() override;
    void ProgressHide() override;
    void GalleryWritten(const std::string& indexPath) override;
    void ShowFinished() override;
    // One warning line per picture.
    void ShowThumbnailFailures(const std::vector<ThumbnailFailure>& failures,
                               const std::string& message) override;

    const std::string& IndexPath() const { return indexPath_; }
    bool Finished() const { return finished_; }

    static constexpr int kBarWidth = 30;

private:
    void WriteMessage(const std::string& text);
    void Draw();
    void Erase();

    std::ostream& err_;
    bool showProgress_;
    bool barVisible_ = false;
    int maximum_ = 0;
    int position_ = 0;
    int drawnCells_ = -1;
    int drawnPercent_ = -1;
    std::string indexPath_;
    bool finished_ = false;
};

} // namespace ardok
