#include "ImageSelectionPanel.h"

#include "FakeUserDialogs.h"
#include "FileList.h"
#include "FolderEntries.h"
#include "GatedFolderEntries.h"
#include "LanguageTexts.h"
#include "QtPrinters.h"
#include "TextNumbers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ardok {
namespace {

class ImageSelectionPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"b.jpg", "A.gif", "c.JPG", "d.png"})
            Touch(name);
        panel_ = std::make_unique<ImageSelectionPanel>(dialogs_);
        panel_->resize(600, 300);
        panel_->show();
        ASSERT_TRUE(panel_->SetFolder(dir_.path()));
    }

    void TearDown() override {
        panel_.reset();
        QDir::setCurrent(startFolder_);
    }

    void Touch(const QString& name, const QByteArray& bytes = {}) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStringList Texts() const {
        QStringList texts;
        for (const FileRow& row : panel_->Rows().Rows())
            texts << row.Text;
        return texts;
    }

    QList<int> Selected() const {
        QList<int> rows;
        const auto& all = panel_->Rows().Rows();
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            if (all[i].Selected)
                rows << i;
        return rows;
    }

    // The list widget shows exactly the rows, marks and focused row of Rows().
    void ExpectWidgetInStep() const {
        QListWidget* list = panel_->FileListView;
        const auto& rows = panel_->Rows().Rows();
        ASSERT_EQ(list->count(), static_cast<int>(rows.size()));
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_EQ(list->item(i)->text(), rows[i].Text) << i;
            EXPECT_EQ(list->item(i)->isSelected(), rows[i].Selected) << i;
        }
        EXPECT_EQ(list->currentRow(), panel_->Rows().Focused());
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QListWidget* list = panel_->FileListView;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }

    QString startFolder_ = QDir::currentPath();
    QTemporaryDir dir_;
    test::FakeUserDialogs dialogs_;
    std::unique_ptr<ImageSelectionPanel> panel_;
};

TEST_F(ImageSelectionPanelTest, SetFolderListsItsPicturesAndMakesItCurrent) {
    EXPECT_EQ(Texts(), QStringList({"A.gif", "b.jpg", "c.JPG"}));
    EXPECT_TRUE(Selected().isEmpty());
    ExpectWidgetInStep();
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir_.path()).canonicalPath());
    EXPECT_EQ(panel_->Folder(), QDir::cleanPath(dir_.path()));
    EXPECT_EQ(panel_->VolumeBox->itemData(0).toString(), QDir::rootPath());
}

TEST_F(ImageSelectionPanelTest, FolderThatCannotBeEnteredChangesNothing) {
    QSignalSpy changed(panel_.get(), &ImageSelectionPanel::FolderChanged);
    EXPECT_FALSE(panel_->SetFolder(dir_.filePath("missing")));
    Touch("plain.jpg");
    EXPECT_FALSE(panel_->SetFolder(dir_.filePath("plain.jpg")));
    EXPECT_EQ(panel_->Folder(), QDir::cleanPath(dir_.path()));
    EXPECT_EQ(Texts(), QStringList({"A.gif", "b.jpg", "c.JPG"}));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir_.path()).canonicalPath());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ImageSelectionPanelTest, FolderListEntersAFolderAndReportsOneItCannotEnter) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("sub/gone"));
    QFile(dir_.filePath("sub/x.jpg")).open(QIODevice::WriteOnly);
    auto* model = qobject_cast<QFileSystemModel*>(panel_->FolderTree->model());
    ASSERT_NE(model, nullptr);

    emit panel_->FolderTree->activated(model->index(dir_.filePath("sub")));
    EXPECT_EQ(panel_->Folder(), QDir::cleanPath(dir_.filePath("sub")));
    EXPECT_EQ(Texts(), QStringList({"x.jpg"}));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir_.filePath("sub")).canonicalPath());

    const QModelIndex gone = model->index(dir_.filePath("sub/gone"));
    ASSERT_TRUE(QDir(dir_.filePath("sub")).rmdir("gone"));
    panel_->Rows().SetSelected(0, true);
    panel_->ShowRows();
    emit panel_->FolderTree->activated(gone);
    ASSERT_EQ(dialogs_.Shown.size(), 1);
    EXPECT_TRUE(dialogs_.Shown[0].startsWith("general: ")) << dialogs_.Shown[0].toStdString();
    EXPECT_TRUE(dialogs_.Shown[0].endsWith(".")) << dialogs_.Shown[0].toStdString();
    EXPECT_EQ(panel_->Folder(), QDir::cleanPath(dir_.filePath("sub")));
    EXPECT_EQ(Selected(), QList<int>({0})); // the list was not re-read
}

