#include "ImageSelectionPanel.h"

#include "EntryKindIconProvider.h"
#include "FileList.h"
#include "FolderEntries.h"
#include "LanguageTexts.h"
#include "PictureListing.h"
#include "UserDialogs.h"
#include "VolumeQuery.h"
#include "WindowMessageTexts.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QSet>
#include <QStorageInfo>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ardok {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The folder panel's width at the window's design size; it has two fifths of
// the width, never less than that, so a wider window widens both lists.
constexpr int kFolderPanelWidth = 247;

const QString kDirlistMissing =
    QStringLiteral("File 'dirlist.txt' doesn't exist in this directory!");

struct FilterEntry {
    const char* Label;
    const char* Mask;
};

constexpr FilterEntry kFilters[] = {
    {"JPG, GIF, JPEG, JPE", "*.jpg;*.gif;*.jpe"},
    {"JPG, JPEG, JPE", "*.jpg;*.jpe"},
    {"JPG", "*.jpg"},
    {"GIF", "*.gif"},
};
// The first entry while web copies are on: the formats they take as well.
constexpr FilterEntry kModernFirstFilter = {"JPG, GIF, JPEG, JPE, PNG, WEBP, HEIC, HEIF",
                                            "*.jpg;*.gif;*.jpe;*.png;*.webp;*.heic;*.heif"};

// The volume box asks for the mounted volumes again each time it opens, so a
// stick plugged in meanwhile shows up.
class VolumeComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> BeforePopup;

    void showPopup() override {
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};

// Brackets every mouse and key event, so that the panel tells the selection
// changes the user made from those made by its own code.
class FileListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> InputBegins;
    std::function<void()> InputEnds;
    std::function<void()> DoubleClicked;

protected:
    bool event(QEvent* e) override {
        // Ctrl+A selects every row here, as in any list; the window's shortcut of
        // the same keys (About) stays for everywhere else.
        if (e->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(e)->matches(QKeySequence::SelectAll)) {
            e->accept();
            return true;
        }
        return QListWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // A right click on a selected row opens the popup for the selection as it is.
        if (OnSelectedRow(e))
            return;
        Bracket([&] { QListWidget::mousePressEvent(e); });
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        Bracket([&] { QListWidget::mouseMoveEvent(e); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (OnSelectedRow(e))
            return;
        Bracket([&] { QListWidget::mouseReleaseEvent(e); });
    }
    void keyPressEvent(QKeyEvent* e) override {
        Bracket([&] { QListWidget::keyPressEvent(e); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Bracket([&] { QListWidget::mouseDoubleClickEvent(e); });
        if (DoubleClicked)
            DoubleClicked();
    }

private:
    bool OnSelectedRow(QMouseEvent* e) const {
        if (e->button() != Qt::RightButton)
            return false;
        const QModelIndex index = indexAt(e->position().toPoint());
        return index.isValid() && selectionModel()->isSelected(index);
    }
    template <typename F> void Bracket(F&& f) {
        if (InputBegins)
            InputBegins();
        f();
        if (InputEnds)
            InputEnds();
    }
};

// Hands every event of the watched objects to a function; filters nothing.
class EventTap : public QObject {
public:
    EventTap(QObject* parent, std::function<void(QEvent*)> onEvent)
        : QObject(parent), OnEvent(std::move(onEvent)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        OnEvent(event);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QEvent*)> OnEvent;
};

bool IsInside(const QString& folder, const QString& root) {
    if (root.endsWith(u'/'))
        return folder.startsWith(root);
    return folder == root || folder.startsWith(root + u'/');
}

QString CleanFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QIcon ArrowIcon(bool up) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 200));
    QPolygonF arrow;
    arrow << QPointF(12, 2) << QPointF(22, 12) << QPointF(16, 12) << QPointF(16, 22)
          << QPointF(8, 22) << QPointF(8, 12) << QPointF(2, 12);
    if (!up)
        for (QPointF& p : arrow)
            p.setY(24 - p.y());
    painter.drawPolygon(arrow);
    return QIcon(pixmap);
}

