#include "PictureLoader.h"
#include "PictureFormat.h"

#include "PictureFixtures.h"
#ifdef ARDOK_TEST_MODERN_FORMATS
#include "ModernFixtures.h"
#endif

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ardok {
namespace {

using test::Bytes;

Bytes QtEncoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return Bytes(data.begin(), data.end());
}

QImage Filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

bool NearColour(QRgb got, QColor want) {
    return std::abs(qRed(got) - want.red()) < 32 && std::abs(qGreen(got) - want.green()) < 32 &&
           std::abs(qBlue(got) - want.blue()) < 32;
}

TEST(PictureLoaderTest, FormatsFollowTheExtensionWithoutRegardToCase) {
    struct Case {
        const char* Name;
        PictureFormat Format;
    } cases[] = {
        {"a.jpg", PictureFormat::Jpeg},
        {"A.JPEG", PictureFormat::Jpeg},
        {"b.Jpe", PictureFormat::Jpeg},
        {"c.GIF", PictureFormat::Gif},
        {"d.bmp", PictureFormat::Bmp},
        {"e.ICO", PictureFormat::Icon},
        {"f.wmf", PictureFormat::Wmf},
        {"g.Emf", PictureFormat::Emf},
        {"h.png", PictureFormat::Png},
        {"i.WebP", PictureFormat::Webp},
        {"phone.HEIC", PictureFormat::Heif},
        {"k.heif", PictureFormat::Heif},
        {"l.tif", PictureFormat::Unknown},
        {"jpg", PictureFormat::Unknown},
        {"x.jpg/readme", PictureFormat::Unknown},
        {"x.jpg.txt", PictureFormat::Unknown},
        {"/pictures/z.tar.jpg", PictureFormat::Jpeg},
        {"", PictureFormat::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFormatOf(c.Name), c.Format) << c.Name;
}

TEST(PictureLoaderTest, LoadsEveryFormatByExtensionAndRefusesTheRest) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Bytes jpeg =
        test::MakeJpeg(40, 30, [](int x, int y) { return test::Quadrants(x, y, 40, 30); });
    const Bytes gif = test::MakeGif(
        3, 2, {test::GifFrame{0, 0, 3, 2, false, 0, test::IndexesOf(3, {0, 1, 1, 1, 1, 1})}});
    const QColor red(255, 0, 0);
#ifdef ARDOK_TEST_MODERN_FORMATS
    const auto quadrants = [](int x, int y) { return test::Quadrants(x, y, 40, 30); };
    const Bytes png = test::MakePng(40, 30, quadrants);
    test::HeifOptions turned;
    turned.Orientation = 6; // the preview shows it as phones do: upright
    const Bytes heic = test::MakeHeif(40, 30, quadrants, turned);
#endif
    // Metafiles whose headers lie: the libraries would trust them.
    Bytes wmfHugeRecord = test::MakeWmf(100, 50);
    for (int i = 22 + 12; i < 22 + 16; ++i)
        wmfHugeRecord[i] = 0xFF; // largest record: 4 G words
    Bytes emfWildDescription = test::MakeEmf(100, 50);
    emfWildDescription[60] = 5;    // 5 characters ...
    emfWildDescription[66] = 0xFF; // ... at 16 MB into a small file
    Bytes emfNoSize = test::MakeEmf(100, 50);
    for (int rect : {8, 24}) { // bounds and frame: left, top at +2 G; right, bottom at -2 G
        for (int i = 0; i < 16; ++i)
            emfNoSize[rect + i] = i < 8 ? (i % 4 == 3 ? 0x7F : 0xFF) : (i % 4 == 3 ? 0x80 : 0);
    }
    Bytes wmfNoEnd = test::MakeWmf(100, 50);
    wmfNoEnd.resize(wmfNoEnd.size() - 6);
#ifdef _WIN32
    // Without the placeable header only the window the metafile sets gives its
    // size, one unit a pixel (libwmf on Linux makes its own guess).
    const Bytes wmfPlaceable = test::MakeWmf(100, 50);
    const Bytes wmfPlain(wmfPlaceable.begin() + 22, wmfPlaceable.end());
#endif
    struct Case {
        const char* Name;
        Bytes Data;
        bool Loads;
        QSize Size;
        QColor Centre;
        std::function<bool(const QImage&)> Extra;
    } cases[] = {
        {"photo.jpg", jpeg, true, {40, 30}, {}, {}},
        {"PHOTO.JPEG", jpeg, true, {40, 30}, {}, {}},
        {"photo.jpe", jpeg, true, {40, 30}, {}, {}},
        // Names beyond any code page: Windows opens them only by their wide form.
        {"čmrlj ✓.jpg", jpeg, true, {40, 30}, {}, {}},
        {"Žaba ✓.gif", gif, true, {3, 2}, red, {}},
        {"anim.gif",
         gif,
         true,
         {3, 2},
         red,
         [](const QImage& i) { return i.hasAlphaChannel() && qAlpha(i.pixel(0, 0)) == 0; }},
        {"plain.bmp", QtEncoded(Filled(7, 5, red), "bmp"), true, {7, 5}, red, {}},
        {"icon.ico", QtEncoded(Filled(16, 16, red), "ico"), true, {16, 16}, red, {}},
        {"drawing.wmf", test::MakeWmf(100, 50), true, {100, 50}, red, {}},
        {"drawing.emf", test::MakeEmf(100, 50), true, {100, 50}, red, {}},
        {"huge-record.wmf", wmfHugeRecord, true, {100, 50}, red, {}},
#ifdef _WIN32
        {"plain.wmf", wmfPlain, true, {100, 50}, red, {}},
#endif
        {"wild-description.emf", emfWildDescription, true, {100, 50}, red, {}},
        {"no-size.emf", emfNoSize, false, {}, {}, {}},
        {"no-end.wmf", wmfNoEnd, false, {}, {}, {}},
        {"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), false, {}, {}, {}},
        {"garbage.gif", Bytes(300, 0x47), false, {}, {}, {}},
        {"garbage.wmf", Bytes(300, 0x01), false, {}, {}, {}},
        {"garbage.emf", Bytes(300, 0x01), false, {}, {}, {}},
        {"gif-inside.bmp", gif, false, {}, {}, {}},
        {"photo.png", jpeg, false, {}, {}, {}},
#ifdef ARDOK_TEST_MODERN_FORMATS
        {"drawing.png", test::MakePng(40, 30, quadrants), true, {40, 30}, {}, {}},
        {"lossless.webp",
         test::MakeWebp(40, 30, quadrants, {true, 90, false, {}}),
         true,
         {40, 30},
         {},
         {}},
        {"phone.heic", heic, !heic.empty(), {30, 40}, {}, {}},
        {"cut.png", Bytes(png.begin(), png.begin() + png.size() / 2), false, {}, {}, {}},
#endif
        {"photo", jpeg, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.filePath(QString::fromUtf8(c.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(c.Data.data()),
                   static_cast<qint64>(c.Data.size()));
        file.close();
        std::string why;
        auto picture = PictureLoader().Load(path, {}, &why);
        ASSERT_EQ(picture.has_value(), c.Loads) << why;
        if (!picture)
            continue;
        EXPECT_EQ(picture->FullSize, c.Size);
        EXPECT_EQ(picture->Image.size(), c.Size);
        if (c.Centre.isValid()) {
            const QRgb centre = picture->Image.pixel(c.Size.width() / 2, c.Size.height() / 2);
            EXPECT_TRUE(NearColour(centre, c.Centre)) << std::hex << centre;
        }
        if (c.Extra) {
            EXPECT_TRUE(c.Extra(picture->Image));
        }
    }
    EXPECT_FALSE(PictureLoader().Load(folder.filePath("missing.jpg")));
}

TEST(PictureLoaderTest, JpegDecodesOnlyWhatTheMinimumNeeds) {
    QTemporaryDir folder;
    const QString path = folder.filePath("big.jpg");
    test::WriteFile(
        QFile::encodeName(path).toStdString(),
        test::MakeJpeg(800, 600, [](int x, int y) { return test::Quadrants(x, y, 800, 600); }));
    auto picture = PictureLoader().Load(path, QSize(190, 150));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->FullSize, QSize(800, 600));
    EXPECT_EQ(picture->Image.size(), QSize(200, 150));
    EXPECT_TRUE(NearColour(picture->Image.pixel(10, 10), QColor(255, 0, 0)));
    EXPECT_TRUE(NearColour(picture->Image.pixel(190, 140), QColor(255, 255, 255)));
}

} // namespace
} // namespace ardok