TEST_F(ImageSelectionPanelTest, TypedFolderIsGoneToWithEnterAndAMissingOneIsSaidSo) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("trip/day 1"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("home/photos"));
    Touch("trip/day 1/x.jpg");
    Touch("home/photos/h.gif");
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir_.filePath("home")));
    LanguageTexts german;
    LoadLanguageTexts(german, German);
    panel_->ApplyLanguageTexts(german);
    const QString start = QDir::cleanPath(dir_.path());
    const struct {
        QString Typed;
        QString Folder; // relative to the test folder; "" for the start folder
        QStringList Rows;
        QString Box;
    } cases[] = {
        {dir_.filePath("trip/day 1"), "trip/day 1", {"x.jpg"}, ""},
        {"  " + dir_.filePath("trip") + "/  ", "trip", {}, ""},
        // Relative to the folder shown.
        {"day 1", "trip/day 1", {"x.jpg"}, ""},
        {"..", "trip", {}, ""},
#ifdef _WIN32
        // (Windows' home is the profile the system names, which no test moves.)
        {dir_.filePath("home/photos"), "home/photos", {"h.gif"}, ""},
#else
        {"~/photos", "home/photos", {"h.gif"}, ""},
#endif
        {dir_.filePath("nowhere"),
         "home/photos",
         {"h.gif"},
         "error: " + QString::fromStdString(german[text::kFolderDoesNotExist]) +
             QDir::toNativeSeparators(dir_.filePath("nowhere"))},
        {dir_.filePath("home/photos/h.gif"),
         "home/photos",
         {"h.gif"},
         "general: Cannot open the folder " +
             QDir::toNativeSeparators(dir_.filePath("home/photos/h.gif")) + "."},
    };
    for (const auto& c : cases) {
        dialogs_.Shown.clear();
        panel_->FolderPathEdit->clear();
        QTest::keyClicks(panel_->FolderPathEdit, c.Typed);
        QTest::keyClick(panel_->FolderPathEdit, Qt::Key_Return);
        EXPECT_EQ(panel_->Folder(), QDir::cleanPath(dir_.filePath(c.Folder)))
            << c.Typed.toStdString();
        EXPECT_EQ(Texts(), c.Rows) << c.Typed.toStdString();
        EXPECT_EQ(dialogs_.Shown, c.Box.isEmpty() ? QStringList() : QStringList{c.Box})
            << c.Typed.toStdString();
        // After a folder was entered, the field shows it as the system writes
        // folders; a refused one stays to mend.
        EXPECT_EQ(panel_->FolderPathEdit->text(),
                  c.Box.isEmpty()
                      ? QDir::toNativeSeparators(QDir::cleanPath(dir_.filePath(c.Folder)))
                      : c.Typed);
    }
    // Choosing a folder in the folder list shows it in the field too.
    panel_->SetFolder(start);
    EXPECT_EQ(panel_->FolderPathEdit->text(), QDir::toNativeSeparators(start));
    qputenv("HOME", home);
}

#ifndef _WIN32
// (Windows deletes no folder that a program works in: the shown one cannot go.)
TEST_F(ImageSelectionPanelTest, FolderDeletedWhileShownGivesWayToItsNearestParent) {
    const struct {
        const char* Shown;
        const char* Deleted;
        const char* Then;
    } cases[] = {
        {"trip/day1", "trip/day1", "trip"},
        {"trip/day1/morning", "trip/day1", "trip"},
        {"trip/day1", "trip", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir(dir_.path()).mkpath(c.Shown));
        Touch("trip/t.jpg");
        ASSERT_TRUE(panel_->SetFolder(dir_.filePath(c.Shown)));
        ASSERT_TRUE(QDir(dir_.filePath(c.Deleted)).removeRecursively());
        const QString expected = QDir::cleanPath(dir_.filePath(c.Then));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->Folder() == expected; }, 10000))
            << c.Deleted << ": " << panel_->Folder().toStdString();
        EXPECT_EQ(Texts(), QString(c.Then) == "trip" ? QStringList({"t.jpg"})
                                                     : QStringList({"A.gif", "b.jpg", "c.JPG"}))
            << c.Deleted;
        EXPECT_EQ(QDir::current().canonicalPath(), QDir(expected).canonicalPath());
        QDir(dir_.filePath("trip")).removeRecursively();
    }
    EXPECT_TRUE(dialogs_.Shown.isEmpty());
}
#endif

