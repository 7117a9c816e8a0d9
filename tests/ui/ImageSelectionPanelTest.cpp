#include "ImageSelectionPanel.h"

#include "FakeUserDialogs.h"
#include "FileList.h"
#include "LanguageTexts.h"
#include "QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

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
    testing::FakeUserDialogs dialogs_;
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
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_EQ(bar->value(), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("0new"));
    QFileSystemModel* model = Model(*panel_);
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

TEST_F(ImageSelectionPanelTest, MissingDirlistShowsText403ThenThePictures) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, Slovene);
    panel_->SetLanguageTexts(&texts);
    panel_->OpenDirlist();
    EXPECT_EQ(dialogs_.Shown, QStringList({"error: " + QString::fromStdString(texts[403])}));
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
    EXPECT_EQ(panel_->OpenDirlistAction->text(), QString::fromStdString(texts[201]));
    EXPECT_EQ(panel_->RefreshAction->text(), QString::fromStdString(texts[202]));
    panel_->OpenDirlistAction->trigger();
    EXPECT_EQ(dialogs_.Shown, QStringList({"error: " + QString::fromStdString(texts[403])}));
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
