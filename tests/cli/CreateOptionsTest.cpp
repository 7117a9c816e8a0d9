#include "CreateOptions.h"

#include "LanguageTexts.h"
#include "SettingsTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ardok {
namespace {

using Args = std::vector<std::string>;

TEST(CreateOptionsTest, DefaultsAreThoseOfProgramStart) {
    const ParsedCreateOptions parsed = ParseCreateOptions({"pictures"});
    ASSERT_TRUE(parsed.Ok()) << parsed.UsageError;
    const CreateOptions& o = parsed.Options;
    EXPECT_EQ(o.Folder, "pictures");
    EXPECT_TRUE(o.Pictures.empty());
    EXPECT_EQ(o.Language, 2);
    EXPECT_FALSE(o.HasName);
    EXPECT_FALSE(o.HasTitle);
    EXPECT_EQ(o.Style.TitleSize, "+2");
    EXPECT_EQ(o.Style.TitleFace, "Times");
    EXPECT_FALSE(o.Bold);
    EXPECT_FALSE(o.Italic);
    EXPECT_EQ(o.Style.TextColor, "000000");
    EXPECT_EQ(o.Style.BackgroundColor, "FFFFB3");
    EXPECT_EQ(o.Style.TableColor, "");
    EXPECT_FALSE(o.Style.UseBackgroundPicture);
    EXPECT_FALSE(o.Style.AddMp3);
    EXPECT_EQ(o.Style.BorderWidth, 1);
    EXPECT_EQ(o.Style.Columns, 4);
    EXPECT_EQ(o.Style.Keywords, "");
    EXPECT_EQ(o.Style.HomePageAddress, setting::HomePageAddress.Default);
    EXPECT_FALSE(o.Quiet);
}

struct AcceptedCase {
    const char* Label;
    Args Words;
    std::function<void(const CreateOptions&)> Check;
};

class CreateOptionsAcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(CreateOptionsAcceptedTest, StoresTheValue) {
    const ParsedCreateOptions parsed = ParseCreateOptions(GetParam().Words);
    ASSERT_TRUE(parsed.Ok()) << parsed.UsageError;
    if (!parsed.Options.Help && !parsed.Options.Version) {
        EXPECT_EQ(parsed.Options.Folder, "F");
    }
    GetParam().Check(parsed.Options);
}

// One case per line reads best as a table.
// clang-format off
#define CHECK(expr) [](const CreateOptions& o) { expr; }

INSTANTIATE_TEST_SUITE_P(
    EveryOption, CreateOptionsAcceptedTest,
    ::testing::Values(
        AcceptedCase{"name_space", {"--name", "trip", "F"}, CHECK(EXPECT_TRUE(o.HasName); EXPECT_EQ(o.Name, "trip"))},
        AcceptedCase{"name_equals", {"--name=trip", "F"}, CHECK(EXPECT_EQ(o.Name, "trip"))},
        AcceptedCase{"name_with_dots_and_blanks", {"--name=..a b.", "F"}, CHECK(EXPECT_EQ(o.Name, "..a b."))},
        AcceptedCase{"title_space", {"--title", "Poletje na morju", "F"}, CHECK(EXPECT_TRUE(o.HasTitle); EXPECT_EQ(o.Title, "Poletje na morju"))},
        AcceptedCase{"title_equals_keeps_later_equals", {"--title=a=b", "F"}, CHECK(EXPECT_EQ(o.Title, "a=b"))},
        AcceptedCase{"title_value_may_start_with_dash", {"--title", "-x-", "F"}, CHECK(EXPECT_EQ(o.Title, "-x-"))},
        AcceptedCase{"language_1", {"--language", "1", "F"}, CHECK(EXPECT_EQ(o.Language, 1))},
        AcceptedCase{"language_5", {"--language=5", "F"}, CHECK(EXPECT_EQ(o.Language, 5))},
        AcceptedCase{"language_sl", {"--language=sl", "F"}, CHECK(EXPECT_EQ(o.Language, 1))},
        AcceptedCase{"language_en", {"--language", "en", "F"}, CHECK(EXPECT_EQ(o.Language, 2))},
        AcceptedCase{"language_de", {"--language", "de", "F"}, CHECK(EXPECT_EQ(o.Language, 3))},
        AcceptedCase{"language_es", {"--language=es", "F"}, CHECK(EXPECT_EQ(o.Language, 4))},
        AcceptedCase{"language_pt_upper", {"--language=PT", "F"}, CHECK(EXPECT_EQ(o.Language, 5))},
        AcceptedCase{"title_size_minus4", {"--title-size", "-4", "F"}, CHECK(EXPECT_EQ(o.Style.TitleSize, "-4"))},
        AcceptedCase{"title_size_0", {"--title-size=0", "F"}, CHECK(EXPECT_EQ(o.Style.TitleSize, "0"))},
        AcceptedCase{"title_size_plus4", {"--title-size=+4", "F"}, CHECK(EXPECT_EQ(o.Style.TitleSize, "+4"))},
        AcceptedCase{"title_size_unsigned_1", {"--title-size", "1", "F"}, CHECK(EXPECT_EQ(o.Style.TitleSize, "+1"))},
        AcceptedCase{"title_face_lower", {"--title-face", "arial", "F"}, CHECK(EXPECT_EQ(o.Style.TitleFace, "Arial"))},
        AcceptedCase{"title_face_upper", {"--title-face=COURIER", "F"}, CHECK(EXPECT_EQ(o.Style.TitleFace, "Courier"))},
        AcceptedCase{"bold", {"--bold", "F"}, CHECK(EXPECT_TRUE(o.Bold); EXPECT_FALSE(o.Italic))},
        AcceptedCase{"italic", {"F", "--italic"}, CHECK(EXPECT_TRUE(o.Italic); EXPECT_FALSE(o.Bold))},
        AcceptedCase{"text_color_case_kept", {"--text-color", "ab12Cd", "F"}, CHECK(EXPECT_EQ(o.Style.TextColor, "ab12Cd"))},
        AcceptedCase{"text_color_hash_dropped", {"--text-color=#0000FF", "F"}, CHECK(EXPECT_EQ(o.Style.TextColor, "0000FF"))},
        AcceptedCase{"background_color", {"--background-color=ffeedd", "F"}, CHECK(EXPECT_EQ(o.Style.BackgroundColor, "ffeedd"))},
        AcceptedCase{"background_color_hash_dropped", {"--background-color", "#FFFFB3", "F"}, CHECK(EXPECT_EQ(o.Style.BackgroundColor, "FFFFB3"))},
        AcceptedCase{"table_color_gets_hash", {"--table-color", "00FF7f", "F"}, CHECK(EXPECT_EQ(o.Style.TableColor, "#00FF7F"))},
        AcceptedCase{"background_picture_bare", {"--background-picture", "bg.gif", "F"}, CHECK(EXPECT_TRUE(o.Style.UseBackgroundPicture); EXPECT_EQ(o.Style.BackgroundPicture, "bg.gif"))},
        AcceptedCase{"background_picture_path_keeps_name", {"--background-picture=/far/away/bg.jpg", "F"}, CHECK(EXPECT_TRUE(o.Style.UseBackgroundPicture); EXPECT_EQ(o.Style.BackgroundPicture, "bg.jpg"); EXPECT_EQ(o.Style.BackgroundPictureSource, "/far/away/bg.jpg"))},
        AcceptedCase{"mp3", {"--mp3", "F"}, CHECK(EXPECT_TRUE(o.Style.AddMp3))},
        AcceptedCase{"border_0", {"--border", "0", "F"}, CHECK(EXPECT_EQ(o.Style.BorderWidth, 0))},
        AcceptedCase{"border_100", {"--border=100", "F"}, CHECK(EXPECT_EQ(o.Style.BorderWidth, 100))},
        AcceptedCase{"columns_1", {"--columns", "1", "F"}, CHECK(EXPECT_EQ(o.Style.Columns, 1))},
        AcceptedCase{"columns_20", {"--columns=20", "F"}, CHECK(EXPECT_EQ(o.Style.Columns, 20))},
        AcceptedCase{"keywords_blank", {"--keywords", " ", "F"}, CHECK(EXPECT_EQ(o.Style.Keywords, " "))},
        AcceptedCase{"home_page", {"--home-page=https://example.org/", "F"}, CHECK(EXPECT_EQ(o.Style.HomePageAddress, "https://example.org/"))},
        AcceptedCase{"thumbnails_off_by_default", {"F"}, CHECK(EXPECT_FALSE(o.Style.Thumbnails); EXPECT_EQ(o.Style.ThumbnailSize, 160))},
        AcceptedCase{"thumbnails", {"--thumbnails", "F"}, CHECK(EXPECT_TRUE(o.Style.Thumbnails); EXPECT_EQ(o.Style.ThumbnailSize, 160))},
        AcceptedCase{"thumbnail_size_64", {"--thumbnail-size", "64", "F"}, CHECK(EXPECT_TRUE(o.Style.Thumbnails); EXPECT_EQ(o.Style.ThumbnailSize, 64))},
        AcceptedCase{"thumbnail_size_640", {"F", "--thumbnail-size=640", "--thumbnails"}, CHECK(EXPECT_TRUE(o.Style.Thumbnails); EXPECT_EQ(o.Style.ThumbnailSize, 640))},
        AcceptedCase{"classic_pages_by_default", {"F"}, CHECK(EXPECT_FALSE(o.Style.ModernPages); EXPECT_FALSE(o.Style.Captions); EXPECT_FALSE(o.Style.Utf8Pages))},
        AcceptedCase{"modern_pages", {"--modern-pages", "F"}, CHECK(EXPECT_TRUE(o.Style.ModernPages); EXPECT_FALSE(o.Style.Captions); EXPECT_FALSE(o.Style.Utf8Pages))},
        AcceptedCase{"web_copies_off_by_default", {"F"}, CHECK(EXPECT_FALSE(o.Style.WebCopies); EXPECT_EQ(o.Style.WebCopySize, 1600); EXPECT_TRUE(o.Style.PublishOriginals))},
        AcceptedCase{"web_copies", {"--web-copies", "F"}, CHECK(EXPECT_TRUE(o.Style.WebCopies); EXPECT_EQ(o.Style.WebCopySize, 1600))},
        AcceptedCase{"web_copy_size_implies_them", {"--web-copy-size=640", "F"}, CHECK(EXPECT_TRUE(o.Style.WebCopies); EXPECT_EQ(o.Style.WebCopySize, 640))},
        AcceptedCase{"web_copy_size_4096_no_originals", {"F", "--no-originals", "--web-copy-size", "4096"}, CHECK(EXPECT_TRUE(o.Style.WebCopies); EXPECT_EQ(o.Style.WebCopySize, 4096); EXPECT_FALSE(o.Style.PublishOriginals))},
        AcceptedCase{"captions_and_utf8_in_any_order", {"--utf8", "--captions", "F", "--modern-pages"}, CHECK(EXPECT_TRUE(o.Style.ModernPages); EXPECT_TRUE(o.Style.Captions); EXPECT_TRUE(o.Style.Utf8Pages))},
        AcceptedCase{"quiet", {"--quiet", "F"}, CHECK(EXPECT_TRUE(o.Quiet))},
        AcceptedCase{"help_ends_parsing", {"--help", "--no-such-option"}, CHECK(EXPECT_TRUE(o.Help))},
        AcceptedCase{"version", {"--version"}, CHECK(EXPECT_TRUE(o.Version))},
        AcceptedCase{"pictures_in_order", {"F", "b.jpg", "--bold", "a.JPG"}, CHECK(EXPECT_EQ(o.Pictures, (Args{"b.jpg", "a.JPG"})))},
        AcceptedCase{"double_dash_ends_options", {"--", "F", "--bold", "-x.jpg"}, CHECK(EXPECT_FALSE(o.Bold); EXPECT_EQ(o.Pictures, (Args{"--bold", "-x.jpg"})))},
        AcceptedCase{"single_dash_is_an_operand", {"F", "-"}, CHECK(EXPECT_EQ(o.Pictures, (Args{"-"})))},
        AcceptedCase{"later_value_wins", {"--columns=3", "--columns", "5", "F"}, CHECK(EXPECT_EQ(o.Style.Columns, 5))}),
    [](const ::testing::TestParamInfo<AcceptedCase>& info) { return info.param.Label; });
// clang-format on

struct RefusedCase {
    const char* Label;
    Args Words;
    const char* MessagePart;
};

class CreateOptionsRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CreateOptionsRefusedTest, IsAUsageErrorNamingTheProblem) {
    const ParsedCreateOptions parsed = ParseCreateOptions(GetParam().Words);
    ASSERT_FALSE(parsed.Ok());
    EXPECT_NE(parsed.UsageError.find(GetParam().MessagePart), std::string::npos)
        << parsed.UsageError;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CreateOptionsRefusedTest,
    ::testing::Values(
        RefusedCase{"no_folder", {}, "missing FOLDER"},
        RefusedCase{"only_options", {"--bold"}, "missing FOLDER"},
        RefusedCase{"unknown_long", {"--colour=red", "F"}, "'--colour'"},
        RefusedCase{"unknown_short", {"-q", "F"}, "'-q'"},
        RefusedCase{"prefix_is_not_enough", {"--col=3", "F"}, "'--col'"},
        RefusedCase{"missing_value", {"F", "--title"}, "'--title' needs a value"},
        RefusedCase{"flag_with_value", {"--bold=yes", "F"}, "'--bold' takes no value"},
        RefusedCase{"language_0", {"--language=0", "F"}, "unknown language '0'"},
        RefusedCase{"language_6", {"--language", "6", "F"}, "unknown language '6'"},
        RefusedCase{"language_fr", {"--language=fr", "F"}, "unknown language 'fr'"},
        RefusedCase{"title_size_5", {"--title-size=5", "F"}, "title size '5'"},
        RefusedCase{"title_size_minus5", {"--title-size=-5", "F"}, "title size '-5'"},
        RefusedCase{"title_size_plus0", {"--title-size=+0", "F"}, "title size '+0'"},
        RefusedCase{"title_face", {"--title-face=Helvetica", "F"}, "'Helvetica'"},
        RefusedCase{"table_color_short", {"--table-color=FFF", "F"}, "table color 'FFF'"},
        RefusedCase{"text_color_name", {"--text-color=red", "F"}, "text color 'red'"},
        RefusedCase{"text_color_two_hashes", {"--text-color=##0000FF", "F"}, "text color '##0000FF'"},
        RefusedCase{"text_color_not_hex", {"--text-color", "#ab12z", "F"}, "text color '#ab12z'"},
        RefusedCase{"text_color_empty", {"--text-color=", "F"}, "text color ''"},
        RefusedCase{"text_color_long", {"--text-color=0000FF0", "F"}, "text color '0000FF0'"},
        RefusedCase{"background_color_short", {"--background-color=#FFF", "F"}, "background color '#FFF'"},
        RefusedCase{"name_empty", {"--name=", "F"}, "name ''"},
        RefusedCase{"name_dot", {"--name", ".", "F"}, "name '.'"},
        RefusedCase{"name_dotdot", {"--name=..", "F"}, "name '..'"},
        RefusedCase{"name_with_slash", {"--name=sub/trip", "F"}, "name 'sub/trip'"},
        RefusedCase{"table_color_hash", {"--table-color=#FFFFFF", "F"}, "'#FFFFFF'"},
        RefusedCase{"table_color_not_hex", {"--table-color=GG0000", "F"}, "'GG0000'"},
        RefusedCase{"background_picture_folder",
                    {"--background-picture=pics/", "F"},
                    "does not name a file"},
        RefusedCase{
            "background_picture_empty", {"--background-picture=", "F"}, "does not name a file"},
        RefusedCase{"border_101", {"--border=101", "F"}, "border '101'"},
        RefusedCase{"border_negative", {"--border=-1", "F"}, "border '-1'"},
        RefusedCase{"border_not_number", {"--border=1e2", "F"}, "border '1e2'"},
        RefusedCase{"border_empty", {"--border=", "F"}, "border ''"},
        RefusedCase{"columns_0", {"--columns", "0", "F"}, "columns '0'"},
        RefusedCase{"columns_21", {"--columns=21", "F"}, "columns '21'"},
        RefusedCase{"columns_huge", {"--columns=99999999999999", "F"}, "columns '9"},
        RefusedCase{"thumbnail_size_63", {"--thumbnail-size=63", "F"}, "thumbnail size '63' is not a whole number from 64 to 640"},
        RefusedCase{"thumbnail_size_641", {"--thumbnail-size", "641", "F"}, "thumbnail size '641'"},
        RefusedCase{"thumbnail_size_not_number", {"--thumbnail-size=big", "F"}, "thumbnail size 'big'"},
        RefusedCase{"thumbnails_takes_no_value", {"--thumbnails=1", "F"}, "takes no value"},
        RefusedCase{"utf8_without_modern_pages", {"--utf8", "F"}, "--utf8 needs --modern-pages"},
        RefusedCase{"web_copy_size_639", {"--web-copy-size=639", "F"}, "web copy size '639' is not a whole number from 640 to 4096"},
        RefusedCase{"web_copy_size_4097", {"--web-copy-size", "4097", "F"}, "web copy size '4097'"},
        RefusedCase{"no_originals_without_web_copies", {"--no-originals", "F"}, "--no-originals needs --web-copies"},
        RefusedCase{"captions_without_modern_pages", {"F", "--captions"}, "--captions needs --modern-pages"},
        RefusedCase{"modern_pages_takes_no_value", {"--modern-pages=yes", "F"}, "takes no value"},
        RefusedCase{"picture_with_slash", {"F", "sub/a.jpg"}, "picture 'sub/a.jpg'"},
        RefusedCase{"picture_dot", {"F", "."}, "picture '.'"},
        RefusedCase{"picture_dotdot", {"F", "a.jpg", ".."}, "picture '..'"},
        RefusedCase{"picture_empty", {"F", ""}, "picture ''"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.Label; });

TEST(CreateOptionsTest, GallerySettingsTakeNameAndTitleFromTheLanguage) {
    LanguageTexts german;
    LoadLanguageTexts(german, 3);
    const ParsedCreateOptions parsed =
        ParseCreateOptions({"--language=de", "--bold", "--italic", "--table-color=102030", "F"});
    ASSERT_TRUE(parsed.Ok());
    const GallerySettings s = parsed.Options.ToGallerySettings("/abs/F", german);
    EXPECT_EQ(s.Folder, "/abs/F");
    EXPECT_EQ(s.BaseName, german[text::kDefaultBaseName]);
    EXPECT_EQ(s.Title, german[text::kDefaultTitle]);
    EXPECT_EQ(s.BoldOpen, "<B>");
    EXPECT_EQ(s.BoldClose, "</B>");
    EXPECT_EQ(s.ItalicOpen, "<I>");
    EXPECT_EQ(s.ItalicClose, "</I>");
    EXPECT_EQ(s.TableColor, "#102030");
    EXPECT_EQ(s.PreviousText, german[text::kPreviousLink]);
    EXPECT_EQ(s.OfWord, german[text::kOfWord]);
    EXPECT_EQ(s.HomePageAddress, setting::HomePageAddress.Default);

    const ParsedCreateOptions named = ParseCreateOptions({"--name=trip", "--title=T", "F"});
    const GallerySettings t = named.Options.ToGallerySettings("/abs/F", german);
    EXPECT_EQ(t.BaseName, "trip");
    EXPECT_EQ(t.Title, "T");
    EXPECT_EQ(t.BoldOpen, "");
    EXPECT_EQ(t.ItalicClose, "");
}

} // namespace
} // namespace ardok