// Create turns the folder list's watching off while it writes; once it is back
// on, folders made meanwhile and afterwards show, in the folder and above it.
TEST_F(ImageSelectionPanelTest, FolderListFollowsTheDiskAgainOnceWatchingIsBack) {
    auto* model = qobject_cast<QFileSystemModel*>(panel_->FolderTree->model());
    ASSERT_TRUE(QDir(dir_.path()).mkpath("trip/day1"));
    ASSERT_TRUE(panel_->SetFolder(dir_.filePath("trip")));
    // The names shown under folder, read from the rows alone (asking the model
    // for a path would add it).
    auto shown = [model](const QString& folder) {
        QStringList names;
        const QModelIndex parent = model->index(folder);
        for (int row = 0; row < model->rowCount(parent); ++row)
            names << model->index(row, 0, parent).data().toString();
        names.sort();
        return names;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(dir_.filePath("trip")) == QStringList{"day1"}; },
                                10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(dir_.path()) == QStringList{"trip"}; }, 10000));

    panel_->SetFolderTreeWatching(false);
    ASSERT_TRUE(QDir(dir_.path()).mkpath("trip/thumbs"));
    panel_->SetFolderTreeWatching(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shown(dir_.filePath("trip")) == QStringList({"day1", "thumbs"});
        },
        10000))
        << shown(dir_.filePath("trip")).join(' ').toStdString();

    ASSERT_TRUE(QDir(dir_.path()).mkpath("trip/day2"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("home"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shown(dir_.filePath("trip")) == QStringList({"day1", "day2", "thumbs"});
        },
        10000))
        << shown(dir_.filePath("trip")).join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shown(dir_.path()) == QStringList({"home", "trip"});
        },
        10000))
        << shown(dir_.path()).join(' ').toStdString();
    EXPECT_EQ(panel_->Folder(), QDir::cleanPath(dir_.filePath("trip")));

    // A run that made no folder leaves the current folder as it was read (it
    // may hold thousands of new pages); a folder made in it later still shows.
    panel_->SetFolderTreeWatching(false);
    Touch("trip/page.html");
    panel_->SetFolderTreeWatching(true);
    ASSERT_TRUE(QDir(dir_.path()).mkpath("trip/day3"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shown(dir_.filePath("trip")) == QStringList({"day1", "day2", "day3", "thumbs"});
        },
        10000))
        << shown(dir_.filePath("trip")).join(' ').toStdString();
}

TEST_F(ImageSelectionPanelTest, DriveBoxMovesTheFolderListToTheVolume) {
    ASSERT_EQ(panel_->VolumeBox->itemData(0).toString(), QDir::rootPath());
    panel_->VolumeBox->setCurrentIndex(0);
    emit panel_->VolumeBox->activated(0);
    EXPECT_EQ(panel_->Folder(), QDir::rootPath());
    EXPECT_EQ(QDir::currentPath(), QDir::rootPath());
}