QIcon StarIcon() {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPolygonF star;
    for (int i = 0; i < 16; ++i) {
        const double radius = i % 2 == 0 ? 11.0 : 4.5;
        const double angle = kPi * i / 8.0 - kPi / 2.0;
        star << QPointF(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
    }
    painter.drawPolygon(star);
    return QIcon(pixmap);
}

QToolButton* SquareButton(QWidget* parent, const QString& name, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(30, 30);
    button->setAutoRaise(false);
    return button;
}

} // namespace

struct ImageSelectionPanel::Impl {
    explicit Impl(UserDialogs& d) : Dialogs(d) {}

    UserDialogs& Dialogs;
    FileList List;
    QString Folder;
    QString Mask = QString::fromLatin1(kFilters[0].Mask);
    const LanguageTexts* Texts = nullptr;
    QString DirlistMissingText = kDirlistMissing;
    QFileSystemModel* Folders = nullptr;
    QTreeView* Tree = nullptr; // the folder list that shows Folders
    std::unique_ptr<EntryKindIconProvider> FolderIcons;
    // Watches the current folder, so that one deleted while shown gives way to
    // its nearest parent that still exists.
    QFileSystemWatcher* FolderWatch = nullptr;
    void WatchFolder();
    // The folders the folder list's model has read.
    QStringList LoadedFolders() const;
    // Has the model read the folders again, which makes it watch them again
    // after a time without watching.
    void Reread(const QStringList& folders);
    // Whether a folder's subfolders on the disk are other than those shown.
    bool SubfoldersChanged(const QString& folder) const;
    // The current folder, which holds what Create wrote, is shown as it was
    // read before the run and the model does not watch it: the panel's own
    // watch looks out for a change of its subfolders (SubfolderCheck).
    bool CurrentFolderUnwatched = false;
    QTimer* SubfolderCheck = nullptr;
    std::shared_ptr<FolderEntries> Entries = SystemFolderEntries();
    VolumeQuery MountedVolumes;
    // The reading of the folder whose names the file list still waits for.
    PictureListing Listing;
    void AbandonListing(ImageSelectionPanel* panel);
    VolumeComboBox* Volumes = nullptr;
    QHash<QString, QString> LastFolderOfVolume;
    bool Showing = false; // FileListView is being filled from List
    int InputDepth = 0;
    bool ChangedByInput = false;

    // The volume box and the folder list show Folder.
    void ShowFolder(ImageSelectionPanel* panel);
    // Opens the folder list down to Folder, selects it and scrolls it into view.
    void RevealFolder(ImageSelectionPanel* panel);
    // The model fills and sorts folders lazily, so rows keep moving after
    // SetFolder; the reveal is repeated after each such change until the user
    // takes over the folder list.
    void ScheduleReveal();

    QTimer* RevealTimer = nullptr;
    bool RevealPending = false;
    // The folders RevealFolder opened, so a new folder closes the old branch.
    QStringList OpenedFolders;
};

void ImageSelectionPanel::Impl::ShowFolder(ImageSelectionPanel* panel) {
    panel->FolderPathEdit->setText(QDir::toNativeSeparators(Folder));
    // The volume box shows the volume that holds the folder.
    int volume = 0;
    qsizetype longest = -1;
    for (int i = 0; i < panel->VolumeBox->count(); ++i) {
        const QString root = panel->VolumeBox->itemData(i).toString();
        if (IsInside(Folder, root) && root.size() > longest) {
            volume = i;
            longest = root.size();
        }
    }
    if (panel->VolumeBox->count() > 0) {
        panel->VolumeBox->setCurrentIndex(volume);
        const QString root = panel->VolumeBox->itemData(volume).toString();
        LastFolderOfVolume.insert(root, Folder);
        Folders->setRootPath(root);
        const QModelIndex rootIndex = Folders->index(root);
        if (panel->FolderTree->rootIndex() != rootIndex)
            panel->FolderTree->setRootIndex(rootIndex);
    }
    for (const QString& opened : std::as_const(OpenedFolders))
        if (!IsInside(Folder, opened) && QFileInfo(opened).isDir())
            panel->FolderTree->collapse(Folders->index(opened));
    OpenedFolders.clear();
    RevealPending = true;
    RevealFolder(panel);
    ScheduleReveal();
}

void ImageSelectionPanel::Impl::AbandonListing(ImageSelectionPanel* panel) {
    if (!Listing.Pending())
        return;
    Listing.Abandon();
    panel->FileListView->unsetCursor();
}

