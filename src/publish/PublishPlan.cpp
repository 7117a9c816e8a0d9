#include "PublishPlan.h"

#include "HtaccessCharset.h"
#include "LocalSelection.h"
#include "ThumbnailUploads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ardok {

namespace {

// The hidden pieces a gallery run writes before it renames them
// (".ardok-PID-N-X.tmp"), and any a killed run of another version left.
bool IsRunTemporary(const QString& name) {
    return name.startsWith(QLatin1String(".ardok-")) && name.endsWith(QLatin1String(".tmp"));
}

bool IsHtaccess(const QString& path) {
    return QFileInfo(path).fileName() == QLatin1String(kHtaccessFileName);
}

class Planner {
public:
    explicit Planner(PublishPlan& plan) : plan_(plan) {}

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
        plan_.Steps.append(
            {PublishStep::Kind::Send, file.filePath(), file.fileName(), shown, file.size()});
    }

    // The folder's files, then its subfolders, each in a remote folder of its name.
    void Folder(const QString& folder, const QString& shown, const QString& root) {
        FolderToSend contents = ReadFolderToSend(folder, root);
        // The folder's server settings before its pages, so that no page is
        // served without them.
        std::stable_partition(contents.Files.begin(), contents.Files.end(),
                              [](const QFileInfo& file) { return IsHtaccess(file.fileName()); });
        for (const SkippedEntry& skipped : contents.Skipped) {
            const QString name = QFileInfo(skipped.Path).fileName();
            if (!IsRunTemporary(name))
                plan_.LeftOut.append({shown + name, skipped.Reason});
        }
        for (const QFileInfo& file : contents.Files) {
            if (!IsRunTemporary(file.fileName())) // left out without a word
                Send(file, shown + file.fileName());
        }
        for (const QFileInfo& sub : contents.Folders) {
            const QString subShown = shown + sub.fileName() + QLatin1Char('/');
            Enter(sub.fileName(), subShown);
            Folder(sub.filePath(), subShown, root);
            Leave(subShown);
        }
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
    for (const QString& path : paths)
        local.push_back(QFile::encodeName(path).toStdString());
    // The .htaccess beside the pages goes along although it is hidden, and
    // first, whether named or not.
    QStringList all = HtaccessFilesToSend(paths);
    for (const QString& path : paths)
        if (IsHtaccess(path))
            all << path;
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
