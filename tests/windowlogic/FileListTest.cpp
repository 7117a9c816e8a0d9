#include "FileList.h"

#include "QtPrinters.h"
#include "UnderWine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace ardok {
namespace {

QStringList Texts(const FileList& list) {
    QStringList texts;
    for (const FileRow& row : list.Rows())
        texts << row.Text;
    return texts;
}

QList<int> SelectedRows(const FileList& list) {
    QList<int> rows;
    for (int i = 0; i < static_cast<int>(list.Rows().size()); ++i)
        if (list.Rows()[i].Selected)
            rows << i;
    return rows;
}

FileList ListOf(const QStringList& texts) {
    FileList list;
    for (const QString& text : texts)
        list.AddSorted(text);
    return list;
}

TEST(FileListTest, InsertsInAlphabeticalOrderWithoutRegardToCase) {
    const FileList list = ListOf({"b.jpg", "A.gif", "c.JPG"});
    EXPECT_EQ(Texts(list), QStringList({"A.gif", "b.jpg", "c.JPG"}));
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_EQ(list.Focused(), -1);
}

TEST(FileListTest, OrderFollowsTheLocale) {
    if (test::UnderWine())
        GTEST_SKIP() << "Wine's collation has no Slovene rules: it sorts č as a c";
    // The tests run with Slovene as the default locale (see main).
    EXPECT_EQ(Texts(ListOf({"d.jpg", "č.jpg", "C2.jpg", "c.jpg"})),
              QStringList({"c.jpg", "C2.jpg", "č.jpg", "d.jpg"}));
}

TEST(FileListTest, InsertionKeepsMarksAndFocusWithTheirRows) {
    FileList list = ListOf({"b.jpg", "d.jpg"});
    list.SetSelected(1, true);
    list.SetFocused(1);
    list.AddSorted("a.jpg");
    list.AddAllSorted({"c.jpg", "e.jpg"});
    EXPECT_EQ(Texts(list), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(list.Focused(), 3);
    EXPECT_EQ(SelectedRows(list), QList<int>({3}));
}

TEST(FileListTest, MoveUpBringsTheFocusedRowToTheTopStepByStep) {
    FileList list = ListOf({"a.jpg", "b.jpg", "c.jpg"});
    list.SetFocused(2);
    ASSERT_TRUE(list.MoveUp());
    EXPECT_EQ(Texts(list), QStringList({"a.jpg", "c.jpg", "b.jpg"}));
    EXPECT_EQ(list.Focused(), 1);
    ASSERT_TRUE(list.MoveUp());
    EXPECT_EQ(Texts(list), QStringList({"c.jpg", "a.jpg", "b.jpg"}));
    EXPECT_EQ(list.Focused(), 0);
    EXPECT_EQ(SelectedRows(list), QList<int>({0}));

    EXPECT_FALSE(list.MoveUp());
    EXPECT_EQ(Texts(list), QStringList({"c.jpg", "a.jpg", "b.jpg"}));
    EXPECT_EQ(list.Focused(), 0);
    EXPECT_EQ(SelectedRows(list), QList<int>({0}));
}

TEST(FileListTest, MovedRowIsSelectedTheSwappedOneLosesItsMarkTheRestStay) {
    FileList list = ListOf({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    list.SetSelected(0, true);
    list.SetSelected(1, true);
    list.SetSelected(3, true);
    list.SetFocused(1);
    ASSERT_TRUE(list.MoveUp());
    EXPECT_EQ(Texts(list), QStringList({"b.jpg", "a.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(SelectedRows(list), QList<int>({0, 3}));
    EXPECT_EQ(list.Focused(), 0);

    list.SetFocused(2);
    ASSERT_TRUE(list.MoveDown());
    EXPECT_EQ(Texts(list), QStringList({"b.jpg", "a.jpg", "d.jpg", "c.jpg"}));
    EXPECT_EQ(SelectedRows(list), QList<int>({0, 3}));
    EXPECT_EQ(list.Focused(), 3);
    EXPECT_FALSE(list.MoveDown()); // last row
}

TEST(FileListTest, MovesWithoutNeighbourOrFocusChangeNothing) {
    FileList empty;
    EXPECT_FALSE(empty.MoveUp());
    EXPECT_FALSE(empty.MoveDown());

    FileList list = ListOf({"a.jpg", "b.jpg"});
    list.SetSelected(1, true);
    EXPECT_FALSE(list.MoveUp()); // nothing focused
    EXPECT_FALSE(list.MoveDown());
    list.SetFocused(5); // out of range counts as none
    EXPECT_EQ(list.Focused(), -1);
    EXPECT_FALSE(list.MoveDown());
    EXPECT_EQ(Texts(list), QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(SelectedRows(list), QList<int>({1}));
}

TEST(FileListTest, InvertSelection) {
    FileList list = ListOf({"1.jpg", "2.jpg", "3.jpg", "4.jpg"});
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    list.InvertSelection();
    EXPECT_EQ(SelectedRows(list), QList<int>({1, 3}));

    FileList none = ListOf({"1.jpg", "2.jpg"});
    none.InvertSelection();
    EXPECT_EQ(none.SelectedCount(), 2);
    none.InvertSelection();
    EXPECT_EQ(none.SelectedCount(), 0);
}

TEST(FileListTest, AddAllSortedGivesTheSameRowsAsAddingOneByOne) {
    const QStringList names = {"b.jpg", "A.jpg", "a.jpg",  "č.jpg",  "c.jpg",  "d.jpg",
                               "",      "B.JPG", "10.jpg", "9.jpg",  "a.jpg",  "Z.gif",
                               "ž.gif", "s.gif", "š.gif",  "_x.jpg", "a b.jpg"};
    FileList together;
    together.AddAllSorted(names);
    EXPECT_EQ(Texts(together), Texts(ListOf(names)));

    // Into rows already present, sorted or put out of order by a move.
    FileList sorted = ListOf({"c.jpg", "m.jpg"});
    FileList moved = ListOf({"c.jpg", "m.jpg", "x.jpg"});
    moved.SetFocused(2);
    moved.MoveUp();
    FileList sortedOneByOne = sorted;
    FileList movedOneByOne = moved;
    for (const QString& name : names) {
        sortedOneByOne.AddSorted(name);
        movedOneByOne.AddSorted(name);
    }
    sorted.AddAllSorted(names);
    moved.AddAllSorted(names);
    EXPECT_EQ(Texts(sorted), Texts(sortedOneByOne));
    EXPECT_EQ(Texts(moved), Texts(movedOneByOne));
}

TEST(FileListTest, AddAllSortedOrdersManyNames) {
    QStringList names;
    for (int i = 0; i < 20000; ++i)
        names << QStringLiteral("%1pic%2.jpg")
                     .arg(i % 2 ? "P" : "p")
                     .arg((i * 7919) % 20000, 5, 10, QChar(u'0'));
    FileList list;
    list.AddAllSorted(names);
    ASSERT_EQ(list.Rows().size(), 20000u);
    for (int i = 1; i < 20000; ++i)
        ASSERT_LE(list.Rows()[i - 1].Text.compare(list.Rows()[i].Text, Qt::CaseInsensitive), 0)
            << i;
}

class PictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"b.jpg", "A.gif", "c.JPG", "d.jpeg", "e.JPE", "f.png",
                                 ".hidden.jpg", "h.jpg.txt", "i.JPEG"})
            Touch(name);
        ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.jpg"));
    }

    void Touch(const QString& name) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QStringList Read(const QString& mask) {
        QStringList names = ReadFolderPictures(dir_.path(), mask);
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    QTemporaryDir dir_;
};

TEST_F(PictureFolderTest, MatchesMasksWithoutRegardToCase) {
    EXPECT_EQ(Read("*.jpg;*.gif;*.jpe"),
              QStringList({"A.gif", "b.jpg", "c.JPG", "d.jpeg", "e.JPE", "i.JPEG"}));
    EXPECT_EQ(Read("*.jpg;*.jpe"), QStringList({"b.jpg", "c.JPG", "d.jpeg", "e.JPE", "i.JPEG"}));
    EXPECT_EQ(Read("*.jpg"), QStringList({"b.jpg", "c.JPG"}));
    EXPECT_EQ(Read("*.gif"), QStringList({"A.gif"}));
    EXPECT_EQ(Read("*.*"), QStringList({"A.gif", "b.jpg", "c.JPG", "d.jpeg", "e.JPE", "f.png",
                                        "h.jpg.txt", "i.JPEG"}));
}

TEST_F(PictureFolderTest, ListsEachFileOnceWhateverPatternsMatchIt) {
    EXPECT_EQ(Read("*.jpg;*.JPG;b.*"), QStringList({"b.jpg", "c.JPG"}));
}

TEST_F(PictureFolderTest, MissingFolderGivesNoNames) {
    EXPECT_TRUE(ReadFolderPictures(dir_.filePath("gone"), "*.jpg").isEmpty());
}

struct DirlistCase {
    const char* Name;
    QByteArray Bytes;
    QStringList Lines;
};

void PrintTo(const DirlistCase& c, std::ostream* out) {
    *out << c.Name;
}

class DirlistTest : public ::testing::TestWithParam<DirlistCase> {};

TEST_P(DirlistTest, ReadsLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("dirlist.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().Bytes);
    file.close();
    QStringList lines{"left over"};
    ASSERT_TRUE(ReadDirlist(dir.path(), lines));
    EXPECT_EQ(lines, GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DirlistTest,
    ::testing::Values(
        DirlistCase{"CrLfWithEmptyLine", "z.jpg\r\n\r\na.jpg\r\n", {"z.jpg", "", "a.jpg"}},
        DirlistCase{"CrOnly", "a.jpg\rb.jpg\rc.jpg", {"a.jpg", "b.jpg", "c.jpg"}},
        DirlistCase{"Mixed", "a\nb\r\nc\r\rd", {"a", "b", "c", "", "d"}},
        DirlistCase{"EmptyLastLineNotCounted", "a.jpg\n\n", {"a.jpg", ""}},
        DirlistCase{"Empty", "", {}},
        DirlistCase{"Windows1250", "\xE8rna.jpg\r\n\x9Aola.jpg", {"črna.jpg", "šola.jpg"}},
        DirlistCase{"Utf8", "\xC4\x8Drna.jpg\n\xC5\xA1ola.jpg\n", {"črna.jpg", "šola.jpg"}},
        DirlistCase{"Utf8WithBom",
                    "\xEF\xBB\xBF"
                    "a.jpg\n",
                    {"a.jpg"}},
        DirlistCase{"BlanksKept", " a.jpg \n", {" a.jpg "}},
        DirlistCase{"LongLineCut", QByteArray(5000, 'x') + "\nb", {QString(4096, u'x'), "b"}}),
    [](const ::testing::TestParamInfo<DirlistCase>& info) { return info.param.Name; });

TEST(DirlistMissingTest, MissingFileFails) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList lines{"left over"};
    EXPECT_FALSE(ReadDirlist(dir.path(), lines));
    EXPECT_TRUE(lines.isEmpty());
}

} // namespace
} // namespace ardok

// A real language's collation, so sorting goes through collation keys as it
// does for users; the C locale would only compare code points.
class SloveneCollation : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Slovenian, QLocale::Slovenia)); }
};
const auto* const kSloveneCollation = ::testing::AddGlobalTestEnvironment(new SloveneCollation);