// The folder list fills and sorts its folders lazily, after SetFolder returns.
class ImageSelectionPanelFolderListTest : public ImageSelectionPanelTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Many siblings ahead of "z": sorting moves it far down, out of a
        // view that was scrolled before the sort.
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(
                QDir(dir_.path()).mkpath(QStringLiteral("a%1/in").arg(i, 2, 10, QChar(u'0'))));
        ASSERT_TRUE(QDir(dir_.path()).mkpath("z/y/x"));
        ImageSelectionPanelTest::SetUp();
    }

    static QFileSystemModel* Model(const ImageSelectionPanel& panel) {
        return qobject_cast<QFileSystemModel*>(panel.FolderTree->model());
    }

    // Every folder of the temporary tree on the way is loaded and sorted.
    bool Loaded(const ImageSelectionPanel& panel, const QString& folder) const {
        QFileSystemModel* model = Model(panel);
        if (model->rowCount(model->index(dir_.path())) != 61 ||
            model->index(dir_.filePath("z")).row() != 60)
            return false;
        for (QString path = folder; path.startsWith(dir_.path()); path = QFileInfo(path).path()) {
            const int subfolders =
                QDir(path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot).size();
            if (model->rowCount(model->index(path)) != subfolders)
                return false;
        }
        return true;
    }

    // Empty when the folder list shows folder: its branch open from the top,
    // the folder current and inside the visible part of the list.
    static QString WhatIsNotShown(const ImageSelectionPanel& panel, const QString& folder) {
        QTreeView* view = panel.FolderTree;
        const QModelIndex index = Model(panel)->index(folder);
        if (!index.isValid())
            return "no index";
        for (QModelIndex up = index.parent(); up.isValid() && up != view->rootIndex();
             up = up.parent())
            if (!view->isExpanded(up))
                return "closed: " + Model(panel)->filePath(up);
        if (view->currentIndex() != index)
            return "current: " + Model(panel)->filePath(view->currentIndex());
        if (!view->selectionModel()->isSelected(index))
            return "not selected";
        if (!view->visualRect(index).intersects(view->viewport()->rect()))
            return "out of view";
        return QString();
    }

    // Waits until the model has settled, then lets what it queued run as well.
    void ExpectShown(const ImageSelectionPanel& panel, const QString& folder) const {
        const QString path = QDir::cleanPath(folder);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Loaded(panel, path); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return WhatIsNotShown(panel, path).isEmpty(); }, 10000))
            << WhatIsNotShown(panel, path).toStdString();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(WhatIsNotShown(panel, path).toStdString(), "");
    }
};

TEST_F(ImageSelectionPanelFolderListTest, ShowsTheFolderAndFollowsTheUsersNextFolder) {
    const QString deep = dir_.filePath("z/y/x");
    ASSERT_TRUE(panel_->SetFolder(deep));
    ExpectShown(*panel_, deep);

    const QString other = dir_.filePath("a03/in");
    emit panel_->FolderTree->activated(Model(*panel_)->index(other));
    ASSERT_EQ(panel_->Folder(), QDir::cleanPath(other));
    ExpectShown(*panel_, other);
    EXPECT_FALSE(panel_->FolderTree->isExpanded(Model(*panel_)->index(dir_.filePath("z"))));
}

TEST_F(ImageSelectionPanelFolderListTest, ShowsTheFolderSetBeforeThePanelWasShown) {
    // Like the main window: the folder is set before the first layout, and the
    // folders load while the program is still busy, so the model's delayed
    // sorting only runs after all of them arrived.
    ImageSelectionPanel hidden(dialogs_);
    QSignalSpy loaded(Model(hidden), &QFileSystemModel::directoryLoaded);
    const QString deep = QDir::cleanPath(dir_.filePath("z/y/x"));
    ASSERT_TRUE(hidden.SetFolder(deep));
    hidden.resize(600, 300);
    hidden.show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
            for (const QList<QVariant>& args : std::as_const(loaded))
                if (args.at(0).toString() == deep)
                    return true;
            return false;
        },
        10000));
    ExpectShown(hidden, deep);
}

TEST_F(ImageSelectionPanelFolderListTest, LeavesTheListWhereTheUserScrolledIt) {
    const QString deep = dir_.filePath("z/y/x");
    ASSERT_TRUE(panel_->SetFolder(deep));
    ExpectShown(*panel_, deep);

    QScrollBar* bar = panel_->FolderTree->verticalScrollBar();
    ASSERT_GT(bar->value(), 0);
    // The model moves rows just before the user scrolls: the reveal that
    // move queued must not undo the user's scrolling.
    QFileSystemModel* model = Model(*panel_);
    emit model->layoutChanged();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_EQ(bar->value(), 0);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);

    ASSERT_TRUE(QDir(dir_.path()).mkdir("0new"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->rowCount(model->index(dir_.path())) == 62; }, 10000));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
}

struct FilterCase {
    int Index;
    QStringList Names;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << "entry" << c.Index;
}

class FilterBoxTest : public ImageSelectionPanelTest,
                      public ::testing::WithParamInterface<FilterCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Touch("e.jpeg");
        Touch("f.jpe");
        ImageSelectionPanelTest::SetUp();
        // Away from the entry first, so choosing it is a change.
        panel_->FilterBox->setCurrentIndex(GetParam().Index == 3 ? 2 : 3);
    }
};

