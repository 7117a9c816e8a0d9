#include "PublishPlan.h"

#include "HtaccessCharset.h"
#include "LocalSelection.h"
#include "PhotoLocation.h"
#include "ThumbnailUploads.h"
#include "WebCopyNaming.h"
#include "WebCopyUploads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace ardok {

namespace {

// The hidden pieces a gallery run writes before it renames them
// (".ardok-PID-N-X.tmp"), and any a killed run of another version left.
bool IsRunTemporary(const QString& name) {
    return name.startsWith(QLatin1String(".ardok-")) && name.endsWith(QLatin1String(".tmp"));
}

// A path as the libraries below take it: the system's bytes, or on Windows
// UTF-8, which they open by its wide form (the code page lacks most letters).
std::string Local(const QString& path) {
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString Normal(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

const QString kKeptBack = QStringLiteral("its page shows its web copy and does not link it");

bool IsHtaccess(const QString& path) {
    return QFileInfo(path).fileName() == QLatin1String(kHtaccessFileName);
}

class Planner {
public:
    explicit Planner(PublishPlan& plan) : plan_(plan) {}

    // What the pages named of each folder say of its web copies.
    void NamedPages(const QString& folder, const PagesWebCopies& copies) {
        pages_[folder] = copies;
    }

    void Enter(const QString& name, const QString& shown) {
        plan_.Steps.append({PublishStep::Kind::Enter, QString(), name, shown, 0});
    }
    void Leave(const QString& shown) {
        plan_.Steps.append({PublishStep::Kind::Leave, QString(), QStringLiteral(".."), shown, 0});
    }
    void Send(const QFileInfo& file, const QString& shown) {
        if (IsRunTemporary(file.fileName())) {
            plan_.LeftOut.append({shown, QStringLiteral("a piece of an unfinished gallery run")});
            return;
        }
        const auto pages = pages_.find(Normal(file.absolutePath()));
        const std::string name = Local(file.fileName());
        if (pages != pages_.end() && pages->second.Unlinked.count(name)) {
            plan_.KeptBack.append({shown, kKeptBack});
            return;
        }
        if (pages != pages_.end() && pages->second.Linked.count(name) &&
            HoldsLocation(Local(file.filePath())))
            plan_.Located.append(static_cast<int>(plan_.Steps.size()));
        plan_.Steps.append(
            {PublishStep::Kind::Send, file.filePath(), file.fileName(), shown, file.size()});
    }

    // The folder's files, then its subfolders, each in a remote folder of its
    // name; web copies its pages show go first.
    void Folder(const QString& folder, const QString& shown, const QString& root) {
        FolderToSend contents = ReadFolderToSend(folder, root);
        std::vector<std::string> pages;
        for (const QFileInfo& file : contents.Files)
            if (IsGalleryPageName(Local(file.fileName())))
                pages.push_back(Local(file.filePath()));
        const PagesWebCopies copies = ReadPagesWebCopies(pages);
        const bool webFirst = copies.ShowsWebCopies;
        if (webFirst)
            pages_[Normal(folder)] = copies;
        const auto isWeb = [&](const QFileInfo& sub) {
            return webFirst && sub.fileName() == QLatin1String(kWebCopyFolderName);
        };
        // The folder's server settings before its pages, so that no page is
        // served without them; then the web copies the pages show.
        std::stable_partition(contents.Files.begin(), contents.Files.end(),
                              [](const QFileInfo& file) { return IsHtaccess(file.fileName()); });
        for (const QFileInfo& file : contents.Files)
            if (IsHtaccess(file.fileName()))
                Send(file, shown + file.fileName());
        for (const QFileInfo& sub : contents.Folders)
            if (isWeb(sub))
                SubFolder(sub, shown, root);
        for (const SkippedEntry& skipped : contents.Skipped) {
            const QString name = QFileInfo(skipped.Path).fileName();
            if (!IsRunTemporary(name))
                plan_.LeftOut.append({shown + name, skipped.Reason});
        }
        for (const QFileInfo& file : contents.Files) {
            // Run temporaries are left out without a word.
            if (!IsHtaccess(file.fileName()) && !IsRunTemporary(file.fileName()))
                Send(file, shown + file.fileName());
        }
        for (const QFileInfo& sub : contents.Folders)
            if (!isWeb(sub))
                SubFolder(sub, shown, root);
    }

    void SubFolder(const QFileInfo& sub, const QString& shown, const QString& root) {
        const QString subShown = shown + sub.fileName() + QLatin1Char('/');
        Enter(sub.fileName(), subShown);
        Folder(sub.filePath(), subShown, root);
        Leave(subShown);
    }

    void Path(const QString& path) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const QString folder = QDir(info.absoluteFilePath()).absolutePath();
            const QString name = QFileInfo(folder).fileName();
            if (name.isEmpty()) { // the root of a disk: its contents go where the steps are
                Folder(folder, QString(), folder);
                return;
            }
            const QString shown = name + QLatin1Char('/');
            Enter(name, shown);
            Folder(folder, shown, folder);
            Leave(shown);
            return;
        }
        const QString why = WhyNotARegularFile(path);
        if (why.isEmpty())
            Send(info, info.fileName()); // named: sent as named, a link too
        else if (!info.exists() && !info.isSymLink())
            plan_.Refused.append({path, why});
        else
            plan_.Blocking.append({path, why});
    }

private:
    PublishPlan& plan_;
    std::map<QString, PagesWebCopies> pages_; // by folder, those that show web copies
};

} // namespace

