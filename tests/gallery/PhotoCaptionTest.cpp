#include "PhotoCaption.h"

#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#ifdef ARDOK_WITH_CAPTIONS
#include "RgbPictures.h"
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
#include <exiv2/exiv2.hpp>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#endif

#include <functional>
#include <ostream>
#include <string>

namespace ardok {
namespace {

struct CleanCase {
    const char* name;
    std::string stored;
    std::string shown;
};

void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << c.name;
}

class CleanDescriptionTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanDescriptionTest, OneTrimmedLineOfUtf8) {
    EXPECT_EQ(CleanDescription(GetParam().stored), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CleanDescriptionTest,
    ::testing::Values(CleanCase{"Utf8Kept", "Sončni zahod nad Piranom", "Sončni zahod nad Piranom"},
                      CleanCase{"Latin1Read", "Caf\xE9 au lait", "Café au lait"},
                      CleanCase{"LinesAndTabsBecomeBlanks", " Two\r\nlines\tand  tab \n",
                                "Two lines and tab"},
                      CleanCase{"TrailingNuls", std::string("Dunes\0\0\0", 8), "Dunes"},
                      CleanCase{"OnlyBlanks", "        ", ""},
                      CleanCase{"CameraText", "OLYMPUS DIGITAL CAMERA         ", ""},
                      CleanCase{"CameraTextAnyCase", "sony dsc", ""},
                      CleanCase{"CameraWordsInARealDescription", "My new digital camera",
                                "My new digital camera"},
                      // Markup is text: the page escapes it like any other.
                      CleanCase{"MarkupKept", "<b>bold</b> & more", "<b>bold</b> & more"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
    const char* name;
    std::string stored;
    bool read;
    std::string machine; // MachineDateTaken when read
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class DateTakenTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTakenTest, ReadsTheFormsPhotosStore) {
    PhotoCaption caption;
    EXPECT_EQ(ParseDateTaken(GetParam().stored, caption), GetParam().read);
    EXPECT_EQ(MachineDateTaken(caption), GetParam().machine);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DateTakenTest,
    ::testing::Values(DateCase{"Exif", "2024:07:14 18:03:11", true, "2024-07-14T18:03:11"},
                      DateCase{"XmpWithZone", "2024-07-14T18:03:11+02:00", true,
                               "2024-07-14T18:03:11"},
                      DateCase{"XmpDateOnly", "2024-07-14", true, "2024-07-14"},
                      DateCase{"XmpMinutesOnly", "2024-07-14T18:03", true, "2024-07-14"},
                      DateCase{"IptcCompact", "20240714", true, "2024-07-14"},
                      DateCase{"LeapDay", "2024:02:29 00:00:00", true, "2024-02-29T00:00:00"},
                      DateCase{"NoLeapDay", "2023:02:29 00:00:00", false, ""},
                      DateCase{"ClockNeverSet", "0000:00:00 00:00:00", false, ""},
                      DateCase{"Blank", "    :  :     :  :  ", false, ""},
                      DateCase{"YearAndMonthOnly", "2024-07", false, ""},
                      DateCase{"MonthThirteen", "2024:13:01 10:00:00", false, ""},
                      DateCase{"BadTimeKeepsTheDate", "2024:07:14 25:61:00", true, "2024-07-14"},
                      DateCase{"Empty", "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTakenTest, EachLanguagePatternWritesItsForm) {
    PhotoCaption caption;
    ASSERT_TRUE(ParseDateTaken("2024:07:04 18:03:11", caption));
    EXPECT_EQ(FormatDateTaken(caption, "D. M. YYYY"), "4. 7. 2024");
    EXPECT_EQ(FormatDateTaken(caption, "YYYY-MM-DD"), "2024-07-04");
    EXPECT_EQ(FormatDateTaken(caption, "DD.MM.YYYY"), "04.07.2024");
    EXPECT_EQ(FormatDateTaken(caption, "DD/MM/YYYY"), "04/07/2024");
    EXPECT_EQ(FormatDateTaken(PhotoCaption{}, "DD/MM/YYYY"), "");
}

#ifdef ARDOK_WITH_CAPTIONS

namespace fs = std::filesystem;
using test::TempFolder;

// A small real JPEG with the metadata the case writes through libexiv2.
void WritePhoto(
    const fs::path& path,
    const std::function<void(Exiv2::XmpData&, Exiv2::IptcData&, Exiv2::ExifData&)>& metadata) {
    test::WriteJpeg(path, test::Paint(16, 16, [](int x, int) {
                        return test::Rgb{x * 16, 90, 200};
                    }));
#ifdef EXV_UNICODE_PATH
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.wstring());
#else
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.string());
#endif
    image->readMetadata();
    metadata(image->xmpData(), image->iptcData(), image->exifData());
    image->writeMetadata();
}

void Describe(Exiv2::XmpData& xmp, std::initializer_list<const char*> alternatives) {
    Exiv2::LangAltValue value;
    for (const char* alternative : alternatives)
        value.read(alternative);
    xmp.add(Exiv2::XmpKey("Xmp.dc.description"), &value);
}

struct ReadCase {
    const char* name;
    std::function<void(Exiv2::XmpData&, Exiv2::IptcData&, Exiv2::ExifData&)> metadata;
    const char* language;
    std::string description;
    std::string date; // MachineDateTaken
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadPhotoCaptionTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPhotoCaptionTest, TakesTheBestSourceOfEach) {
    TempFolder folder;
    WritePhoto(folder / "photo.jpg", GetParam().metadata);
    const PhotoCaption caption =
        ReadPhotoCaption((folder / "photo.jpg").string(), GetParam().language);
    EXPECT_EQ(caption.Description, GetParam().description);
    EXPECT_EQ(MachineDateTaken(caption), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ReadPhotoCaptionTest,
    ::testing::Values(ReadCase{"XmpInThePagesLanguage",
                               [](auto& xmp, auto&, auto&) {
                                   Describe(xmp, {"lang=x-default Sunset", "lang=sl Sončni zahod"});
                               },
                               "sl", "Sončni zahod", ""},
                      ReadCase{"XmpDefaultForAnotherLanguage",
                               [](auto& xmp, auto&, auto&) {
                                   Describe(xmp, {"lang=x-default Sunset", "lang=sl Sončni zahod"});
                               },
                               "de", "Sunset", ""},
                      ReadCase{
                          "XmpRegionalAlternative",
                          [](auto& xmp, auto&, auto&) {
                              Describe(xmp, {"lang=x-default Colour", "lang=en-GB Colour (GB)"});
                          },
                          "en", "Colour (GB)", ""},
                      ReadCase{"XmpBeforeIptcAndExif",
                               [](auto& xmp, auto& iptc, auto& exif) {
                                   Describe(xmp, {"lang=x-default From XMP"});
                                   iptc["Iptc.Application2.Caption"] = "From IPTC";
                                   exif["Exif.Image.ImageDescription"] = "From EXIF";
                                   exif["Exif.Photo.DateTimeOriginal"] = "2019:12:31 23:59:58";
                                   xmp["Xmp.photoshop.DateCreated"] = "2001-01-01";
                               },
                               "en", "From XMP", "2019-12-31T23:59:58"},
                      ReadCase{"IptcWhereTheCameraTextStandsInExif",
                               [](auto&, auto& iptc, auto& exif) {
                                   exif["Exif.Image.ImageDescription"] = "OLYMPUS DIGITAL CAMERA";
                                   iptc["Iptc.Application2.Caption"] = "Harbour at dawn";
                                   iptc["Iptc.Application2.DateCreated"] = "2021-03-04";
                                   iptc["Iptc.Application2.TimeCreated"] = "10:20:30+01:00";
                               },
                               "en", "Harbour at dawn", "2021-03-04T10:20:30"},
                      ReadCase{"ExifOnly",
                               [](auto&, auto&, auto& exif) {
                                   exif["Exif.Image.ImageDescription"] = "Dunes";
                                   exif["Exif.Photo.DateTimeOriginal"] = "2018:06:01 07:08:09";
                               },
                               "en", "Dunes", "2018-06-01T07:08:09"},
                      ReadCase{"DateFromXmpWhenExifHasNone",
                               [](auto& xmp, auto&, auto&) {
                                   xmp["Xmp.exif.DateTimeOriginal"] = "2017-05-06T11:12:13+02:00";
                               },
                               "en", "", "2017-05-06T11:12:13"},
                      ReadCase{"NoMetadata", [](auto&, auto&, auto&) {}, "en", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are UTF-8 inside; Windows opens a narrow name in its ANSI code page,
// where these letters are not.
TEST(ReadPhotoCaptionTest, ReadsAPhotoWhoseNameNoCodePageHolds) {
    TempFolder folder;
    const fs::path photo = folder.Path() / fs::u8path(u8"Ψάρια 金魚 čmrlj.jpg");
    WritePhoto(photo, [](auto& xmp, auto&, auto& exif) {
        Describe(xmp, {u8"lang=x-default Ribice 金魚"});
        exif["Exif.Photo.DateTimeOriginal"] = "2020:08:09 10:11:12";
    });
    const PhotoCaption caption = ReadPhotoCaption(photo.u8string(), "sl");
    EXPECT_EQ(caption.Description, u8"Ribice 金魚");
    EXPECT_EQ(MachineDateTaken(caption), "2020-08-09T10:11:12");
}

// A caption never stops a run: whatever cannot be read simply has none.
TEST(ReadPhotoCaptionTest, WhatCannotBeReadHasNoCaption) {
    TempFolder folder;
    test::WriteFile(folder / "text.jpg", "not a picture at all");
    WritePhoto(folder / "whole.jpg", [](auto&, auto&, auto& exif) {
        exif["Exif.Image.ImageDescription"] = "A long enough description to be cut off";
    });
    const std::string whole = test::ReadFile(folder / "whole.jpg");
    test::WriteFile(folder / "cut.jpg", whole.substr(0, 40));
    for (const char* name : {"text.jpg", "cut.jpg", "missing.jpg", ""})
        EXPECT_TRUE(ReadPhotoCaption((folder / name).string(), "en").Empty()) << name;
    EXPECT_TRUE(PhotoCaptionsAvailable());
}

#endif

} // namespace
} // namespace ardok