void ImageSelectionPanel::Impl::WatchFolder() {
    const QStringList watched = FolderWatch->directories();
    if (!watched.isEmpty())
        FolderWatch->removePaths(watched);
    // The folders above it too: the system tells of a folder's own deletion only
    // once nothing holds it, and the process's current folder always does; its
    // parent hears at once that an entry went.
    QStringList chain;
    for (QString up = Folder; !up.isEmpty() && !QDir(up).isRoot(); up = QFileInfo(up).path())
        chain << up;
    chain << QDir::rootPath();
    FolderWatch->addPaths(chain);
}

QStringList ImageSelectionPanel::Impl::LoadedFolders() const {
    QStringList loaded;
    QList<QModelIndex> pending{Folders->index(Folders->rootPath())};
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (!index.isValid() || Folders->canFetchMore(index))
            continue;
        loaded << Folders->filePath(index);
        for (int row = 0; row < Folders->rowCount(index); ++row)
            pending << Folders->index(row, 0, index);
    }
    return loaded;
}

void ImageSelectionPanel::Impl::Reread(const QStringList& folders) {
    // Watching again only covers folders the model reads from now on. The model
    // reads a folder again when it is asked for its rows after having been the
    // root path, so each folder takes that role once, then is asked; the root
    // path itself is read again when it takes its role back.
    const QString root = Folders->rootPath();
    bool rootLeft = false;
    for (const QString& folder : folders) {
        if (folder != root) {
            Folders->setRootPath(folder);
            rootLeft = true;
        }
    }
    if (!rootLeft && folders.contains(root) && Folder != root) {
        // Only the root to read: the current folder lends a hand, and is read
        // again as well.
        Folders->setRootPath(Folder);
        CurrentFolderUnwatched = false;
    }
    Folders->setRootPath(root);
    // A folder the list shows closed is read when it is next opened.
    for (const QString& folder : folders) {
        const QModelIndex index = Folders->index(folder);
        if (Folders->canFetchMore(index) && (folder == root || Tree->isExpanded(index)))
            Folders->fetchMore(index);
    }
}

bool ImageSelectionPanel::Impl::SubfoldersChanged(const QString& folder) const {
    const QModelIndex index = Folders->index(folder);
    QSet<QString> shown;
    for (int row = 0; row < Folders->rowCount(index); ++row)
        shown.insert(Folders->fileName(Folders->index(row, 0, index)));
    // The kind of each entry comes with its name, so the thousands of files of
    // a gallery folder cost no look at each.
    QSet<QString> onDisk;
    std::error_code error;
    for (std::filesystem::directory_iterator it(QFile::encodeName(folder).toStdString(), error),
         end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (!name.empty() && name.front() != '.' && it->is_directory(kindError))
            onDisk.insert(QFile::decodeName(name.c_str()));
    }
    return error || onDisk != shown;
}

void ImageSelectionPanel::Impl::ScheduleReveal() {
    if (RevealPending)
        RevealTimer->start();
}