int PublishPlan::FileCount() const {
    int files = 0;
    for (const PublishStep& step : Steps)
        files += step.Type == PublishStep::Kind::Send;
    return files;
}

qint64 PublishPlan::ByteCount() const {
    qint64 bytes = 0;
    for (const PublishStep& step : Steps)
        bytes += step.Size;
    return bytes;
}

QStringList PublishPlan::Describe() const {
    QStringList lines;
    for (const PublishStep& step : Steps) {
        switch (step.Type) {
        case PublishStep::Kind::Enter:
            lines << QStringLiteral("enter %1 (made where missing)").arg(step.Name);
            break;
        case PublishStep::Kind::Leave:
            lines << QStringLiteral("leave %1").arg(step.Shown);
            break;
        case PublishStep::Kind::Send:
            lines << QStringLiteral("send %1 (%2 bytes)").arg(step.Shown).arg(step.Size);
            break;
        }
    }
    return lines;
}

void PublishPlan::KeepBack(const QList<int>& steps, const QString& why) {
    TakeOut(steps, why, KeptBack);
}

void PublishPlan::Refuse(const QList<int>& steps, const QString& why) {
    TakeOut(steps, why, Refused);
}

void PublishPlan::TakeOut(const QList<int>& steps, const QString& why, QList<PlanNote>& into) {
    QList<int> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype before = into.size();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (*it < 0 || *it >= Steps.size() || Steps[*it].Type != PublishStep::Kind::Send)
            continue;
        into.insert(before, {Steps[*it].Shown, why});
        Steps.removeAt(*it);
        Located.removeAll(*it);
        for (int& later : Located)
            if (later > *it)
                --later;
    }
}

PublishPlan PlanUpload(const QStringList& paths, const QString& remoteFolder) {
    PublishPlan plan;
    Planner planner(plan);
    if (remoteFolder.startsWith(QLatin1Char('/')))
        planner.Enter(QStringLiteral("/"), QStringLiteral("/"));
    QString shown;
    for (const QString& part : remoteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        shown += (shown.isEmpty() ? QString() : QStringLiteral("/")) + part;
        planner.Enter(part, shown);
    }
    // An index page with thumbnails is of no use on the server without them.
    std::vector<std::string> local;
    std::map<QString, std::vector<std::string>> pages;
    QStringList named;
    for (const QString& path : paths) {
        local.push_back(Local(path));
        named << Normal(path);
        if (IsGalleryPageName(local.back()) && QFileInfo(path).isFile())
            pages[Normal(QFileInfo(path).absolutePath())].push_back(local.back());
    }
    // The .htaccess beside the pages goes along although it is hidden, and
    // first, whether named or not.
    QStringList all = HtaccessFilesToSend(paths);
    for (const QString& path : paths)
        if (IsHtaccess(path))
            all << path;
    // Picture pages that show web copies are of no use there before them.
    for (const auto& [folder, folderPages] : pages) {
        const PagesWebCopies copies = ReadPagesWebCopies(folderPages);
        if (!copies.ShowsWebCopies)
            continue;
        planner.NamedPages(folder, copies);
        const QString web = QDir(folder).filePath(QLatin1String(kWebCopyFolderName));
        if (QFileInfo(web).isDir() && !named.contains(Normal(web)))
            all << web;
    }
    for (const QString& path : paths)
        if (!IsHtaccess(path))
            all << path;
    for (const std::string& folder : ThumbnailFoldersToSend(local))
        all << QFile::decodeName(folder.c_str());
    for (const QString& path : all)
        planner.Path(path);
    return plan;
}

} // namespace ardok
