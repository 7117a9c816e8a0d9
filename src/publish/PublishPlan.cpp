#include "PublishPlan.h"

#include "HtaccessCharset.h"
#include "LocalDigests.h"
#include "LocalSelection.h"
#include "PhotoLocation.h"
#include "ThumbnailUploads.h"
#include "WebCopyNaming.h"
#include "WebCopyUploads.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace ardok {

QString WebCopyOnlyReason() {
    return QStringLiteral("its page shows its web copy and does not link it");
}

QString HoldsLocationReason() {
    return QStringLiteral("holds the place where it was taken");
}

namespace {

// A file bigger than this goes under its temporary name even when it is new,
// so that a publish cut off in the middle of it goes on from where it was.
constexpr qint64 kResumableSize = 1024 * 1024;
// A listing's time (LIST) may be the server's local time: only a lead this
// long over the local file's time is sure whatever the time zone.
constexpr qint64 kListingTimeDoubtSeconds = 15 * 3600;

// The program's own hidden files: the pieces a gallery run writes before it
// renames them (".ardok-PID-N-X.tmp"), the record of a publish and the pieces
// of one. They never go to a server.
bool IsOwnHidden(const QString& name) {
    return name.startsWith(QLatin1String(".ardok-"));
}
bool IsRunTemporary(const QString& name) {
    return IsOwnHidden(name) && name.endsWith(QLatin1String(".tmp"));
}
bool IsPublishTemporary(const QString& name) {
    return IsOwnHidden(name) && name.endsWith(QLatin1String(".part"));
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

const QString kKeptBack = WebCopyOnlyReason();
const QString kHoldsLocation = HoldsLocationReason();

// What the pages of each folder say of its web copies, by folder, for the
// folders whose pages show them.
using FolderPages = std::map<QString, PagesWebCopies>;

// A picture a page of its folder shows a web copy of and none links: it stays
// behind.
bool IsKeptBack(const FolderPages& pages, const QFileInfo& file) {
    const auto it = pages.find(Normal(file.absolutePath()));
    return it != pages.end() && it->second.Unlinked.count(Local(file.fileName())) > 0;
}

// An original such a gallery links that holds the place it was taken.
bool IsLocated(const FolderPages& pages, const QString& path) {
    const QFileInfo file(path);
    const auto it = pages.find(Normal(file.absolutePath()));
    return it != pages.end() && it->second.Linked.count(Local(file.fileName())) > 0 &&
           HoldsLocation(Local(file.filePath()));
}

bool IsPage(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// An index page: index.html, or a page whose name with a number after it
// names other pages of the folder (trip.html for trip01.html, trip02.html).
bool IsIndexPage(const QString& name, const QStringList& folderNames) {
    if (!IsPage(name))
        return false;
    const QString stem = QFileInfo(name).completeBaseName();
    if (stem.compare(QLatin1String("index"), Qt::CaseInsensitive) == 0)
        return true;
    const QRegularExpression numbered(
        QStringLiteral("^%1\\d+\\.html?$").arg(QRegularExpression::escape(stem)),
        QRegularExpression::CaseInsensitiveOption);
    return std::any_of(folderNames.begin(), folderNames.end(),
                       [&](const QString& other) { return numbered.match(other).hasMatch(); });
}

PublishStage StageOf(const QString& name, const QStringList& folderNames) {
    if (!IsPage(name))
        return PublishStage::Content;
    return IsIndexPage(name, folderNames) ? PublishStage::Index : PublishStage::Page;
}

bool IsHtaccess(const QString& name) {
    return name == QLatin1String(kHtaccessFileName);
}

// The sends in stage order, each stage keeping the order it was found in; a
// folder's server settings (.htaccess) before anything else is sent, so that
// nothing is ever served without them.
void OrderSends(QList<PublishStep>& steps) {
    std::stable_sort(steps.begin(), steps.end(), [](const PublishStep& a, const PublishStep& b) {
        const auto rank = [](const PublishStep& step) {
            switch (step.Type) {
            case PublishStep::Kind::Folder:
                return -2;
            case PublishStep::Kind::Remove:
                return 3;
            case PublishStep::Kind::Send:
                break;
            }
            return IsHtaccess(step.Name) ? -1 : static_cast<int>(step.Stage);
        };
        return rank(a) < rank(b);
    });
}

// Fills in each send's stage from the names going into the same folder.
void SetStages(QList<PublishStep>& steps) {
    QMap<QStringList, QStringList> names;
    for (const PublishStep& step : steps)
        if (step.Type == PublishStep::Kind::Send)
            names[step.Folder] << step.Name;
    for (PublishStep& step : steps)
        if (step.Type == PublishStep::Kind::Send)
            step.Stage = StageOf(step.Name, names[step.Folder]);
}

// Walks a folder being sent: its files, then its subfolders, as the local
// selection rules let them go.
class FolderWalk {
public:
    struct File {
        QFileInfo Info;
        QStringList Folder; // below the folder walked
        QString Shown;
    };
    QList<File> Files;
    QList<QPair<QStringList, QString>> Folders; // below the folder walked, with how it is shown
    QList<PlanNote> LeftOut;
    FolderPages Pages;

    // The folder's .htaccess, the web copies its pages show, its other files,
    // then its other subfolders.
    void Walk(const QString& folder, const QStringList& parts, const QString& shown,
              const QString& root) {
        const FolderToSend contents = ReadFolderToSend(folder, root);
        std::vector<std::string> pages;
        for (const QFileInfo& file : contents.Files)
            if (IsGalleryPageName(Local(file.fileName())))
                pages.push_back(Local(file.filePath()));
        const PagesWebCopies copies = ReadPagesWebCopies(pages);
        const bool webFirst = copies.ShowsWebCopies;
        if (webFirst)
            Pages[Normal(folder)] = copies;
        const auto isWeb = [&](const QFileInfo& sub) {
            return webFirst && sub.fileName() == QLatin1String(kWebCopyFolderName);
        };
        for (const SkippedEntry& skipped : contents.Skipped) {
            const QString name = QFileInfo(skipped.Path).fileName();
            if (!IsOwnHidden(name))
                LeftOut.append({shown + name, skipped.Reason});
        }
        for (const QFileInfo& sub : contents.Folders)
            if (isWeb(sub))
                Sub(sub, parts, shown, root);
        for (const QFileInfo& file : contents.Files) {
            if (IsOwnHidden(file.fileName()))
                continue; // left out without a word
            if (webFirst && copies.Unlinked.count(Local(file.fileName()))) {
                LeftOut.append({shown + file.fileName(), kKeptBack});
                continue;
            }
            Files.append({file, parts, shown + file.fileName()});
        }
        for (const QFileInfo& sub : contents.Folders)
            if (!isWeb(sub))
                Sub(sub, parts, shown, root);
    }

private:
    void Sub(const QFileInfo& sub, const QStringList& parts, const QString& shown,
             const QString& root) {
        const QStringList subParts = parts + QStringList{sub.fileName()};
        const QString subShown = shown + sub.fileName() + QLatin1Char('/');
        Folders.append({subParts, subShown});
        Walk(sub.filePath(), subParts, subShown, root);
    }
};

class Planner {
public:
    Planner(PublishPlan& plan, const QStringList& base) : plan_(plan), base_(base) {}

    void Folder(const QStringList& parts, const QString& shown) {
        PublishStep step;
        step.Type = PublishStep::Kind::Folder;
        step.Folder = parts;
        step.Shown = shown;
        plan_.Steps.append(step);
    }
    // What the pages named of each folder, and those of the folders sent, say
    // of their web copies.
    FolderPages Pages;

    void Send(const QFileInfo& file, const QStringList& folder, const QString& shown) {
        if (IsKeptBack(Pages, file)) {
            plan_.KeptBack.append({shown, kKeptBack});
            return;
        }
        if (IsOwnHidden(file.fileName())) {
            plan_.LeftOut.append(
                {shown, IsRunTemporary(file.fileName())
                            ? QStringLiteral("a piece of an unfinished gallery run")
                            : QStringLiteral("a file the program keeps for itself")});
            return;
        }
        PublishStep step;
        step.Local = file.filePath();
        step.Folder = folder;
        step.Name = file.fileName();
        step.Shown = shown;
        step.Size = file.size();
        plan_.Steps.append(step);
    }

    void Path(const QString& path) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const QString folder = QDir(info.absoluteFilePath()).absolutePath();
            const QString name = QFileInfo(folder).fileName();
            FolderWalk walk;
            QStringList parts = base_;
            QString shown;
            if (!name.isEmpty()) { // not the root of a disk, whose contents go where the steps are
                parts << name;
                shown = name + QLatin1Char('/');
                Folder(parts, shown);
            }
            walk.Walk(folder, {}, shown, folder);
            for (const auto& [path, copies] : walk.Pages)
                Pages[path] = copies;
            for (const PlanNote& note : walk.LeftOut)
                (note.Why == kKeptBack ? plan_.KeptBack : plan_.LeftOut) << note;
            for (const auto& [sub, subShown] : walk.Folders)
                Folder(parts + sub, subShown);
            for (const FolderWalk::File& file : walk.Files)
                Send(file.Info, parts + file.Folder, file.Shown);
            return;
        }
        const QString why = WhyNotARegularFile(path);
        if (why.isEmpty())
            Send(info, base_, info.fileName()); // named: sent as named, a link too
        else if (!info.exists() && !info.isSymLink())
            plan_.Refused.append({path, why});
        else
            plan_.Blocking.append({path, why});
    }

    void BaseFolders() {
        QString shown;
        QStringList parts;
        for (const QString& part : base_) {
            parts << part;
            if (part == QLatin1String("/")) {
                shown = part; // the root is there
                continue;
            }
            shown +=
                (shown.isEmpty() || shown == QLatin1String("/") ? QString() : QStringLiteral("/")) +
                part;
            Folder(parts, shown);
        }
    }

private:
    PublishPlan& plan_;
    QStringList base_;
};

QString Joined(const QStringList& parts, const QString& name) {
    return parts.isEmpty() ? name : parts.join(QLatin1Char('/')) + QLatin1Char('/') + name;
}

// The server has the file as it is locally: the same size, and a time no
// older than the local file's (to the second).
bool ServerHasIt(const RemoteItem* item, const LocalGalleryFile& file) {
    return item && !item->IsFolder && item->Size == file.Size && item->Modified.isValid() &&
           item->Modified.toSecsSinceEpoch() >= file.Modified / 1000000000;
}

// The record's entry still tells what the server holds: the file is there,
// with the size recorded, and was not written after the record was.
bool RecordHolds(const PublishedFile& entry, const RemoteItem* item, const ServerGallery& server) {
    if (!item || item->IsFolder)
        return false;
    if (item->Size >= 0 && item->Size != entry.ServedSize())
        return false;
    return !item->Modified.isValid() || !server.RecordTime.isValid() ||
           item->Modified <= server.RecordTime;
}

const RemoteItem* Find(const ServerGallery& server, const QString& path) {
    const auto it = server.Files.constFind(path);
    return it == server.Files.constEnd() ? nullptr : &*it;
}

const PublishedFile* RecordEntry(const ServerGallery& server, const QString& path) {
    if (!server.Record)
        return nullptr;
    const auto it = server.Record->Files.constFind(path);
    return it == server.Record->Files.constEnd() ? nullptr : &*it;
}

// The record decides for a file: nothing when it cannot (no entry, or the
// server disagrees with it), else whether the file is unchanged.
// withoutLocation: the server is to hold a copy without the place the photo
// was taken, so the file itself there is no longer up to date.
std::optional<bool> RecordSaysUnchanged(const LocalGalleryFile& file, const ServerGallery& server,
                                        const QMap<QString, QByteArray>& digests,
                                        bool withoutLocation) {
    const PublishedFile* entry = RecordEntry(server, file.Record);
    if (!entry || !RecordHolds(*entry, Find(server, file.Record), server))
        return std::nullopt;
    if (entry->Size != file.Size || (withoutLocation && entry->CopySize < 0))
        return false;
    if (entry->Modified == file.Modified)
        return true;
    const QByteArray digest = digests.value(file.Path);
    return !digest.isEmpty() && digest == entry->Sha256;
}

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
        if (step.Type == PublishStep::Kind::Send)
            bytes += step.SendSize() - step.ResumeFrom;
    return bytes;
}