void ImageSelectionPanel::Impl::RevealFolder(ImageSelectionPanel* panel) {
    QTreeView* view = panel->FolderTree;
    const QModelIndex current = Folders->index(Folder);
    if (!current.isValid())
        return;
    QList<QModelIndex> branch;
    for (QModelIndex up = current; up.isValid() && up != view->rootIndex(); up = up.parent())
        branch.prepend(up);
    for (const QModelIndex& index : std::as_const(branch)) {
        view->expand(index);
        const QString path = Folders->filePath(index);
        if (!OpenedFolders.contains(path))
            OpenedFolders << path;
    }
    if (view->currentIndex() != current)
        view->setCurrentIndex(current);
    view->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

ImageSelectionPanel::ImageSelectionPanel(UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), d(new Impl(dialogs)) {
    // Left: volume box over the folder list.
    auto* left = new QFrame(this);
    left->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    left->setMinimumWidth(kFolderPanelWidth);
    d->Volumes = new VolumeComboBox(left);
    VolumeBox = d->Volumes;
    VolumeBox->setObjectName(QStringLiteral("VolumeBox"));
    VolumeBox->setFixedWidth(177);
    FolderTree = new QTreeView(left);
    d->Tree = FolderTree;
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    auto* driveRow = new QHBoxLayout;
    driveRow->setContentsMargins(0, 0, 0, 0);
    driveRow->addWidget(VolumeBox);
    driveRow->addStretch(1);
    // A folder typed or pasted here is gone to with Enter.
    FolderPathEdit = new QLineEdit(left);
    FolderPathEdit->setObjectName(QStringLiteral("FolderPathEdit"));
    FolderPathEdit->setClearButtonEnabled(true);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    leftLayout->setSpacing(2);
    leftLayout->addLayout(driveRow);
    leftLayout->addWidget(FolderPathEdit);
    leftLayout->addWidget(FolderTree, 1);
    connect(FolderPathEdit, &QLineEdit::returnPressed, this,
            [this] { GoToTypedFolder(FolderPathEdit->text()); });

    // Right: filter box over the file list and its three buttons.
    auto* right = new QFrame(this);
    right->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    FilterBox = new QComboBox(right);
    FilterBox->setObjectName(QStringLiteral("FilterBox"));
    FilterBox->setFixedWidth(177);
    for (const FilterEntry& entry : kFilters)
        FilterBox->addItem(QString::fromLatin1(entry.Label), QString::fromLatin1(entry.Mask));
    auto* files = new FileListWidget(right);
    FileListView = files;
    FileListView->setObjectName(QStringLiteral("FileListView"));
    FileListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileListView->setUniformItemSizes(true);
    FileListView->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* buttonColumn = new QWidget(right);
    buttonColumn->setFixedWidth(40);
    MoveUpButton = SquareButton(buttonColumn, QStringLiteral("MoveUpButton"), ArrowIcon(true));
    MoveDownButton = SquareButton(buttonColumn, QStringLiteral("MoveDownButton"), ArrowIcon(false));
    InvertSelectionButton =
        SquareButton(buttonColumn, QStringLiteral("InvertSelectionButton"), StarIcon());
    auto* buttons = new QVBoxLayout(buttonColumn);
    buttons->setContentsMargins(5, 16, 5, 0);
    buttons->setSpacing(10);
    buttons->addWidget(MoveUpButton);
    buttons->addWidget(MoveDownButton);
    buttons->addWidget(InvertSelectionButton);
    buttons->addStretch(1);
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(FilterBox);
    filterRow->addStretch(1);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(0);
    listRow->addWidget(FileListView, 1);
    listRow->addWidget(buttonColumn);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(2, 2, 2, 2);
    rightLayout->setSpacing(2);
    rightLayout->addLayout(filterRow);
    rightLayout->addLayout(listRow, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left, 2);
    layout->addWidget(right, 3);

    FileListMenu = new QMenu(this);
    OpenDirlistAction = FileListMenu->addAction(QStringLiteral("Open file 'dirlist.txt'"));
    RefreshAction = FileListMenu->addAction(QStringLiteral("Refresh list"));
    FileListMenu->setObjectName(QStringLiteral("FileListMenu"));
    OpenDirlistAction->setObjectName(QStringLiteral("OpenDirlistAction"));
    RefreshAction->setObjectName(QStringLiteral("RefreshAction"));

    // The folder list shows folders only, the drive's tree down to the current folder.
    d->Folders = new QFileSystemModel(this);
    d->Folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    d->Folders->setReadOnly(true);
    d->FolderIcons = std::make_unique<EntryKindIconProvider>();
    d->FolderWatch = new QFileSystemWatcher(this);
    d->SubfolderCheck = new QTimer(this);
    d->SubfolderCheck->setSingleShot(true);
    d->SubfolderCheck->setInterval(200); // a burst of changes is looked at once
    connect(d->SubfolderCheck, &QTimer::timeout, this, [this] {
        if (d->CurrentFolderUnwatched && d->SubfoldersChanged(d->Folder)) {
            d->CurrentFolderUnwatched = false;
            d->Reread({d->Folder});
        }
    });
    connect(d->FolderWatch, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& path) {
                LeaveFolderIfGone();
                if (d->CurrentFolderUnwatched && path == d->Folder)
                    d->SubfolderCheck->start();
            });
    d->Folders->setIconProvider(d->FolderIcons.get());
    FolderTree->setModel(d->Folders);
    for (int column = 1; column < d->Folders->columnCount(); ++column)
        FolderTree->hideColumn(column);
    FolderTree->setHeaderHidden(true);
    FolderTree->setSortingEnabled(true);
    FolderTree->sortByColumn(0, Qt::AscendingOrder);
    FolderTree->setExpandsOnDoubleClick(false);
    FolderTree->setSelectionMode(QAbstractItemView::SingleSelection);

    d->Volumes->BeforePopup = [this] { RefreshVolumes(); };
    RefreshVolumes();

    files->InputBegins = [this] { ++d->InputDepth; };
    files->InputEnds = [this] {
        if (--d->InputDepth == 0 && d->ChangedByInput) {
            d->ChangedByInput = false;
            emit SelectionChangedByUser();
        }
    };
    files->DoubleClicked = [this] { emit RowDoubleClicked(); };

    connect(FileListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (d->Showing)
                    return;
                for (const QItemSelectionRange& range : deselected)
                    for (int row = range.top(); row <= range.bottom(); ++row)
                        d->List.SetSelected(row, false);
                for (const QItemSelectionRange& range : selected)
                    for (int row = range.top(); row <= range.bottom(); ++row)
                        d->List.SetSelected(row, true);
                if (d->InputDepth > 0)
                    d->ChangedByInput = true;
            });
    connect(FileListView, &QListWidget::currentRowChanged, this, [this](int row) {
        if (d->Showing)
            return;
        d->List.SetFocused(row);
        if (d->InputDepth > 0)
            d->ChangedByInput = true;
    });
    connect(FileListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        FileListMenu->popup(FileListView->viewport()->mapToGlobal(pos));
    });
    connect(OpenDirlistAction, &QAction::triggered, this, &ImageSelectionPanel::OpenDirlist);
    connect(RefreshAction, &QAction::triggered, this, &ImageSelectionPanel::RefreshList);
    connect(MoveUpButton, &QToolButton::clicked, this, &ImageSelectionPanel::MoveUp);
    connect(MoveDownButton, &QToolButton::clicked, this, &ImageSelectionPanel::MoveDown);
    connect(InvertSelectionButton, &QToolButton::clicked, this,
            &ImageSelectionPanel::InvertSelection);
    connect(FilterBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        d->Mask = FilterBox->itemData(index).toString();
        ReadFolder();
    });

    auto enterByUser = [this](const QString& folder) {
        if (SetFolder(folder))
            return;
        d->Dialogs.GeneralErrorBox(
            this, GeneralErrorText(QStringLiteral("Cannot open the folder %1")
                                       .arg(QDir::toNativeSeparators(CleanFolder(folder)))));
        d->ShowFolder(this); // the volume box and the folder list go back
    };
    connect(FolderTree, &QTreeView::activated, this, [this, enterByUser](const QModelIndex& index) {
        if (index.isValid())
            enterByUser(d->Folders->filePath(index));
    });
    connect(VolumeBox, &QComboBox::activated, this, [this, enterByUser](int index) {
        const QString root = VolumeBox->itemData(index).toString();
        // Like a drive's own current folder: back where the user last was on it.
        const QString last = d->LastFolderOfVolume.value(root);
        if (!last.isEmpty() && last != d->Folder && SetFolder(last))
            return;
        enterByUser(root);
    });
    // Folders load and get sorted after SetFolder returns, which moves the rows
    // (and the current folder out of view) again; so does the first layout of a
    // list that was still hidden. Until the user works in the list, each of
    // these reveals the folder again, once the model has settled.
    d->RevealTimer = new QTimer(this);
    d->RevealTimer->setSingleShot(true);
    d->RevealTimer->setInterval(0);
    // A reveal queued just before the user scrolled or clicked stays undone.
    connect(d->RevealTimer, &QTimer::timeout, this, [this] {
        if (d->RevealPending)
            d->RevealFolder(this);
    });
    auto onBranch = [this](const QModelIndex& parent) {
        if (IsInside(d->Folder, d->Folders->filePath(parent)))
            d->ScheduleReveal();
    };
    connect(d->Folders, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (IsInside(d->Folder, path))
            d->ScheduleReveal();
    });
    connect(d->Folders, &QAbstractItemModel::layoutChanged, this, [this] { d->ScheduleReveal(); });
    connect(d->Folders, &QAbstractItemModel::rowsInserted, this, onBranch);
    connect(d->Folders, &QAbstractItemModel::rowsRemoved, this, onBranch);
    auto* viewTap = new EventTap(this, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
            d->ScheduleReveal();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            d->RevealPending = false; // the user's own moves in the list stay
            break;
        default:
            break;
        }
    });
    FolderTree->installEventFilter(viewTap);
    FolderTree->viewport()->installEventFilter(viewTap);
    connect(FolderTree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { d->RevealPending = false; });

    if (!SetFolder(QDir::currentPath())) {
        d->Folder = CleanFolder(QDir::currentPath());
        ReadFolder();
    }
}

