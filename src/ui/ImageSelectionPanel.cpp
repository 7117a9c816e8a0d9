#include "ImageSelectionPanel.h"

#include "EntryKindIconProvider.h"
#include "FileList.h"
#include "FileListWidget.h"
#include "FolderEntries.h"
#include "FolderPaths.h"
#include "FolderTreeRefresh.h"
#include "FolderTreeReveal.h"
#include "LanguageTexts.h"
#include "PaintedIcons.h"
#include "PictureFilters.h"
#include "PictureListing.h"
#include "TextNumbers.h"
#include "UserDialogs.h"
#include "VolumeQuery.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ardok {

namespace {

// The folder panel's width at the window's design size; it has two fifths of
// the width, never less than that, so a wider window widens both lists.
constexpr int kFolderPanelWidth = 247;

// The messages until the window hands the panel its language's texts.
const QString kDirlistMissing =
    QStringLiteral("File 'dirlist.txt' doesn't exist in this directory!");
const QString kFolderDoesNotExist = QStringLiteral("The folder does not exist: ");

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
    QString Mask = QString::fromLatin1(PictureFilters().front().Mask);
    QString DirlistMissingText = kDirlistMissing;
    QString FolderDoesNotExistText = kFolderDoesNotExist;
    QFileSystemModel* Folders = nullptr;
    QTreeView* Tree = nullptr; // the folder list that shows Folders
    std::unique_ptr<EntryKindIconProvider> FolderIcons;
    // Watches the current folder, so that one deleted while shown gives way to
    // its nearest parent that still exists.
    QFileSystemWatcher* FolderWatch = nullptr;
    void WatchFolder();
    // Has the model read the folders again, which makes it watch them again
    // after a time without watching.
    void Reread(const QStringList& folders);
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
    FileListWidget* Files = nullptr;
    LastFolderOfVolume LastFolders;
    bool Showing = false; // FileListView is being filled from List
    int InputDepth = 0;
    bool ChangedByInput = false;

    // Keeps Folder in view in the folder list.
    FolderTreeReveal* Reveal = nullptr;

    // The volume box and the folder list show Folder.
    void ShowFolder(ImageSelectionPanel* panel);
};

void ImageSelectionPanel::Impl::ShowFolder(ImageSelectionPanel* panel) {
    panel->FolderPathEdit->setText(QDir::toNativeSeparators(Folder));
    // The volume box shows the volume that holds the folder.
    QStringList roots;
    for (int i = 0; i < panel->VolumeBox->count(); ++i)
        roots << panel->VolumeBox->itemData(i).toString();
    const int volume = VolumeOfFolder(Folder, roots);
    if (volume >= 0) {
        panel->VolumeBox->setCurrentIndex(volume);
        const QString& root = roots[volume];
        LastFolders.Remember(root, Folder);
        Folders->setRootPath(root);
        const QModelIndex rootIndex = Folders->index(root);
        if (panel->FolderTree->rootIndex() != rootIndex)
            panel->FolderTree->setRootIndex(rootIndex);
    }
    Reveal->Show(Folder);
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
    FolderWatch->addPaths(FolderAndAbove(Folder));
}

void ImageSelectionPanel::Impl::Reread(const QStringList& folders) {
    if (RereadFolders(*Folders, *Tree, folders, Folder))
        CurrentFolderUnwatched = false;
}

ImageSelectionPanel::ImageSelectionPanel(UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(dialogs)) {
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
    for (const PictureFilter& entry : PictureFilters())
        FilterBox->addItem(QString::fromLatin1(entry.Label), QString::fromLatin1(entry.Mask));
    auto* files = new FileListWidget(right);
    FileListView = d->Files = files;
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
        if (d->CurrentFolderUnwatched && SubfoldersChanged(*d->Folders, d->Folder)) {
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
        const QString last = d->LastFolders.Back(root, d->Folder);
        if (!last.isEmpty() && SetFolder(last))
            return;
        enterByUser(root);
    });
    d->Reveal = new FolderTreeReveal(FolderTree, d->Folders);

    if (!SetFolder(QDir::currentPath())) {
        d->Folder = CleanFolder(QDir::currentPath());
        ReadFolder();
    }
}

ImageSelectionPanel::~ImageSelectionPanel() {
    d->AbandonListing(this);
    // The model's worker thread uses the icon provider until the model is gone.
    delete d->Folders;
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

bool ImageSelectionPanel::ListingsAtRest() const {
    return d->Listing.AtRest();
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
        QStringList loaded = LoadedFolders(*d->Folders);
        if (loaded.contains(d->Folder) && !SubfoldersChanged(*d->Folders, d->Folder)) {
            loaded.removeAll(d->Folder);
            d->CurrentFolderUnwatched = true;
        }
        d->Reread(loaded);
        LeaveFolderIfGone();
    }
}

void ImageSelectionPanel::GoToTypedFolder(const QString& typed) {
    const QString path = TypedFolder(typed, d->Folder, QDir::homePath());
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        d->Dialogs.ErrorBox(this, d->FolderDoesNotExistText + QDir::toNativeSeparators(path));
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
    OpenDirlistAction->setText(QString::fromStdString(texts[text::kOpenDirlist]));
    RefreshAction->setText(QString::fromStdString(texts[text::kRefreshList]));
    d->DirlistMissingText = QString::fromStdString(texts[text::kDirlistMissing]);
    d->FolderDoesNotExistText = QString::fromStdString(texts[text::kFolderDoesNotExist]);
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
        d->Dialogs.ErrorBox(this, d->DirlistMissingText);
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
    const PictureFilter first = PictureFilters(modern).front();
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
    d->Files->ShowRows(d->List);
    d->Showing = false;
}

} // namespace ardok
