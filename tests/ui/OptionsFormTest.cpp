#include "OptionsForm.h"

#include "ColorDialog.h"
#include "FakeUserDialogs.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace ardok {
namespace {

const QColor kPageColor(0xFF, 0xFF, 0xB3);

class OptionsFormTest : public ::testing::Test {
protected:
    void Open() {
        form_.show();
        QApplication::setActiveWindow(&form_);
    }

    // Replaces what the box shows by typing, as a user would.
    static void Type(QSpinBox* spin, const QString& text) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, text);
    }

    void ClickOk() { QTest::mouseClick(form_.Button1, Qt::LeftButton); }
    void ClickCancel() { QTest::mouseClick(form_.Button2, Qt::LeftButton); }
    void ClickSample() { QTest::mouseClick(form_.Edit2, Qt::LeftButton); }

    QColor SampleColor() const { return form_.Edit2->palette().color(QPalette::Base); }

    GallerySettings style_;
    testing::FakeUserDialogs dialogs_;
    ColorDialog color2_{dialogs_, kPageColor};
    OptionsForm form_{style_, color2_};
};

TEST_F(OptionsFormTest, StartsWithTheDefaults) {
    EXPECT_EQ(form_.Spin1->value(), 1);
    EXPECT_EQ(form_.Spin2->value(), 4);
    EXPECT_EQ(form_.Spin1->minimum(), 0);
    EXPECT_EQ(form_.Spin1->maximum(), 100);
    EXPECT_EQ(form_.Spin2->minimum(), 1);
    EXPECT_EQ(form_.Spin2->maximum(), 20);
    EXPECT_TRUE(form_.Edit1->text().isEmpty());
    EXPECT_TRUE(form_.Edit2->isReadOnly());
    EXPECT_EQ(form_.Button1->text(), "OK");
    EXPECT_EQ(form_.Button2->text(), "Cancel");
}

struct TypedCase {
    const char* Name;
    const char* Border;
    const char* Columns;
    int BorderWidth;
    int ColumnCount;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.Name;
}

class OptionsFormTypingTest : public OptionsFormTest,
                              public ::testing::WithParamInterface<TypedCase> {};

TEST_P(OptionsFormTypingTest, OkAppliesTheValueInRange) {
    Open();
    Type(form_.Spin1, GetParam().Border);
    Type(form_.Spin2, GetParam().Columns);
    ClickOk();
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(style_.BorderWidth, GetParam().BorderWidth);
    EXPECT_EQ(style_.Columns, GetParam().ColumnCount);
    EXPECT_EQ(form_.Spin1->text(), QString::number(GetParam().BorderWidth));
    EXPECT_EQ(form_.Spin2->text(), QString::number(GetParam().ColumnCount));
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionsFormTypingTest,
    ::testing::Values(
        TypedCase{"ZeroColumns", "7", "0", 7, 1}, TypedCase{"BorderTooLarge", "150", "3", 100, 3},
        TypedCase{"BothEmpty", "", "", 0, 1}, TypedCase{"ColumnsTooMany", "0", "25", 0, 20},
        TypedCase{"Signs", "-5", "+6", 0, 6}, TypedCase{"LettersRefused", "1a2", "x-", 12, 1},
        TypedCase{"HugeAndLeadingZeros", "99999999999", "007", 100, 7}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.Name; });

TEST_F(OptionsFormTest, ArrowsStayInRange) {
    Open();
    Type(form_.Spin2, "20");
    QTest::keyClick(form_.Spin2, Qt::Key_Up);
    EXPECT_EQ(form_.Spin2->value(), 20);
    QTest::keyClick(form_.Spin2, Qt::Key_Down);
    EXPECT_EQ(form_.Spin2->value(), 19);
    Type(form_.Spin1, "0");
    QTest::keyClick(form_.Spin1, Qt::Key_Down);
    EXPECT_EQ(form_.Spin1->value(), 0);
}

