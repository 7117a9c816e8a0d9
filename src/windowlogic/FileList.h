#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ardok {

struct FileRow {
    QString Text;
    bool Selected = false;
};

// The rows of the file list and the rules that change them, kept out of the
// widget: sorted insertion without regard to case (locale-aware), move up /
// move down of the focused row, invert selection.
class FileList {
public:
    const std::vector<FileRow>& Rows() const { return rows_; }
    int Focused() const { return focused_; } // -1 when none
    void SetFocused(int index);
    void SetSelected(int index, bool selected);
    int SelectedCount() const;

    void Clear();
    // Inserts at the sorted place among the rows present.
    void AddSorted(const QString& text);
    // Many rows at once, sorted once (the same result as adding one by one).
    void AddAllSorted(const QStringList& texts);

    bool MoveUp();   // false: nothing changed
    bool MoveDown(); // false: nothing changed
    void InvertSelection();

private:
    std::vector<FileRow> rows_;
    int focused_ = -1;
};

// The names among entries matching mask ("*.jpg;*.gif;*.jpe"), pattern by
// pattern, without regard to case; "*.jpe" also finds ".jpeg".
QStringList MatchPictures(const QStringList& entries, const QString& mask);

// Names of ordinary, non-hidden files of folder matching mask, as MatchPictures.
QStringList ReadFolderPictures(const QString& folder, const QString& mask);

// The lines of "dirlist.txt" in folder (UTF-8 when valid, else windows-1250;
// CR LF, CR or LF; an empty last line not counted; lines cut at 4096); false
// when it cannot be read or is not an ordinary file (a pipe would block).
bool ReadDirlist(const QString& folder, QStringList& lines);

} // namespace ardok
