#include "GallerySettings.h"

#include "LanguageTexts.h"
#include "TextNumbers.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

TEST(GallerySettingsTest, PageTextsComeFromTheirOwnSlots) {
    LanguageTexts texts;
    for (int n = 301; n <= 307; ++n)
        texts.Set(n, "text " + std::to_string(n));
    texts.Set(text::kPageLanguage, "text 920");
    texts.Set(text::kDateTakenPattern, "text 924");
    GallerySettings s;
    ApplyPageTexts(s, texts);
    EXPECT_EQ(s.PreviousText, "text 301");
    EXPECT_EQ(s.IndexText, "text 302");
    EXPECT_EQ(s.NextText, "text 303");
    EXPECT_EQ(s.CreatedWithText, "text 304");
    EXPECT_EQ(s.GalleryPrefix, "text 305");
    EXPECT_EQ(s.ImageWord, "text 306");
    EXPECT_EQ(s.OfWord, "text 307");
    EXPECT_EQ(s.PageLanguage, "text 920");
    EXPECT_EQ(s.DateTakenPattern, "text 924");
}

TEST(GallerySettingsTest, DefaultsOfProgramStart) {
    const GallerySettings s;
    EXPECT_EQ(s.TitleSize, "+2");
    EXPECT_EQ(s.TitleFace, "Times");
    EXPECT_EQ(s.TextColor, "000000");
    EXPECT_EQ(s.BackgroundColor, "FFFFB3");
    EXPECT_EQ(s.TableColor, "");
    EXPECT_EQ(s.BorderWidth, 1);
    EXPECT_EQ(s.Columns, 4);
    EXPECT_FALSE(s.UseBackgroundPicture);
    EXPECT_FALSE(s.AddMp3);
    EXPECT_TRUE(s.BoldOpen.empty() && s.BoldClose.empty() && s.ItalicOpen.empty() &&
                s.ItalicClose.empty());
}

} // namespace
} // namespace ardok
