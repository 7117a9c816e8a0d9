#include "FileList.h"

#include "FolderEntries.h"
#include "Windows1250Text.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <numeric>

namespace ardok {

namespace {

// The locale's order without regard to case; built once, since opening a
// collator is far dearer than a comparison.
const QCollator& NameCollator() {
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

bool Less(const QString& a, const QString& b) {
    return NameCollator().compare(a, b) < 0;
}

constexpr qsizetype kMaxLineLength = 4096;

} // namespace

void FileList::SetFocused(int index) {
    focused_ = (index >= 0 && index < static_cast<int>(rows_.size())) ? index : -1;
}

void FileList::SetSelected(int index, bool selected) {
    if (index >= 0 && index < static_cast<int>(rows_.size()))
        rows_[index].Selected = selected;
}

int FileList::SelectedCount() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const FileRow& r) { return r.Selected; }));
}

void FileList::Clear() {
    rows_.clear();
    focused_ = -1;
}

void FileList::AddSorted(const QString& text) {
    // After rows with an equal name, so equal names keep the order they came in.
    const auto at = std::upper_bound(
        rows_.begin(), rows_.end(), text,
        [](const QString& value, const FileRow& row) { return Less(value, row.Text); });
    const int index = static_cast<int>(at - rows_.begin());
    rows_.insert(at, FileRow{text, false});
    if (focused_ >= index)
        ++focused_;
}

void FileList::AddAllSorted(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    const auto rowLess = [](const FileRow& a, const FileRow& b) { return Less(a.Text, b.Text); };
    // Rows placed by the move buttons are not in order; there only inserting one
    // by one gives the same places.
    if (!std::is_sorted(rows_.begin(), rows_.end(), rowLess)) {
        for (const QString& text : texts)
            AddSorted(text);
        return;
    }

    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    const QCollator& collator = NameCollator();
    // Sort keys make each of the n log n comparisons a plain byte compare, but
    // Qt's keys for the C locale keep case apart; there compare() is cheap.
    static const bool keysIgnoreCase =
        collator.sortKey(QStringLiteral("a")).compare(collator.sortKey(QStringLiteral("A"))) == 0;
    if (keysIgnoreCase) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString& text : texts)
            keys.push_back(collator.sortKey(text));
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&texts](int a, int b) { return Less(texts[a], texts[b]); });
    }

    if (rows_.empty()) {
        rows_.reserve(order.size());
        for (int i : order)
            rows_.push_back(FileRow{texts[i], false});
        return;
    }

    // Merge into the rows present: on equal names the present row comes first,
    // as sorted insertion would put it.
    std::vector<FileRow> merged;
    merged.reserve(rows_.size() + order.size());
    int newFocused = -1;
    std::size_t r = 0;
    std::size_t n = 0;
    while (r < rows_.size() || n < order.size()) {
        const bool takeNew =
            r == rows_.size() || (n < order.size() && Less(texts[order[n]], rows_[r].Text));
        if (takeNew) {
            merged.push_back(FileRow{texts[order[n++]], false});
        } else {
            if (static_cast<int>(r) == focused_)
                newFocused = static_cast<int>(merged.size());
            merged.push_back(rows_[r++]);
        }
    }
    rows_ = std::move(merged);
    focused_ = newFocused;
}

bool FileList::MoveUp() {
    const int a = focused_;
    if (a < 1 || a >= static_cast<int>(rows_.size()))
        return false;
    std::swap(rows_[a].Text, rows_[a - 1].Text);
    // Both places are written anew, so both lose their marks; the moved row is
    // then selected and focused, ready to move again.
    rows_[a].Selected = false;
    rows_[a - 1].Selected = true;
    focused_ = a - 1;
    return true;
}

bool FileList::MoveDown() {
    const int a = focused_;
    if (a < 0 || a + 1 >= static_cast<int>(rows_.size()))
        return false;
    std::swap(rows_[a].Text, rows_[a + 1].Text);
    rows_[a].Selected = false;
    rows_[a + 1].Selected = true;
    focused_ = a + 1;
    return true;
}

void FileList::InvertSelection() {
    for (FileRow& row : rows_)
        row.Selected = !row.Selected;
}

QStringList MatchPictures(const QStringList& entries, const QString& mask) {
    QList<QRegularExpression> patterns;
    for (const QString& part : mask.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption);
        // Short-name matching finds ".jpeg" with "*.jpe" on the native system.
        if (pattern.endsWith(QLatin1String(".jpe"), Qt::CaseInsensitive))
            patterns << QRegularExpression(
                QRegularExpression::wildcardToRegularExpression(pattern + u'g'),
                QRegularExpression::CaseInsensitiveOption);
    }

    QStringList names;
    QSet<QString> listed;
    for (const QRegularExpression& pattern : patterns) {
        for (const QString& entry : entries) {
            if (listed.contains(entry) || !pattern.match(entry).hasMatch())
                continue;
            listed.insert(entry);
            names << entry;
        }
    }
    return names;
}

QStringList ReadFolderPictures(const QString& folder, const QString& mask) {
    return MatchPictures(SystemFolderEntries()->OrdinaryFiles(folder), mask);
}

bool ReadDirlist(const QString& folder, QStringList& lines) {
    lines.clear();
    const QString path = QDir(folder).filePath(QStringLiteral("dirlist.txt"));
    // Opening a pipe or a device of that name would wait for a writer for good.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        const std::optional<QString> decoded = DecodeWindows1250(bytes);
        if (!decoded)
            return false;
        text = *decoded;
    }

    qsizetype start = 0;
    const qsizetype size = text.size();
    auto take = [&lines, &text](qsizetype from, qsizetype to) {
        qsizetype length = std::min(to - from, kMaxLineLength);
        // Never leave half of a surrogate pair at the cut.
        if (length < to - from && length > 0 && text.at(from + length - 1).isHighSurrogate())
            --length;
        lines << text.mid(from, length);
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        take(start, i);
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        take(start, size);
    return true;
}

} // namespace ardok