TEST_P(FilterBoxTest, EntrySetsItsMaskAndRereads) {
    panel_->FilterBox->setCurrentIndex(GetParam().Index);
    EXPECT_EQ(Texts(), GetParam().Names);
    ExpectWidgetInStep();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FilterBoxTest,
    ::testing::Values(FilterCase{0, {"A.gif", "b.jpg", "c.JPG", "e.jpeg", "f.jpe"}},
                      FilterCase{1, {"b.jpg", "c.JPG", "e.jpeg", "f.jpe"}},
                      FilterCase{2, {"b.jpg", "c.JPG"}}, FilterCase{3, {"A.gif"}}));

TEST_F(ImageSelectionPanelTest, FilterBoxHasTheFourEntries) {
    ASSERT_EQ(panel_->FilterBox->count(), 4);
    EXPECT_EQ(panel_->FilterBox->itemText(0), "JPG, GIF, JPEG, JPE");
    EXPECT_EQ(panel_->FilterBox->itemText(1), "JPG, JPEG, JPE");
    EXPECT_EQ(panel_->FilterBox->itemText(2), "JPG");
    EXPECT_EQ(panel_->FilterBox->itemText(3), "GIF");
    EXPECT_EQ(panel_->FilterBox->currentIndex(), 0);
}

// With web copies on, the first entry also takes the formats they read; the
// list is read again only while that entry is chosen.
TEST_F(ImageSelectionPanelTest, FirstEntryTakesTheModernFormatsWithWebCopies) {
    Touch("e.webp");
    Touch("f.heic");
    Touch("g.heif");
    panel_->RefreshList();
    EXPECT_EQ(Texts(), (QStringList{"A.gif", "b.jpg", "c.JPG"}));
    panel_->SetModernFormats(true);
    EXPECT_EQ(panel_->FilterBox->itemText(0), "JPG, GIF, JPEG, JPE, PNG, WEBP, HEIC, HEIF");
    EXPECT_EQ(Texts(),
              (QStringList{"A.gif", "b.jpg", "c.JPG", "d.png", "e.webp", "f.heic", "g.heif"}));
    panel_->FilterBox->setCurrentIndex(2);
    panel_->SetModernFormats(false);
    EXPECT_EQ(Texts(), (QStringList{"b.jpg", "c.JPG"}));
    panel_->FilterBox->setCurrentIndex(0);
    EXPECT_EQ(Texts(), (QStringList{"A.gif", "b.jpg", "c.JPG"}));
}

TEST_F(ImageSelectionPanelTest, MissingDirlistShowsText403ThenThePictures) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, Slovene);
    panel_->ApplyLanguageTexts(texts);
    panel_->OpenDirlist();
    EXPECT_EQ(dialogs_.Shown,
              QStringList({"error: " + QString::fromStdString(texts[text::kDirlistMissing])}));
    EXPECT_EQ(Texts(), QStringList({"A.gif", "b.jpg", "c.JPG"}));
    ExpectWidgetInStep();
}

TEST_F(ImageSelectionPanelTest, DirlistRowsAreSortedAndUnselected) {
    Touch("dirlist.txt", "z.jpg\r\n\r\na.jpg\r\n");
    ClickRow(1);
    panel_->OpenDirlist();
    EXPECT_TRUE(dialogs_.Shown.isEmpty());
    EXPECT_EQ(Texts(), QStringList({"", "a.jpg", "z.jpg"}));
    EXPECT_TRUE(Selected().isEmpty());
    ExpectWidgetInStep();
}

TEST_F(ImageSelectionPanelTest, PopupItemsFollowTheLanguage) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, German);
    panel_->ApplyLanguageTexts(texts);
    EXPECT_EQ(panel_->OpenDirlistAction->text(), QString::fromStdString(texts[text::kOpenDirlist]));
    EXPECT_EQ(panel_->RefreshAction->text(), QString::fromStdString(texts[text::kRefreshList]));
    panel_->OpenDirlistAction->trigger();
    EXPECT_EQ(dialogs_.Shown,
              QStringList({"error: " + QString::fromStdString(texts[text::kDirlistMissing])}));
}

