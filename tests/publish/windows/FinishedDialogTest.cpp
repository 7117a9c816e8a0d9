#include "FinishedDialog.h"

#include "FakeShell.h"
#include "LanguageTexts.h"
#include "QtPrinters.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ardok {
namespace {

using test::FakeShell;

class FinishedDialogTest : public ::testing::Test {
protected:
    FakeShell shell_;
    QString path_ = "/gallery/trip.html";
    int uploads_ = 0;
    FinishedDialog dialog_{shell_, [this] { return path_; }, [this] { ++uploads_; }};
};

TEST_F(FinishedDialogTest, ViewAndUploadKeepItOpenAndOnlyNothingOrTheCloseBoxEndIt) {
    dialog_.show();
    QTest::mouseClick(dialog_.ViewButton, Qt::LeftButton);
    path_ = "/gallery/later.html"; // the path is read at each click
    QTest::mouseClick(dialog_.ViewButton, Qt::LeftButton);
    EXPECT_EQ(shell_.Opened, (QStringList{"/gallery/trip.html", "/gallery/later.html"}));
    QTest::mouseClick(dialog_.UploadButton, Qt::LeftButton);
    EXPECT_EQ(uploads_, 1);
    int publishes = 0;
    dialog_.SetPublish([&publishes] { ++publishes; });
    QTest::mouseClick(dialog_.PublishButton, Qt::LeftButton);
    EXPECT_EQ(publishes, 1);
    EXPECT_EQ(uploads_, 1);
    QTest::keyClick(&dialog_, Qt::Key_Escape);
    QTest::keyClick(dialog_.ViewButton, Qt::Key_Return);
    EXPECT_TRUE(dialog_.isVisible());

    QTest::mouseClick(dialog_.NothingButton, Qt::LeftButton);
    EXPECT_FALSE(dialog_.isVisible());
    dialog_.show();
    dialog_.close();
    EXPECT_FALSE(dialog_.isVisible());
}

TEST_F(FinishedDialogTest, TakesTheLanguageButKeepsItsCaption) {
    EXPECT_EQ(dialog_.HeadingLabel->text(), "Končano!");
    LanguageTexts german;
    LoadLanguageTexts(german, German);
    dialog_.ApplyLanguageTexts(german);
    EXPECT_EQ(dialog_.QuestionLabel->text(), QString::fromStdString(german[text::kWhatNext]));
    EXPECT_EQ(dialog_.NothingButton->text(), QString::fromStdString(german[text::kNothingChoice]));
    EXPECT_EQ(dialog_.PublishButton->text(), "Änderungen veröffentlichen");
    EXPECT_EQ(dialog_.HeadingLabel->text(), QString::fromStdString(german[text::kFinishedCaption]));
    EXPECT_EQ(dialog_.windowTitle(), "Ardok Folimar");
    EXPECT_EQ(dialog_.HeadingLabel->font().pixelSize(), 17);
}

} // namespace
} // namespace ardok
