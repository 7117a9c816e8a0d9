#include "ConsoleCreateReporter.h"

#include "TerminalText.h"

#include <string>
#include <unordered_map>

namespace ardok {

namespace {

constexpr const char* kPrefix = "ardok-folimar: ";

// As the window's general error display: a full stop unless the text already ends
// in a character that sorts at or below it.
std::string WithFullStop(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) <= '.') {
        return text;
    }
    return text + ".";
}

} // namespace

ConsoleCreateReporter::ConsoleCreateReporter(std::ostream& err, bool showProgress)
    : err_(err), showProgress_(showProgress) {}

void ConsoleCreateReporter::ShowError(const std::string& text) {
    WriteMessage(text);
}

void ConsoleCreateReporter::ShowWriteError(const std::string& text, const std::string& fileName,
                                           const std::string& reason) {
    for (WriteErrors& known : writeErrors_) {
        if (known.Text == text && known.Reason == reason) {
            ++known.Count;
            return;
        }
    }
    writeErrors_.push_back({text, reason, fileName, 1});
}

void ConsoleCreateReporter::ShowWarning(const std::string& text) {
    WriteMessage(text);
}

void ConsoleCreateReporter::TellWriteErrors() {
    std::vector<WriteErrors> errors;
    errors.swap(writeErrors_);
    for (const WriteErrors& e : errors) {
        WriteMessage(e.Text + " " + e.FirstFile + ": " + e.Reason +
                     (e.Count > 1 ? " (" + std::to_string(e.Count) + " pages)" : ""));
    }
}

void ConsoleCreateReporter::ShowFailure(const std::string& text) {
    WriteMessage(WithFullStop(text));
}

void ConsoleCreateReporter::ProgressStart(int maximum) {
    maximum_ = maximum;
    position_ = 0;
    if (showProgress_) {
        barVisible_ = true;
        Draw();
    }
}

void ConsoleCreateReporter::ProgressAdvance() {
    if (position_ < maximum_) {
        ++position_;
    }
    if (barVisible_) {
        Draw();
    }
}

void ConsoleCreateReporter::ProgressHide() {
    if (barVisible_) {
        Erase();
        barVisible_ = false;
    }
    TellWriteErrors();
}

void ConsoleCreateReporter::ShowThumbnailFailures(const std::vector<ThumbnailFailure>& failures,
                                                  const std::string&) {
    TellCopyFailures(failures, "thumbnail", "its index cell is a text link",
                     "their index cells are text links");
}

void ConsoleCreateReporter::ShowWebCopyFailures(const std::vector<ThumbnailFailure>& failures,
                                                const std::string&) {
    TellCopyFailures(failures, "web copy", "its page shows the picture itself",
                     "their pages show the pictures themselves");
}

void ConsoleCreateReporter::TellCopyFailures(const std::vector<ThumbnailFailure>& failures,
                                             const char* copy, const char* one,
                                             const char* several) {
    // One line per reason, in the order the reasons first came up.
    struct Group {
        const ThumbnailFailure* First;
        long Count;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> groupOfReason;
    for (const ThumbnailFailure& failure : failures) {
        const auto [known, added] = groupOfReason.emplace(failure.Reason, groups.size());
        if (added)
            groups.push_back({&failure, 0});
        ++groups[known->second].Count;
    }
    for (const Group& group : groups) {
        std::string others;
        if (group.Count > 1)
            others = " and " + std::to_string(group.Count - 1) +
                     (group.Count == 2 ? " other picture" : " other pictures");
        WriteMessage(std::string("warning: no ") + copy + " of '" + group.First->Picture + "'" +
                     others + " (" + group.First->Reason + "); " +
                     (group.Count == 1 ? one : several));
    }
}

void ConsoleCreateReporter::GalleryWritten(const std::string& indexPath) {
    indexPath_ = indexPath;
}

void ConsoleCreateReporter::ShowFinished() {
    finished_ = true;
}

void ConsoleCreateReporter::WriteMessage(const std::string& text) {
    if (barVisible_) {
        Erase();
    }
    err_ << kPrefix << TerminalText(text) << '\n';
    if (barVisible_) {
        Draw();
    }
    err_.flush();
}

void ConsoleCreateReporter::Draw() {
    const long long done = position_;
    const int cells = maximum_ > 0 ? static_cast<int>(done * kBarWidth / maximum_) : 0;
    const int percent = maximum_ > 0 ? static_cast<int>(done * 100 / maximum_) : 0;
    // A terminal redraw per page would cost more than the page on big galleries:
    // redraw when the bar or the percentage moves, and for the last page.
    if (cells == drawnCells_ && percent == drawnPercent_ && position_ != maximum_) {
        return;
    }
    err_ << '\r' << '[' << std::string(cells, '#') << std::string(kBarWidth - cells, '.') << "] "
         << position_ << '/' << maximum_;
    err_.flush();
    drawnCells_ = cells;
    drawnPercent_ = percent;
}

void ConsoleCreateReporter::Erase() {
    err_ << '\r' << std::string(kBarWidth + 3 + 2 * std::to_string(maximum_).size() + 1, ' ')
         << '\r';
    err_.flush();
    drawnCells_ = -1;
    drawnPercent_ = -1;
}

} // namespace ardok