TEST_F(ImageSelectionPanelTest, ClicksSelectAndReportTheFocusedPicture) {
    QSignalSpy clicks(panel_.get(), &ImageSelectionPanel::SelectionChangedByUser);
    ClickRow(1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Selected(), QList<int>({1}));
    EXPECT_EQ(panel_->Rows().Focused(), 1);
    EXPECT_EQ(panel_->SelectedCount(), 1);
    EXPECT_EQ(panel_->FocusedSelectedPath(), QDir::cleanPath(dir_.path()) + "/b.jpg");

    ClickRow(2, Qt::ControlModifier);
    ClickRow(2, Qt::ControlModifier); // focused, but no longer selected
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(Selected(), QList<int>({1}));
    EXPECT_EQ(panel_->FocusedSelectedPath(), QString());
    ExpectWidgetInStep();

    QTest::keyClick(panel_->FileListView, Qt::Key_Up);
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(Selected(), QList<int>({1}));
    EXPECT_EQ(panel_->Rows().Focused(), 1);

    QSignalSpy doubles(panel_.get(), &ImageSelectionPanel::RowDoubleClicked);
    QListWidget* list = panel_->FileListView;
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(doubles.count(), 1);
}

TEST_F(ImageSelectionPanelTest, MoveUpButtonTwiceFromTheThirdRowThenNoChange) {
    QSignalSpy clicks(panel_.get(), &ImageSelectionPanel::SelectionChangedByUser);
    ClickRow(2);
    QTest::mouseClick(panel_->MoveUpButton, Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"A.gif", "c.JPG", "b.jpg"}));
    ExpectWidgetInStep();
    QTest::mouseClick(panel_->MoveUpButton, Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"c.JPG", "A.gif", "b.jpg"}));
    EXPECT_EQ(Selected(), QList<int>({0}));
    QTest::mouseClick(panel_->MoveUpButton, Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"c.JPG", "A.gif", "b.jpg"}));
    EXPECT_EQ(Selected(), QList<int>({0}));
    EXPECT_EQ(panel_->Rows().Focused(), 0);
    ExpectWidgetInStep();
    EXPECT_EQ(clicks.count(), 1); // only the user's own click
}

TEST_F(ImageSelectionPanelTest, MoveUpWithTwoSelectedSwapsAndKeepsOnlyTheMovedOne) {
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);
    ASSERT_EQ(Selected(), QList<int>({0, 1}));
    ASSERT_EQ(panel_->Rows().Focused(), 1);
    QTest::mouseClick(panel_->MoveUpButton, Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"b.jpg", "A.gif", "c.JPG"}));
    EXPECT_EQ(Selected(), QList<int>({0}));
    ExpectWidgetInStep();
}

TEST_F(ImageSelectionPanelTest, MoveDownStopsAtTheLastRow) {
    ClickRow(1);
    QTest::mouseClick(panel_->MoveDownButton, Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"A.gif", "c.JPG", "b.jpg"}));
    QTest::mouseClick(panel_->MoveDownButton, Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"A.gif", "c.JPG", "b.jpg"}));
    EXPECT_EQ(Selected(), QList<int>({2}));
    ExpectWidgetInStep();
}

TEST_F(ImageSelectionPanelTest, InvertButtonAndRefresh) {
    Touch("e.jpg");
    panel_->RefreshList();
    ClickRow(0);
    ClickRow(2, Qt::ControlModifier);
    QTest::mouseClick(panel_->InvertSelectionButton, Qt::LeftButton);
    EXPECT_EQ(Selected(), QList<int>({1, 3}));
    ExpectWidgetInStep();

    QTest::mouseClick(panel_->MoveUpButton, Qt::LeftButton); // focused row 2 moves up
    ASSERT_NE(Texts(), QStringList({"A.gif", "b.jpg", "c.JPG", "e.jpg"}));
    panel_->RefreshAction->trigger();
    EXPECT_EQ(Texts(), QStringList({"A.gif", "b.jpg", "c.JPG", "e.jpg"}));
    EXPECT_TRUE(Selected().isEmpty());
    ExpectWidgetInStep();
}

TEST_F(ImageSelectionPanelTest, ShowRowsShowsChangesMadeThroughRows) {
    panel_->Rows().SetSelected(0, true);
    panel_->Rows().SetSelected(2, true);
    panel_->Rows().SetFocused(2);
    QSignalSpy clicks(panel_.get(), &ImageSelectionPanel::SelectionChangedByUser);
    panel_->ShowRows();
    ExpectWidgetInStep();
    EXPECT_EQ(clicks.count(), 0);
}

} // namespace
} // namespace ardok