ImageSelectionPanel::~ImageSelectionPanel() {
    d->AbandonListing(this);
    // The model's worker thread uses the icon provider until the model is gone.
    delete d->Folders;
    delete d;
}

void ImageSelectionPanel::SetFolderEntries(std::shared_ptr<FolderEntries> entries) {
    d->Entries = std::move(entries);
}

void ImageSelectionPanel::RefreshVolumes() {
    // A network volume that stopped answering would hold its query for good:
    // meanwhile the box keeps the volumes it had.
    d->MountedVolumes.Refresh(*VolumeBox, d->Entries);
}

bool ImageSelectionPanel::ListingPending() const {
    return d->Listing.Pending();
}

void ImageSelectionPanel::SetFolderTreeWatching(bool watching) {
    if (watching == !d->Folders->testOption(QFileSystemModel::DontWatchForChanges))
        return;
    d->Folders->setOption(QFileSystemModel::DontWatchForChanges, !watching);
    d->FolderWatch->blockSignals(!watching);
    if (watching) {
        // The current folder now holds thousands of new pages, which the model
        // would read as well although only subfolders show: it is read again
        // only when its subfolders changed (a new thumbs/, say).
        QStringList loaded = d->LoadedFolders();
        if (loaded.contains(d->Folder) && !d->SubfoldersChanged(d->Folder)) {
            loaded.removeAll(d->Folder);
            d->CurrentFolderUnwatched = true;
        }
        d->Reread(loaded);
        LeaveFolderIfGone();
    }
}