TEST_F(OptionsFormTest, CancelAppliesNothingButTheBoxesKeepWhatTheyShow) {
    Open();
    Type(form_.Spin1, "9");
    Type(form_.Spin2, "7");
    ClickCancel();
    EXPECT_EQ(form_.result(), QDialog::Rejected);
    EXPECT_EQ(style_.BorderWidth, 1);
    EXPECT_EQ(style_.Columns, 4);

    Open(); // not reset on opening
    EXPECT_EQ(form_.Spin1->text(), "9");
    EXPECT_EQ(form_.Spin2->text(), "7");
    ClickOk();
    EXPECT_EQ(style_.BorderWidth, 9);
    EXPECT_EQ(style_.Columns, 7);
}

TEST_F(OptionsFormTest, CloseBoxActsAsCancel) {
    Open();
    Type(form_.Spin2, "12");
    form_.close();
    EXPECT_EQ(form_.result(), QDialog::Rejected);
    EXPECT_EQ(style_.Columns, 4);
}

TEST_F(OptionsFormTest, TableColourTakesEffectAtOnceAndCancelKeepsIt) {
    Open();
    dialogs_.Colors.push_back(QColor(0x12, 0x34, 0x56));
    ClickSample();
    EXPECT_EQ(dialogs_.Shown, QStringList({"color"}));
    EXPECT_EQ(style_.TableColor, "#123456");
    EXPECT_EQ(SampleColor(), QColor(0x12, 0x34, 0x56));
    ClickCancel();
    EXPECT_EQ(style_.TableColor, "#123456");

    Open();
    ClickSample(); // cancelled: nothing changes
    EXPECT_EQ(style_.TableColor, "#123456");
    EXPECT_EQ(SampleColor(), QColor(0x12, 0x34, 0x56));
}

TEST_F(OptionsFormTest, TransparentClearsTheTableColour) {
    Open();
    dialogs_.Colors.push_back(QColor(Qt::blue));
    ClickSample();
    ASSERT_EQ(style_.TableColor, "#0000FF");
    QTest::mouseClick(form_.Button3, Qt::LeftButton);
    EXPECT_EQ(style_.TableColor, "");
    EXPECT_EQ(SampleColor(), QColor(Qt::white));
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(OptionsFormTest, SharesTheColourDialogWithTheMainWindow) {
    Open();
    dialogs_.Colors.push_back(QColor(Qt::green));
    ClickSample();
    EXPECT_EQ(dialogs_.LastColorInitial, kPageColor);

    // The main window's background button opens the same dialog.
    color2_.Execute(nullptr);
    EXPECT_EQ(dialogs_.LastColorInitial, QColor(Qt::green));

    dialogs_.Colors.push_back(QColor(Qt::red));
    color2_.Execute(nullptr);
    ClickSample();
    EXPECT_EQ(dialogs_.LastColorInitial, QColor(Qt::red));
}

TEST_F(OptionsFormTest, KeywordsAreReadFromTheFieldWhateverClosedTheDialog) {
    Open();
    QTest::keyClicks(form_.Edit1, "morje, ");
    form_.Edit1->insert(QString::fromUtf8("počitnice"));
    ClickCancel();
    EXPECT_EQ(form_.KeywordsText(), "morje, počitnice");
    EXPECT_EQ(style_.Keywords, ""); // nothing but Create reads the field
}

TEST_F(OptionsFormTest, LanguageSetsCaptionLabelsAndTransparentButNotOkCancel) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, Slovene);
    form_.ApplyLanguageTexts(texts);
    EXPECT_EQ(form_.windowTitle(), QString::fromStdString(texts[549]));
    EXPECT_EQ(form_.Label1->text(), QString::fromStdString(texts[701]));
    EXPECT_EQ(form_.Label2->text(), QString::fromStdString(texts[702]));
    EXPECT_EQ(form_.Label3->text(), QString::fromStdString(texts[703]));
    EXPECT_EQ(form_.Label4->text(), QString::fromStdString(texts[704]));
    EXPECT_EQ(form_.Button3->text(), QString::fromStdString(texts[705]));
    EXPECT_EQ(form_.Button1->text(), "OK");
    EXPECT_EQ(form_.Button2->text(), "Cancel");
}

} // namespace
} // namespace ardok