namespace ardok {
namespace {

class SlowFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* path : {"slow/s1.jpg", "slow/s2.gif", "quick/q.jpg"}) {
            QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(path)).path());
            QFile file(dir_.filePath(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        Start();
    }
    void TearDown() override {
        Stop();
        QDir::setCurrent(startFolder_);
    }
    // A new panel whose listings of the folder "slow" wait for the test.
    void Start() {
        entries_ = std::make_shared<test::GatedFolderEntries>(dir_.filePath("slow"));
        panel_ = std::make_unique<ImageSelectionPanel>(dialogs_);
        panel_->SetFolderEntries(entries_);
        panel_->resize(600, 300);
        panel_->show();
    }
    void Stop() {
        entries_->Open(); // let a listing thread still waiting end
        panel_.reset();
    }

    QStringList Texts() const {
        QStringList texts;
        for (const FileRow& row : panel_->Rows().Rows())
            texts << row.Text;
        return texts;
    }

    QString startFolder_ = QDir::currentPath();
    QTemporaryDir dir_;
    test::FakeUserDialogs dialogs_;
    std::shared_ptr<test::GatedFolderEntries> entries_;
    std::unique_ptr<ImageSelectionPanel> panel_;
};

TEST_F(SlowFolderTest, FolderThatDoesNotAnswerLeavesTheWindowWorkingAndFillsTheListLater) {
    QSignalSpy listed(panel_.get(), &ImageSelectionPanel::FolderListed);
    ASSERT_TRUE(panel_->SetFolder(dir_.filePath("slow")));
    EXPECT_EQ(panel_->Folder(), QDir::cleanPath(dir_.filePath("slow")));
    EXPECT_TRUE(panel_->ListingPending());
    EXPECT_TRUE(Texts().isEmpty());
    // The window answers meanwhile: the list's own commands work.
    panel_->InvertSelection();
    panel_->MoveUp();

    entries_->Open();
    ASSERT_TRUE(listed.wait(10000));
    EXPECT_FALSE(panel_->ListingPending());
    EXPECT_EQ(Texts(), QStringList({"s1.jpg", "s2.gif"}));
    EXPECT_EQ(panel_->FileListView->count(), 2);
}

TEST_F(SlowFolderTest, NamesOfAFolderTheUserHasLeftNeverArrive) {
    const QString quick = dir_.filePath("quick");
    const struct {
        const char* Name;
        std::function<void(ImageSelectionPanel&)> Leave;
        QStringList Rows;
        int SlowListings; // listings of the slow folder started in all
    } cases[] = {
        {"another folder",
         [quick](ImageSelectionPanel& panel) { panel.SetFolder(quick); },
         {"q.jpg"},
         1},
        // The new filter's listing waits too and is the one that arrives.
        {"another filter",
         [](ImageSelectionPanel& panel) { panel.FilterBox->setCurrentIndex(3); },
         {"s2.gif"},
         2},
        {"dirlist.txt", [](ImageSelectionPanel& panel) { panel.OpenDirlist(); }, {"z.jpg"}, 1},
    };
    QFile dirlist(dir_.filePath("slow/dirlist.txt"));
    ASSERT_TRUE(dirlist.open(QIODevice::WriteOnly));
    dirlist.write("z.jpg\r\n");
    dirlist.close();
    for (const auto& c : cases) {
        Start();
        ASSERT_TRUE(panel_->SetFolder(dir_.filePath("slow")));
        ASSERT_TRUE(panel_->ListingPending());
        c.Leave(*panel_);
        entries_->Open();
        // Every listing ends and posts its names; the first one's must be dropped.
        EXPECT_TRUE(QTest::qWaitFor([&] { return entries_->Answered() == c.SlowListings; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->ListingsAtRest(); }, 10000));
        EXPECT_EQ(Texts(), c.Rows) << c.Name;
        Stop();
    }
}

TEST_F(SlowFolderTest, VolumeThatDoesNotAnswerLeavesTheVolumeBoxAsItWas) {
    const QStringList before = [this] {
        QStringList roots;
        for (int i = 0; i < panel_->VolumeBox->count(); ++i)
            roots << panel_->VolumeBox->itemData(i).toString();
        return roots;
    }();
    ASSERT_FALSE(before.isEmpty());
    panel_->RefreshVolumes(); // returns although the volumes do not answer
    panel_->RefreshVolumes(); // and asks no second time while they do not
    EXPECT_EQ(panel_->VolumeBox->count(), before.size());
    EXPECT_EQ(entries_->VolumeQueries(), 1);

    entries_->Open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return entries_->VolumesAnswered() == 1; }, 10000));
    panel_->RefreshVolumes();
    EXPECT_GE(panel_->VolumeBox->findData("/mnt/slow"), 0);
}

