#include "OptionsDialog.h"

#include "ColorDialog.h"
#include "FakeUserDialogs.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"
#include "TextNumbers.h"

#include <QCheckBox>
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

class OptionsDialogTest : public ::testing::Test {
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

    // On the box itself: the check box is wider than its text.
    static void ClickCheck(QCheckBox* check) {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }
    void ClickThumbnailsCheck() { ClickCheck(form_.ThumbnailsCheck); }
    void ClickOk() { QTest::mouseClick(form_.OkButton, Qt::LeftButton); }
    void ClickCancel() { QTest::mouseClick(form_.CancelButton, Qt::LeftButton); }
    void ClickSample() { QTest::mouseClick(form_.TableColorSample, Qt::LeftButton); }

    QColor SampleColor() const { return form_.TableColorSample->palette().color(QPalette::Base); }

    GallerySettings style_;
    test::FakeUserDialogs dialogs_;
    ColorDialog colorDialog_{dialogs_, kPageColor};
    OptionsDialog form_{style_, colorDialog_};
};

TEST_F(OptionsDialogTest, StartsWithTheDefaults) {
    EXPECT_EQ(form_.BorderWidthSpin->value(), 1);
    EXPECT_EQ(form_.ColumnsSpin->value(), 4);
    EXPECT_EQ(form_.BorderWidthSpin->minimum(), 0);
    EXPECT_EQ(form_.BorderWidthSpin->maximum(), 100);
    EXPECT_EQ(form_.ColumnsSpin->minimum(), 1);
    EXPECT_EQ(form_.ColumnsSpin->maximum(), 20);
    EXPECT_TRUE(form_.KeywordsEdit->text().isEmpty());
    EXPECT_TRUE(form_.TableColorSample->isReadOnly());
    EXPECT_EQ(form_.OkButton->text(), "OK");
    EXPECT_EQ(form_.CancelButton->text(), "Cancel");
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

class OptionsDialogTypingTest : public OptionsDialogTest,
                                public ::testing::WithParamInterface<TypedCase> {};

TEST_P(OptionsDialogTypingTest, OkAppliesTheValueInRange) {
    Open();
    Type(form_.BorderWidthSpin, GetParam().Border);
    Type(form_.ColumnsSpin, GetParam().Columns);
    ClickOk();
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(style_.BorderWidth, GetParam().BorderWidth);
    EXPECT_EQ(style_.Columns, GetParam().ColumnCount);
    EXPECT_EQ(form_.BorderWidthSpin->text(), QString::number(GetParam().BorderWidth));
    EXPECT_EQ(form_.ColumnsSpin->text(), QString::number(GetParam().ColumnCount));
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionsDialogTypingTest,
    ::testing::Values(
        TypedCase{"ZeroColumns", "7", "0", 7, 1}, TypedCase{"BorderTooLarge", "150", "3", 100, 3},
        TypedCase{"BothEmpty", "", "", 0, 1}, TypedCase{"ColumnsTooMany", "0", "25", 0, 20},
        TypedCase{"Signs", "-5", "+6", 0, 6}, TypedCase{"LettersRefused", "1a2", "x-", 12, 1},
        TypedCase{"HugeAndLeadingZeros", "99999999999", "007", 100, 7}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.Name; });

TEST_F(OptionsDialogTest, ArrowsStayInRange) {
    Open();
    Type(form_.ColumnsSpin, "20");
    QTest::keyClick(form_.ColumnsSpin, Qt::Key_Up);
    EXPECT_EQ(form_.ColumnsSpin->value(), 20);
    QTest::keyClick(form_.ColumnsSpin, Qt::Key_Down);
    EXPECT_EQ(form_.ColumnsSpin->value(), 19);
    Type(form_.BorderWidthSpin, "0");
    QTest::keyClick(form_.BorderWidthSpin, Qt::Key_Down);
    EXPECT_EQ(form_.BorderWidthSpin->value(), 0);
}

TEST_F(OptionsDialogTest, CancelAppliesNothingButTheBoxesKeepWhatTheyShow) {
    Open();
    Type(form_.BorderWidthSpin, "9");
    Type(form_.ColumnsSpin, "7");
    ClickCancel();
    EXPECT_EQ(form_.result(), QDialog::Rejected);
    EXPECT_EQ(style_.BorderWidth, 1);
    EXPECT_EQ(style_.Columns, 4);

    Open(); // not reset on opening
    EXPECT_EQ(form_.BorderWidthSpin->text(), "9");
    EXPECT_EQ(form_.ColumnsSpin->text(), "7");
    ClickOk();
    EXPECT_EQ(style_.BorderWidth, 9);
    EXPECT_EQ(style_.Columns, 7);
}

// The check box and its size take effect through OK, the size kept in range;
// the size can be typed only while thumbnails are on.
TEST_F(OptionsDialogTest, ThumbnailChoiceTakesEffectOnOkOnly) {
    Open();
    EXPECT_FALSE(form_.ThumbnailsCheck->isChecked());
    EXPECT_FALSE(form_.ThumbnailSizeSpin->isEnabled());
    EXPECT_EQ(form_.ThumbnailSizeSpin->value(), 160);
    ClickThumbnailsCheck();
    ASSERT_TRUE(form_.ThumbnailSizeSpin->isEnabled());
    Type(form_.ThumbnailSizeSpin, "250");
    ClickCancel();
    EXPECT_FALSE(style_.Thumbnails);
    EXPECT_EQ(style_.ThumbnailSize, 160);

    struct Case {
        const char* Typed;
        int Applied;
    } cases[] = {{"250", 250}, {"10", 64}, {"9999", 640}, {"", 64}};
    for (const Case& c : cases) {
        Open();
        Type(form_.ThumbnailSizeSpin, c.Typed);
        ClickOk();
        EXPECT_TRUE(style_.Thumbnails) << c.Typed;
        EXPECT_EQ(style_.ThumbnailSize, c.Applied) << c.Typed;
    }

    Open();
    ClickThumbnailsCheck();
    ClickOk();
    EXPECT_FALSE(style_.Thumbnails);
}

TEST_F(OptionsDialogTest, ShowsTheThumbnailChoiceItIsGiven) {
    style_.Thumbnails = true;
    style_.ThumbnailSize = 320;
    form_.ShowThumbnailChoice();
    EXPECT_TRUE(form_.ThumbnailsCheck->isChecked());
    EXPECT_TRUE(form_.ThumbnailSizeSpin->isEnabled());
    EXPECT_EQ(form_.ThumbnailSizeSpin->value(), 320);
}

// Captions and UTF-8 can be chosen only with pages for phones and keyboards;
// all three take effect through OK, and a choice made and the main one then
// turned off is kept for the next time it is turned on.
TEST_F(OptionsDialogTest, PageFormChoicesTakeEffectOnOkOnly) {
    Open();
    EXPECT_FALSE(form_.ModernPagesCheck->isChecked());
    EXPECT_FALSE(form_.CaptionsCheck->isEnabled());
    EXPECT_FALSE(form_.Utf8PagesCheck->isEnabled());
    ClickCheck(form_.ModernPagesCheck);
    ASSERT_TRUE(form_.CaptionsCheck->isEnabled());
    ASSERT_TRUE(form_.Utf8PagesCheck->isEnabled());
    ClickCheck(form_.CaptionsCheck);
    ClickCancel();
    EXPECT_FALSE(style_.ModernPages);
    EXPECT_FALSE(style_.Captions);

    Open();
    ClickCheck(form_.Utf8PagesCheck);
    ClickOk();
    EXPECT_TRUE(style_.ModernPages);
    EXPECT_TRUE(style_.Captions);
    EXPECT_TRUE(style_.Utf8Pages);

    Open();
    ClickCheck(form_.ModernPagesCheck);
    EXPECT_FALSE(form_.CaptionsCheck->isEnabled());
    ClickOk();
    EXPECT_FALSE(style_.ModernPages);
    EXPECT_TRUE(style_.Captions);
}

// The size and the originals can be chosen only with web copies; all three
// take effect through OK, the size kept within 640-4096.
TEST_F(OptionsDialogTest, WebCopyChoiceTakesEffectOnOkOnly) {
    Open();
    EXPECT_FALSE(form_.WebCopiesCheck->isChecked());
    EXPECT_FALSE(form_.WebCopySizeSpin->isEnabled());
    EXPECT_FALSE(form_.PublishOriginalsCheck->isEnabled());
    EXPECT_TRUE(form_.PublishOriginalsCheck->isChecked());
    EXPECT_EQ(form_.WebCopySizeSpin->value(), 1600);
    ClickCheck(form_.WebCopiesCheck);
    ASSERT_TRUE(form_.WebCopySizeSpin->isEnabled());
    ASSERT_TRUE(form_.PublishOriginalsCheck->isEnabled());
    ClickCheck(form_.PublishOriginalsCheck);
    ClickCancel();
    EXPECT_FALSE(style_.WebCopies);
    EXPECT_TRUE(style_.PublishOriginals);

    struct Case {
        const char* Typed;
        int Applied;
    } cases[] = {{"2048", 2048}, {"100", 640}, {"99999", 4096}};
    for (const Case& c : cases) {
        Open();
        Type(form_.WebCopySizeSpin, c.Typed);
        ClickOk();
        EXPECT_TRUE(style_.WebCopies) << c.Typed;
        EXPECT_FALSE(style_.PublishOriginals);
        EXPECT_EQ(style_.WebCopySize, c.Applied) << c.Typed;
    }

    style_.WebCopies = false;
    form_.ShowWebCopyChoice();
    EXPECT_FALSE(form_.WebCopiesCheck->isChecked());
    EXPECT_FALSE(form_.PublishOriginalsCheck->isEnabled());
    EXPECT_EQ(form_.WebCopySizeSpin->value(), 4096);
}

TEST_F(OptionsDialogTest, ShowsThePageFormChoiceItIsGiven) {
    style_.ModernPages = true;
    style_.Utf8Pages = true;
    form_.ShowPageFormChoice();
    EXPECT_TRUE(form_.ModernPagesCheck->isChecked());
    EXPECT_FALSE(form_.CaptionsCheck->isChecked());
    EXPECT_TRUE(form_.CaptionsCheck->isEnabled());
    EXPECT_TRUE(form_.Utf8PagesCheck->isChecked());
}

TEST_F(OptionsDialogTest, CloseBoxActsAsCancel) {
    Open();
    Type(form_.ColumnsSpin, "12");
    form_.close();
    EXPECT_EQ(form_.result(), QDialog::Rejected);
    EXPECT_EQ(style_.Columns, 4);
}

TEST_F(OptionsDialogTest, TableColourTakesEffectAtOnceAndCancelKeepsIt) {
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

TEST_F(OptionsDialogTest, TransparentClearsTheTableColour) {
    Open();
    dialogs_.Colors.push_back(QColor(Qt::blue));
    ClickSample();
    ASSERT_EQ(style_.TableColor, "#0000FF");
    QTest::mouseClick(form_.TransparentButton, Qt::LeftButton);
    EXPECT_EQ(style_.TableColor, "");
    EXPECT_EQ(SampleColor(), QColor(Qt::white));
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(OptionsDialogTest, SharesTheColourDialogWithTheMainWindow) {
    Open();
    dialogs_.Colors.push_back(QColor(Qt::green));
    ClickSample();
    EXPECT_EQ(dialogs_.LastColorInitial, kPageColor);

    // The main window's background button opens the same dialog.
    colorDialog_.Execute(nullptr);
    EXPECT_EQ(dialogs_.LastColorInitial, QColor(Qt::green));

    dialogs_.Colors.push_back(QColor(Qt::red));
    colorDialog_.Execute(nullptr);
    ClickSample();
    EXPECT_EQ(dialogs_.LastColorInitial, QColor(Qt::red));
}

TEST_F(OptionsDialogTest, KeywordsAreReadFromTheFieldWhateverClosedTheDialog) {
    Open();
    QTest::keyClicks(form_.KeywordsEdit, "morje, ");
    form_.KeywordsEdit->insert(QString::fromUtf8("počitnice"));
    ClickCancel();
    EXPECT_EQ(form_.KeywordsText(), "morje, počitnice");
    EXPECT_EQ(style_.Keywords, ""); // nothing but Create reads the field
}

// The menu item's dots say that it opens a dialog; the dialog's title, taken
// from the item, goes without them in every language.
TEST_F(OptionsDialogTest, TheTitleIsTheMenuItemWithoutItsDots) {
    EXPECT_EQ(form_.windowTitle(), "Settings");
    const struct {
        LanguageNumber Language;
        const char* Title;
    } cases[] = {
        {Slovene, "Možnosti"},      {English, "Settings"},         {German, "Einstellungen"},
        {Spanish, "Configuración"}, {Portuguese, "Configurações"},
    };
    for (const auto& c : cases) {
        LanguageTexts texts;
        LoadLanguageTexts(texts, c.Language);
        form_.ApplyLanguageTexts(texts);
        EXPECT_EQ(form_.windowTitle(), QString::fromUtf8(c.Title)) << c.Language;
        EXPECT_EQ(texts[text::kSettingsItem], c.Title + std::string("..."))
            << "the menu item keeps them";
    }
}

TEST_F(OptionsDialogTest, LanguageSetsCaptionLabelsAndTransparentButNotOkCancel) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, Slovene);
    form_.ApplyLanguageTexts(texts);
    EXPECT_EQ(form_.windowTitle(), QString::fromUtf8("Možnosti"));
    EXPECT_EQ(form_.BorderWidthLabel->text(),
              QString::fromStdString(texts[text::kBorderWidthLabel]));
    EXPECT_EQ(form_.KeywordsLabel->text(), QString::fromStdString(texts[text::kKeywordsLabel]));
    EXPECT_EQ(form_.ColumnsLabel->text(), QString::fromStdString(texts[text::kColumnsLabel]));
    EXPECT_EQ(form_.TableColorLabel->text(), QString::fromStdString(texts[text::kTableColorLabel]));
    EXPECT_EQ(form_.TransparentButton->text(),
              QString::fromStdString(texts[text::kTransparentButton]));
    EXPECT_EQ(form_.ThumbnailsCheck->text(),
              QString::fromStdString(texts[text::kThumbnailsOnIndex]));
    EXPECT_EQ(form_.ThumbnailSizeLabel->text(),
              QString::fromStdString(texts[text::kThumbnailSizeLabel]));
    EXPECT_FALSE(texts[text::kThumbnailsOnIndex].empty());
    EXPECT_EQ(form_.ModernPagesCheck->text(),
              QString::fromStdString(texts[text::kModernPagesOption]));
    EXPECT_EQ(form_.CaptionsCheck->text(), QString::fromStdString(texts[text::kCaptionsOption]));
    EXPECT_EQ(form_.Utf8PagesCheck->text(), QString::fromStdString(texts[text::kUtf8PagesOption]));
    EXPECT_EQ(form_.OkButton->text(), "OK");
    EXPECT_EQ(form_.CancelButton->text(), "Cancel");
}

} // namespace
} // namespace ardok