void ImageSelectionPanel::GoToTypedFolder(const QString& typed) {
    QString path = typed.trimmed();
    if (path.isEmpty())
        return;
    if (path == u'~' || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    path = QDir::cleanPath(QDir(d->Folder).absoluteFilePath(QDir::fromNativeSeparators(path)));
    if (!QFileInfo::exists(path)) {
        const std::string prefix =
            d->Texts ? (*d->Texts)[text::kFolderDoesNotExist] : "The folder does not exist: ";
        d->Dialogs.ErrorBox(this, QString::fromStdString(prefix) + QDir::toNativeSeparators(path));
        FolderPathEdit->selectAll();
        return;
    }
    if (!SetFolder(path)) {
        d->Dialogs.GeneralErrorBox(
            this,
            GeneralErrorText(
                QStringLiteral("Cannot open the folder %1").arg(QDir::toNativeSeparators(path))));
        FolderPathEdit->selectAll();
    }
}

void ImageSelectionPanel::LeaveFolderIfGone() {
    if (d->Folder.isEmpty() || QFileInfo(d->Folder).isDir())
        return;
    for (QString up = d->Folder; !QDir(up).isRoot();) {
        up = QFileInfo(up).path();
        if (SetFolder(up))
            return;
    }
}

bool ImageSelectionPanel::SetFolder(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QString path = CleanFolder(folder);
    const QFileInfo info(path);
    if (!info.isDir() || !info.isExecutable() || !info.isReadable())
        return false;
    if (!QDir::setCurrent(path))
        return false;
    if (d->CurrentFolderUnwatched) {
        // The folder left behind is read afresh when it is next opened in the list.
        d->CurrentFolderUnwatched = false;
        const QString root = d->Folders->rootPath();
        d->Folders->setRootPath(d->Folder);
        d->Folders->setRootPath(root);
    }
    d->Folder = path;
    d->WatchFolder();

    d->ShowFolder(this);
    ReadFolder();
    emit FolderChanged(path);
    return true;
}

QString ImageSelectionPanel::Folder() const {
    return d->Folder;
}

FileList& ImageSelectionPanel::Rows() {
    return d->List;
}
const FileList& ImageSelectionPanel::Rows() const {
    return d->List;
}
int ImageSelectionPanel::SelectedCount() const {
    return d->List.SelectedCount();
}

QString ImageSelectionPanel::FocusedSelectedPath() const {
    const int focused = d->List.Focused();
    if (focused < 0 || !d->List.Rows()[focused].Selected)
        return QString();
    const QString& folder = d->Folder;
    return folder.endsWith(u'/') ? folder + d->List.Rows()[focused].Text
                                 : folder + u'/' + d->List.Rows()[focused].Text;
}

void ImageSelectionPanel::ApplyLanguageTexts(const LanguageTexts& texts) {
    OpenDirlistAction->setText(QString::fromStdString(texts[201]));
    RefreshAction->setText(QString::fromStdString(texts[202]));
    d->DirlistMissingText = QString::fromStdString(texts[403]);
}

void ImageSelectionPanel::SetLanguageTexts(const LanguageTexts* texts) {
    d->Texts = texts;
}

void ImageSelectionPanel::MoveUp() {
    if (d->List.MoveUp())
        ShowRows();
}

void ImageSelectionPanel::MoveDown() {
    if (d->List.MoveDown())
        ShowRows();
}

void ImageSelectionPanel::InvertSelection() {
    d->List.InvertSelection();
    ShowRows();
}

void ImageSelectionPanel::OpenDirlist() {
    d->AbandonListing(this);
    d->List.Clear();
    ShowRows();
    QStringList lines;
    if (!ReadDirlist(d->Folder, lines)) {
        d->Dialogs.ErrorBox(this, d->Texts ? QString::fromStdString((*d->Texts)[403])
                                           : d->DirlistMissingText);
        ReadFolder();
        return;
    }
    d->List.AddAllSorted(lines);
    ShowRows();
}

void ImageSelectionPanel::RefreshList() {
    ReadFolder();
}

void ImageSelectionPanel::SetModernFormats(bool modern) {
    const FilterEntry& first = modern ? kModernFirstFilter : kFilters[0];
    const QString mask = QString::fromLatin1(first.Mask);
    if (FilterBox->itemData(0).toString() == mask)
        return;
    FilterBox->setItemText(0, QString::fromLatin1(first.Label));
    FilterBox->setItemData(0, mask);
    if (FilterBox->currentIndex() == 0) {
        d->Mask = mask;
        ReadFolder();
    }
}

void ImageSelectionPanel::ReadFolder() {
    QDir::setCurrent(d->Folder);
    d->AbandonListing(this);
    d->List.Clear();

    const std::optional<QStringList> names =
        d->Listing.Read(d->Entries, d->Folder, d->Mask, this, [this](const QStringList& late) {
            FileListView->unsetCursor();
            d->List.AddAllSorted(late);
            ShowRows();
            emit FolderListed();
        });
    if (names)
        d->List.AddAllSorted(*names);
    else
        FileListView->setCursor(Qt::BusyCursor);
    ShowRows();
}

void ImageSelectionPanel::ShowRows() {
    d->Showing = true;
    const std::vector<FileRow>& rows = d->List.Rows();
    const int count = static_cast<int>(rows.size());
    FileListView->setUpdatesEnabled(false);
    if (FileListView->count() != count) {
        FileListView->clear();
        QStringList texts;
        texts.reserve(count);
        for (const FileRow& row : rows)
            texts << row.Text;
        FileListView->addItems(texts);
    } else {
        for (int i = 0; i < count; ++i)
            if (FileListView->item(i)->text() != rows[i].Text)
                FileListView->item(i)->setText(rows[i].Text);
    }
    QAbstractItemModel* model = FileListView->model();
    QItemSelection selection;
    for (int i = 0; i < count;) {
        if (!rows[i].Selected) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < count && rows[last + 1].Selected)
            ++last;
        selection.select(model->index(i, 0), model->index(last, 0));
        i = last + 1;
    }
    QItemSelectionModel* marks = FileListView->selectionModel();
    marks->select(selection, QItemSelectionModel::ClearAndSelect);
    const int focused = d->List.Focused();
    marks->setCurrentIndex(focused >= 0 ? model->index(focused, 0) : QModelIndex(),
                           QItemSelectionModel::NoUpdate);
    if (focused >= 0)
        FileListView->scrollToItem(FileListView->item(focused));
    FileListView->setUpdatesEnabled(true);
    d->Showing = false;
}

} // namespace ardok
