#include "PhotoLocation.h"

#include "DecodedPixels.h"
#include "Exiftool.h"
#include "JpegDecoder.h"
#include "ModernFixtures.h"
#include "PngDecoder.h"
#include "TempFolder.h"
#include "WebpDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ardok {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

std::uint32_t Colours(int x, int y) {
    return test::Quadrants(x, y, 40, 30);
}

Bytes Segment(int marker, const std::string& payload) {
    const std::size_t length = payload.size() + 2;
    std::string segment = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    segment += payload;
    return Bytes(segment.begin(), segment.end());
}

// A JPEG with its EXIF block and XMP packet where cameras put them.
Bytes JpegWith(const test::Metadata& meta) {
    const Bytes jpeg = test::MakeJpeg(40, 30, Colours);
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    if (!meta.Exif.empty()) {
        const Bytes exif = Segment(0xE1, std::string("Exif\0\0", 6) + meta.Exif);
        out.insert(out.end(), exif.begin(), exif.end());
    }
    if (!meta.Xmp.empty()) {
        const Bytes xmp =
            Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + meta.Xmp);
        out.insert(out.end(), xmp.begin(), xmp.end());
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The same place written as XMP elements rather than attributes.
std::string XmpElements(int latitude) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:e=\"http://ns.adobe.com/exif/1.0/\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><e:GPSLatitude>" +
           std::to_string(latitude) +
           ",30.25N</e:GPSLatitude><e:GPSVersionID>2.3.0.0</e:GPSVersionID><e:GPSTimeStamp/>"
           "<dc:title>Lake</dc:title></rdf:Description></rdf:RDF></x:xmpmeta>";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// exiftool's report of the tags asked for, one "Tag: value" per line.
std::string Exiftool(const fs::path& path, std::vector<std::string> tags) {
    std::vector<std::string> arguments{"-q", "-q", "-m", "-S"};
    arguments.insert(arguments.end(), tags.begin(), tags.end());
    arguments.push_back(test::ExiftoolPath(path));
    return test::RunExiftool(arguments);
}

std::vector<std::uint8_t> Pixels(const fs::path& path) {
    const std::string name = path.string();
    std::optional<DecodedPicture> picture;
    if (path.extension() == ".jpg")
        picture = JpegDecoder().DecodeFile(name, {});
    else if (path.extension() == ".png")
        picture = PngDecoder().DecodeFile(name, {});
    else
        picture = WebpDecoder().DecodeFile(name, {});
    return picture ? picture->Pixels : std::vector<std::uint8_t>();
}

struct LocationCase {
    const char* Name;
    const char* File;
    std::function<Bytes()> Make;
    bool Located;
};

class PhotoLocationTest : public ::testing::TestWithParam<LocationCase> {
protected:
    test::TempFolder folder_{"photo-location"};
};

// Found where a camera, a phone or an editor writes it; a copy without it
// keeps every other field and the same pixels, and the user's file stays as
// it was. exiftool, read back, agrees.
TEST_P(PhotoLocationTest, FoundAndTakenOutOfACopy) {
    const LocationCase& c = GetParam();
    const fs::path original = folder_ / c.File;
    test::WriteFile(original.string(), c.Make());
    const std::string before = ReadAll(original);
    std::string why;
    EXPECT_EQ(HoldsLocation(original.string(), &why), c.Located) << why;
    EXPECT_TRUE(why.empty()) << why;

    const fs::path copy = folder_ / (std::string("copy-") + c.File);
    ASSERT_EQ(CopyWithoutLocation(original.string(), copy.string()), "");
    EXPECT_FALSE(HoldsLocation(copy.string()));
    EXPECT_EQ(ReadAll(original), before);
    if (!c.Located) {
        EXPECT_EQ(ReadAll(copy), before) << "nothing to take out, nothing changed";
    }
    EXPECT_EQ(Pixels(copy), Pixels(original));
    EXPECT_FALSE(Pixels(copy).empty());

    if (!test::HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed";
    const std::string gps = Exiftool(original, {"-gps:GPSLatitude", "-xmp:GPSLatitude"});
    EXPECT_EQ(gps.find("GPSLatitude") != std::string::npos, c.Located) << gps;
    const std::string left = Exiftool(copy, {"-gps:all", "-xmp-exif:all", "-Warning"});
    EXPECT_EQ(left.find("GPS"), std::string::npos) << left;
    EXPECT_EQ(left.find("Warning"), std::string::npos) << left;
    // The other fields are still there.
    EXPECT_EQ(Exiftool(copy, {"-Orientation", "-n"}), Exiftool(original, {"-Orientation", "-n"}));
    EXPECT_EQ(Exiftool(copy, {"-xmp:Description", "-xmp:Title"}),
              Exiftool(original, {"-xmp:Description", "-xmp:Title"}));
}

test::Metadata Meta(std::string exif, std::string xmp) {
    test::Metadata meta;
    meta.Exif = std::move(exif);
    meta.Xmp = std::move(xmp);
    return meta;
}

test::PngOptions PngMeta(test::Metadata meta, bool after = false) {
    test::PngOptions options;
    options.Meta = std::move(meta);
    options.ExifAfterData = after;
    return options;
}

test::WebpOptions WebpMeta(test::Metadata meta) {
    test::WebpOptions options;
    options.Lossless = true;
    options.Meta = std::move(meta);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PhotoLocationTest,
    ::testing::Values(
        LocationCase{"JpegExif", "a.jpg",
                     [] { return JpegWith(Meta(test::ExifTiff(6, 46, 14), "")); }, true},
        LocationCase{"JpegXmp", "b.jpg",
                     [] { return JpegWith(Meta(test::ExifTiff(3), test::XmpPacket("Lake", 46))); },
                     true},
        LocationCase{"JpegXmpElements", "c.jpg",
                     [] { return JpegWith(Meta(test::ExifTiff(1), XmpElements(46))); }, true},
        LocationCase{"JpegWithout", "d.jpg",
                     [] { return JpegWith(Meta(test::ExifTiff(6), test::XmpPacket("Lake"))); },
                     false},
        LocationCase{"PngExifAfterTheData", "e.png",
                     [] {
                         return test::MakePng(40, 30, Colours,
                                              PngMeta(Meta(test::ExifTiff(6, 46, 14), ""), true));
                     },
                     true},
        LocationCase{"PngXmp", "f.png",
                     [] {
                         return test::MakePng(40, 30, Colours,
                                              PngMeta(Meta("", test::XmpPacket("Lake", 46))));
                     },
                     true},
        LocationCase{
            "PngWithout", "g.png",
            [] { return test::MakePng(40, 30, Colours, PngMeta(Meta(test::ExifTiff(6), ""))); },
            false},
        LocationCase{"WebpExifAndXmp", "h.webp",
                     [] {
                         return test::MakeWebp(40, 30, Colours,
                                               WebpMeta(Meta(test::ExifTiff(8, 46, 14),
                                                             test::XmpPacket("Lake", 46))));
                     },
                     true},
        LocationCase{
            "WebpWithout", "i.webp",
            [] { return test::MakeWebp(40, 30, Colours, WebpMeta(Meta(test::ExifTiff(8), ""))); },
            false}),
    [](const ::testing::TestParamInfo<LocationCase>& info) {
        return std::string(info.param.Name);
    });

// A GPS block that only names its version tells no place; one whose place
// cannot be read is taken to tell one, and its pointer goes all the same.
TEST(PhotoLocationEdgesTest, VersionOnlyAndUnreadableBlocks) {
    test::TempFolder folder("photo-location");
    std::string versionOnly = test::ExifTiff(1, 46, 14);
    // The GPS block's count of entries (after the header and the first IFD of
    // two entries): keep only the first, the version.
    versionOnly[38] = 1;
    versionOnly[39] = 0;
    const fs::path version = folder / "version.jpg";
    test::WriteFile(version.string(), JpegWith(Meta(versionOnly, "")));
    EXPECT_FALSE(HoldsLocation(version.string()));

    std::string wild = test::ExifTiff(1, 46, 14);
    wild[30] = wild[31] = wild[32] = wild[33] = '\x7F'; // the GPS pointer, far beyond the data
    const fs::path unreadable = folder / "wild.jpg";
    test::WriteFile(unreadable.string(), JpegWith(Meta(wild, "")));
    EXPECT_TRUE(HoldsLocation(unreadable.string()));
    const fs::path copy = folder / "copy.jpg";
    EXPECT_EQ(CopyWithoutLocation(unreadable.string(), copy.string()), "");
    EXPECT_FALSE(HoldsLocation(copy.string()));

    EXPECT_FALSE(HoldsLocation((folder / "none.jpg").string()));
    EXPECT_NE(CopyWithoutLocation((folder / "none.jpg").string(), copy.string()), "");
}

} // namespace
} // namespace ardok
