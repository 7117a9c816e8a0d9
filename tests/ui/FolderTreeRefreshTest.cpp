// Whether a folder's subfolders changed behind the folder list's back, for
// folders and subfolders of any name.
#include "FolderTreeRefresh.h"

#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ardok {
namespace {

// Names no one code page holds: Windows' narrow names, in the ANSI code page,
// would lose them (and a folder of such a name could not be read at all).
TEST(FolderTreeRefreshTest, SubfoldersOfAnyNameAreComparedWithTheShownOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& name : {QString("trip"), QString::fromUtf8("Žaba in čmrlj ✓ 日本")}) {
        const QString folder = dir.filePath(name);
        ASSERT_TRUE(QDir(folder).mkpath(QString::fromUtf8("dan ✓ 日本")));
        ASSERT_TRUE(QDir(folder).mkpath(QString::fromUtf8("Žabe")));
        QFile file(folder + QString::fromUtf8("/čmrlj ✓.jpg")); // files are no subfolders
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();

        QFileSystemModel model;
        model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
        model.setRootPath(folder);
        const QModelIndex index = model.index(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount(index) == 2; }, 10000))
            << name.toStdString();
        EXPECT_FALSE(SubfoldersChanged(model, folder)) << name.toStdString();

        // Unseen by the model, as while Create writes.
        model.setOption(QFileSystemModel::DontWatchForChanges);
        ASSERT_TRUE(QDir(folder).rmdir(QString::fromUtf8("Žabe")));
        ASSERT_TRUE(QDir(folder).mkdir(QString::fromUtf8("Žabe ✓")));
        EXPECT_TRUE(SubfoldersChanged(model, folder)) << name.toStdString();
    }
}

} // namespace
} // namespace ardok
