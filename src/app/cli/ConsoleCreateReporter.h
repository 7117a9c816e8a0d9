#pragma once

#include "CreateReporter.h"

#include <ostream>
#include <string>
#include <vector>

namespace ardok {

// Tells a command-line Create run's messages on err, one line each, and, when
// asked, draws a one-line progress bar there that carriage returns redraw.
// Write errors are gathered and told when the run ends, one line per text and
// reason, naming the first file it hit and how many it hit: a full disk gives
// one line, not one per page. Thumbnail failures are told the same way. Control
// characters of file names are shown escaped.
class ConsoleCreateReporter : public CreateReporter {
public:
    ConsoleCreateReporter(std::ostream& err, bool showProgress);

    void ShowError(const std::string& text) override;
    void ShowWriteError(const std::string& text, const std::string& fileName,
                        const std::string& reason) override;
    void ShowWarning(const std::string& text) override;
    void ShowFailure(const std::string& text) override;
    void ProgressStart(int maximum) override;
    void ProgressAdvance() override;
    void ProgressHide() override;
    void GalleryWritten(const std::string& indexPath) override;
    void ShowFinished() override;
    // One warning line per reason, naming the first picture and how many others.
    void ShowThumbnailFailures(const std::vector<ThumbnailFailure>& failures,
                               const std::string& message) override;
    void ShowWebCopyFailures(const std::vector<ThumbnailFailure>& failures,
                             const std::string& message) override;

    const std::string& IndexPath() const { return indexPath_; }
    bool Finished() const { return finished_; }

    static constexpr int kBarWidth = 30;

private:
    void TellCopyFailures(const std::vector<ThumbnailFailure>& failures, const char* copy,
                          const char* one, const char* several);
    void WriteMessage(const std::string& text);
    void TellWriteErrors();

    struct WriteErrors {
        std::string Text;
        std::string Reason;
        std::string FirstFile;
        long Count = 0;
    };
    void Draw();
    void Erase();

    std::ostream& err_;
    bool showProgress_;
    bool barVisible_ = false;
    int maximum_ = 0;
    int position_ = 0;
    int drawnCells_ = -1;
    int drawnPercent_ = -1;
    std::vector<WriteErrors> writeErrors_;
    std::string indexPath_;
    bool finished_ = false;
};

} // namespace ardok
