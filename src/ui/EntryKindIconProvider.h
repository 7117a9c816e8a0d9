#pragma once

#include <QAbstractFileIconProvider>
#include <QIcon>

namespace ardok {

// Icons and type names for a file-system model, chosen by the kind of entry
// alone (folder, drive, file). Qt's own provider asks the MIME database, which
// reads a file's first bytes when its name says nothing; for a pipe or for
// /proc/kmsg that read never returns. Make it on the user-interface thread; the
// model's worker thread then only copies the icons made here.
class EntryKindIconProvider : public QAbstractFileIconProvider {
public:
    EntryKindIconProvider();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QIcon computer_;
    QIcon drive_;
    QIcon folder_;
    QIcon file_;
};

} // namespace ardok