QList<PublishStep> PublishPlan::Orphans() const {
    QList<PublishStep> orphans;
    for (const PublishStep& step : Steps)
        if (step.Type == PublishStep::Kind::Remove && step.Orphan)
            orphans << step;
    return orphans;
}

QStringList PublishPlan::Describe() const {
    QStringList lines;
    for (const PublishStep& step : Steps) {
        switch (step.Type) {
        case PublishStep::Kind::Folder:
            lines << QStringLiteral("folder %1 (made where missing)").arg(step.Shown);
            break;
        case PublishStep::Kind::Send:
            if (step.ResumeFrom > 0)
                lines << QStringLiteral("send %1 (%2 bytes, from byte %3 on)")
                             .arg(step.Shown)
                             .arg(step.Size)
                             .arg(step.ResumeFrom);
            else
                lines
                    << (step.WithoutLocation
                            ? QStringLiteral(
                                  "send %1 (%2 bytes, a copy without the place it was taken)")
                                  .arg(step.Shown)
                                  .arg(step.Size)
                            : QStringLiteral("send %1 (%2 bytes)").arg(step.Shown).arg(step.Size));
            break;
        case PublishStep::Kind::Remove:
            lines << (step.Orphan
                          ? QStringLiteral("remove %1 (no longer in the gallery)").arg(step.Shown)
                          : QStringLiteral("remove %1 (a piece of a publish cut off)")
                                .arg(step.Shown));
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

QStringList RemoteFolderParts(const QString& remoteFolder) {
    QStringList parts;
    if (remoteFolder.startsWith(QLatin1Char('/')))
        parts << QStringLiteral("/");
    parts << remoteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts;
}

PublishPlan PlanUpload(const QStringList& paths, const QString& remoteFolder) {
    PublishPlan plan;
    Planner planner(plan, RemoteFolderParts(remoteFolder));
    planner.BaseFolders();
    // An index page with thumbnails is of no use on the server without them,
    // nor a page on a host that needs the folder's .htaccess to show it right.
    std::vector<std::string> local;
    std::map<QString, std::vector<std::string>> pages;
    QStringList normal;
    for (const QString& path : paths) {
        local.push_back(Local(path));
        normal << Normal(path);
        if (IsGalleryPageName(local.back()) && QFileInfo(path).isFile())
            pages[Normal(QFileInfo(path).absolutePath())].push_back(local.back());
    }
    QStringList all;
    // Picture pages that show web copies are of no use there before them.
    for (const auto& [folder, folderPages] : pages) {
        const PagesWebCopies copies = ReadPagesWebCopies(folderPages);
        if (!copies.ShowsWebCopies)
            continue;
        planner.Pages[folder] = copies;
        const QString web = QDir(folder).filePath(QLatin1String(kWebCopyFolderName));
        if (QFileInfo(web).isDir() && !normal.contains(Normal(web)))
            all << web;
    }
    all << paths;
    for (const std::string& folder : ThumbnailFoldersToSend(local))
        all << QFile::decodeName(folder.c_str());
    QStringList named;
    for (const QString& path : paths)
        if (!QFileInfo(path).isDir())
            named << path;
    all << HtaccessFilesToSend(named);
    for (const QString& path : all)
        planner.Path(path);
    SetStages(plan.Steps);
    OrderSends(plan.Steps);
    // After the order is settled: Located holds indexes into the steps.
    for (int i = 0; i < plan.Steps.size(); ++i)
        if (plan.Steps[i].Type == PublishStep::Kind::Send &&
            IsLocated(planner.Pages, plan.Steps[i].Local))
            plan.Located << i;
    return plan;
}

LocalGallery ReadLocalGallery(const QString& folder) {
    LocalGallery gallery;
    gallery.Folder = QDir(QFileInfo(folder).absoluteFilePath()).absolutePath();
    FolderWalk walk;
    walk.Walk(gallery.Folder, {}, QFileInfo(gallery.Folder).fileName() + QLatin1Char('/'),
              gallery.Folder);
    gallery.LeftOut = walk.LeftOut;
    for (const FolderWalk::File& file : walk.Files)
        if (IsLocated(walk.Pages, file.Info.filePath()))
            gallery.Located.insert(Joined(file.Folder, file.Info.fileName()));
    for (const auto& folderAndShown : walk.Folders)
        gallery.Folders << folderAndShown.first.join(QLatin1Char('/'));
    for (const FolderWalk::File& file : walk.Files) {
        const auto stamp = StampOfLocalFile(file.Info.filePath());
        if (!stamp) {
            gallery.LeftOut.append({file.Shown, QStringLiteral("it cannot be read")});
            continue;
        }
        gallery.Files.append({file.Info.filePath(), Joined(file.Folder, file.Info.fileName()),
                              stamp->Size, stamp->Modified});
    }
    return gallery;
}

QStringList FilesToDigest(const LocalGallery& local, const ServerGallery& server) {
    QStringList paths;
    for (const LocalGalleryFile& file : local.Files) {
        const PublishedFile* entry = RecordEntry(server, file.Record);
        if (entry && entry->Size == file.Size && entry->Modified != file.Modified &&
            !entry->Sha256.isEmpty())
            paths << file.Path;
    }
    return paths;
}

QStringList FilesToStat(const LocalGallery& local, const ServerGallery& server) {
    QStringList paths;
    for (const LocalGalleryFile& file : local.Files) {
        const PublishedFile* entry = RecordEntry(server, file.Record);
        const RemoteItem* item = Find(server, file.Record);
        if (entry && RecordHolds(*entry, item, server))
            continue; // the record decides
        if (!item || item->IsFolder || item->Size != file.Size || item->ExactTime)
            continue;
        if (item->Modified.isValid() && item->Modified.toSecsSinceEpoch() >=
                                            file.Modified / 1000000000 + kListingTimeDoubtSeconds)
            continue; // newer whatever the server's time zone
        paths << file.Record;
    }
    return paths;
}

QString TemporaryName(const QString& recordPath, qint64 size, qint64 modified,
                      bool withoutLocation) {
    // A piece of the copy without location is never continued with the
    // file's own bytes, nor the other way round.
    const QByteArray key = recordPath.toUtf8() + '\0' + QByteArray::number(size) + '\0' +
                           QByteArray::number(modified) +
                           (withoutLocation ? QByteArray("\0without-location", 17) : QByteArray());
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    return QStringLiteral(".ardok-%1.part").arg(QString::fromLatin1(digest.left(8).toHex()));
}

PublishPlan PlanPublish(const LocalGallery& local, const QString& remoteFolder,
                        const ServerGallery& server, const QMap<QString, QByteArray>& digests,
                        const LocationChoice& location) {
    PublishPlan plan;
    plan.IsPublish = true;
    plan.LeftOut = local.LeftOut;
    const QStringList base = RemoteFolderParts(remoteFolder);
    Planner planner(plan, base);
    planner.BaseFolders();
    const QString name = QFileInfo(local.Folder).fileName();
    plan.GalleryFolder = base + QStringList{name};
    const QString shownRoot = name + QLatin1Char('/');
    planner.Folder(plan.GalleryFolder, shownRoot);
    for (const QString& folder : local.Folders)
        planner.Folder(plan.GalleryFolder + folder.split(QLatin1Char('/')),
                       shownRoot + folder + QLatin1Char('/'));

    QSet<QString> temporaries; // that the plan uses, by path below the gallery folder
    QSet<QString> localPaths;
    for (const LocalGalleryFile& file : local.Files) {
        if (location.LeaveOut.contains(file.Record)) {
            plan.KeptBack.append({shownRoot + file.Record, kHoldsLocation});
            continue;
        }
        localPaths.insert(file.Record);
        const RemoteItem* item = Find(server, file.Record);
        const bool withoutLocation = location.StripLocation && local.Located.contains(file.Record);
        const std::optional<bool> unchanged =
            RecordSaysUnchanged(file, server, digests, withoutLocation);
        // Whether the server's file is a copy without location only the
        // record can tell.
        const bool upToDate = unchanged ? *unchanged : !withoutLocation && ServerHasIt(item, file);
        if (upToDate) {
            PublishedFile kept;
            if (const PublishedFile* entry = RecordEntry(server, file.Record); entry && unchanged)
                kept = *entry;
            kept.Path = file.Record;
            kept.Size = file.Size;
            kept.Modified = file.Modified; // a digest to be worked out when unknown
            plan.Kept.Files.insert(kept.Path, kept);
            ++plan.UpToDate;
            continue;
        }
        QStringList parts = file.Record.split(QLatin1Char('/'));
        PublishStep step;
        step.Local = file.Path;
        step.Name = parts.takeLast();
        step.Folder = plan.GalleryFolder + parts;
        step.Shown = shownRoot + file.Record;
        step.Size = file.Size;
        step.RecordPath = file.Record;
        step.Modified = file.Modified;
        step.WithoutLocation = withoutLocation;
        plan.Steps.append(step);
    }
    SetStages(plan.Steps);
    // Under a hidden name first, renamed into place: a file that replaces one
    // (a visitor may be loading it), every page (a visitor may come to it any
    // time) and a big file (which a publish cut off then goes on with). A new
    // picture goes straight: no page that links it is there before it is whole.
    for (PublishStep& step : plan.Steps) {
        if (step.Type != PublishStep::Kind::Send)
            continue;
        const RemoteItem* item = Find(server, step.RecordPath);
        step.Replaces = item && !item->IsFolder;
        if (!step.Replaces && step.Size <= kResumableSize && step.Stage == PublishStage::Content)
            continue;
        step.Temporary =
            TemporaryName(step.RecordPath, step.Size, step.Modified, step.WithoutLocation);
        QStringList parts = step.RecordPath.split(QLatin1Char('/'));
        parts.removeLast();
        const QString temporary = Joined(parts, step.Temporary);
        temporaries.insert(temporary);
        if (const RemoteItem* piece = Find(server, temporary);
            piece && piece->Size > 0 && piece->Size <= step.Size)
            step.ResumeFrom = piece->Size;
    }

    // What an earlier publish sent that the gallery no longer has, while the
    // server still holds it; and the pieces of publishes cut off.
    if (server.Record) {
        for (const PublishedFile& entry : server.Record->Files) {
            if (localPaths.contains(entry.Path) || !Find(server, entry.Path) ||
                Find(server, entry.Path)->IsFolder)
                continue;
            QStringList parts = entry.Path.split(QLatin1Char('/'));
            PublishStep step;
            step.Type = PublishStep::Kind::Remove;
            step.Name = parts.takeLast();
            step.Folder = plan.GalleryFolder + parts;
            step.Shown = shownRoot + entry.Path;
            step.RecordPath = entry.Path;
            step.Orphan = true;
            plan.Steps.append(step);
            plan.Kept.Files.insert(entry.Path, entry); // until it is removed
        }
    }
    for (auto it = server.Files.constBegin(); it != server.Files.constEnd(); ++it) {
        QStringList parts = it.key().split(QLatin1Char('/'));
        if (it->IsFolder || !IsPublishTemporary(parts.last()) || temporaries.contains(it.key()))
            continue;
        PublishStep step;
        step.Type = PublishStep::Kind::Remove;
        step.Name = parts.takeLast();
        step.Folder = plan.GalleryFolder + parts;
        step.Shown = shownRoot + it.key();
        plan.Steps.append(step);
    }
    OrderSends(plan.Steps);
    for (int i = 0; i < plan.Steps.size(); ++i)
        if (plan.Steps[i].Type == PublishStep::Kind::Send && !plan.Steps[i].WithoutLocation &&
            local.Located.contains(plan.Steps[i].RecordPath))
            plan.Located << i;
    return plan;
}

} // namespace ardok