TEST_F(SlowFolderTest, PanelClosedWhileAFolderIsStillListingEndsCleanly) {
    ASSERT_TRUE(panel_->SetFolder(dir_.filePath("slow")));
    ASSERT_TRUE(panel_->ListingPending());
    panel_.reset();
    entries_->Open();
    // Once no question about the folder holds the entries any more, whatever it
    // would have posted to the gone panel is in the queue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries_.use_count() == 1; }, 10000));
    QCoreApplication::processEvents();
}

#ifndef _WIN32
// Named pipes, and the kernel's report of every open, are Linux's.
//
// A folder of things that must not be opened while it is listed and shown: a
// file whose type only its contents tell (as /proc/kmsg, whose read never
// returns), and pipes named like a picture, like "dirlist.txt" and like that
// file. The kernel reports every open of a file in the folder; a watchdog
// writes to any pipe somebody waits on, so a fault ends in a failed test and
// not in a hung one.
class UnreadableFilesFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"a.jpg", "notes"}) {
            QFile file(dir_.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("some words, no picture\n");
        }
        ASSERT_TRUE(QDir(dir_.path()).mkdir("probe"));
        for (const char* name : {"kmsg", "b.jpg", "dirlist.txt"}) {
            const QByteArray path = QFile::encodeName(dir_.filePath(name));
            ASSERT_EQ(mkfifo(path.constData(), 0600), 0);
            pipes_.push_back(path);
        }
        opens_ = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(opens_, 0);
        ASSERT_GE(inotify_add_watch(opens_, QFile::encodeName(dir_.path()).constData(), IN_OPEN),
                  0);
        watchdog_ = std::thread([this] {
            while (!stop_) {
                for (const QByteArray& pipe : pipes_) {
                    const int fd = open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) { // only succeeds while a reader has it open
                        pipeOpened_ = true;
                        (void)!write(fd, "x", 1);
                        close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    void TearDown() override {
        stop_ = true;
        watchdog_.join();
        close(opens_);
        QDir::setCurrent(startFolder_);
    }

    // Names of the files in the folder that were opened (the folder's own opens
    // for listing it do not count).
    QStringList OpenedFiles() {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = read(opens_, buffer, sizeof buffer);
            if (size <= 0)
                break;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    names << QString::fromLocal8Bit(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (pipeOpened_)
            names << "(a pipe)";
        return names;
    }

    QString startFolder_ = QDir::currentPath();
    QTemporaryDir dir_;
    std::vector<QByteArray> pipes_;
    int opens_ = -1;
    std::thread watchdog_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pipeOpened_{false};
};

TEST_F(UnreadableFilesFolderTest, ListingAndShowingTheFolderNeverOpensItsFiles) {
    test::FakeUserDialogs dialogs;
    {
        ImageSelectionPanel panel(dialogs);
        panel.resize(600, 300);
        panel.show();
        auto* model = qobject_cast<QFileSystemModel*>(panel.FolderTree->model());
        ASSERT_NE(model, nullptr);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        const auto loadedFolder = [&loaded](const QString& folder) {
            return QTest::qWaitFor(
                [&] {
                    for (const QList<QVariant>& args : std::as_const(loaded))
                        if (args.at(0).toString() == folder)
                            return true;
                    return false;
                },
                10000);
        };
        ASSERT_TRUE(panel.SetFolder(dir_.path()));
        EXPECT_TRUE(loadedFolder(QDir::cleanPath(dir_.path())));
        // The model learns the folder's files on one thread of its own, which
        // takes the folders it is asked for one after the other and hands what
        // it found to the window's thread in that order: once a folder asked
        // for afterwards is loaded, everything the model did for this one is.
        const QString probe = QDir::cleanPath(dir_.filePath("probe"));
        model->fetchMore(model->index(probe));
        EXPECT_TRUE(loadedFolder(probe));
        panel.RefreshList();
        QStringList rows;
        for (const FileRow& row : panel.Rows().Rows())
            rows << row.Text;
        EXPECT_EQ(rows, QStringList({"a.jpg"}));

        panel.OpenDirlist();
        EXPECT_EQ(dialogs.Shown.size(), 1);
    }
    EXPECT_EQ(OpenedFiles(), QStringList());
}
#endif

} // namespace
} // namespace ardok
