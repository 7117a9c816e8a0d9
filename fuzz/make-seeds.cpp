// Writes a few valid pictures of each format as the fuzzers' starting corpora.
#include "ModernFixtures.h"
#include "PictureFixtures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace ardok::test;

namespace {

void Put(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(folder);
    WriteFile((folder / name).string(), bytes);
}

Bytes QtEncoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return Bytes(data.begin(), data.end());
}

// Small pictures the decoder splits into bands on three threads, with and
// without restart markers, in every sampling it bands. Each comes as it is
// and with a byte or two after its end: the fuzz target takes the scale and
// the layout from the last byte, and decodes inputs of odd length from a file.
void PutBanded(const std::filesystem::path& folder) {
    struct Picture {
        const char* Name;
        int Width, Height;
        ColourAt Colour;
        JpegOptions Options;
    };
    auto quadrants = [](int w, int h) {
        return [w, h](int x, int y) { return Quadrants(x, y, w, h); };
    };
    const Picture pictures[] = {
        {"rows-420", 40, 64, Busy, {90, false, false, false, false, 1}},
        {"2rows-422-odd", 37, 53, Busy, {85, false, false, false, false, 2, 0, false, true}},
        {"7mcus-444", 40, 120, Busy, {90, false, false, false, true, 0, 7}},
        {"3mcus-grey", 24, 72, Busy, {80, false, true, false, false, 0, 3}},
        {"rows-420-fitted", 48, 48, Busy, {75, false, false, false, false, 1, 0, true}},
        {"rows-smooth-q50", 64, 48, quadrants(64, 48), {50, false, false, false, false, 1}},
        {"ahead-420", 40, 64, Busy, {90}},
        {"ahead-420-q30", 40, 64, Busy, {30}},
        {"ahead-444-odd", 33, 41, Busy, {90, false, false, false, true}},
    };
    const std::vector<std::pair<const char*, Bytes>> endings = {
        {"", {}}, {"-eighths2-rgb", {0x01}}, {"-half", {0x00, 0x42}}};
    for (const Picture& p : pictures) {
        const Bytes jpeg = MakeJpeg(p.Width, p.Height, p.Colour, p.Options);
        for (const auto& [suffix, tail] : endings) {
            Bytes bytes = jpeg;
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            Put(folder, std::string("banded-") + p.Name + suffix + ".jpg", bytes);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::filesystem::path root = argv[1];
    auto quadrants = [](int w, int h) {
        return [w, h](int x, int y) { return Quadrants(x, y, w, h); };
    };
    Put(root / "jpeg", "baseline.jpg", MakeJpeg(48, 32, quadrants(48, 32)));
    Put(root / "jpeg", "progressive.jpg", MakeJpeg(40, 24, quadrants(40, 24), {80, true}));
    Put(root / "jpeg", "grey.jpg", MakeJpeg(17, 9, quadrants(17, 9), {70, false, true}));
    Put(root / "jpeg", "cmyk.jpg", MakeJpeg(16, 16, quadrants(16, 16), {90, false, false, true}));
    // Restart markers, so that bands decoded apart are fuzzed too.
    Put(root / "jpeg", "restarts.jpg",
        MakeJpeg(40, 64, quadrants(40, 64), {90, false, false, false, false, 1, 0}));
    Put(root / "jpeg", "restarts-444.jpg",
        MakeJpeg(24, 40, quadrants(24, 40), {90, false, false, false, true, 0, 3}));
    // Busy pictures without restart markers: rows found by decoding ahead.
    Put(root / "jpeg", "busy.jpg", MakeJpeg(64, 96, Busy, {90}));
    Put(root / "jpeg", "busy-422-fitted.jpg",
        MakeJpeg(48, 80, Busy, {60, false, false, false, false, 0, 0, true, true}));
    Put(root / "jpeg", "busy-grey.jpg", MakeJpeg(40, 120, Busy, {80, false, true}));
    PutBanded(root / "jpeg");
    GifFrame frame{0, 0, 4, 3, false, 2, IndexesOf(4, {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 1, 1})};
    GifFrame inner{1, 1, 2, 2, true, -1, IndexesOf(2, {1, 2, 3, 0})};
    Put(root / "gif", "transparent.gif", MakeGif(4, 3, {frame}));
    Put(root / "gif", "two-frames.gif", MakeGif(5, 5, {inner, frame}));
    Put(root / "wmf", "rectangle.wmf", MakeWmf(40, 20));
    Put(root / "emf", "rectangle.emf", MakeEmf(40, 20));
    QImage image(9, 7, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    Put(root / "bmp", "plain.bmp", QtEncoded(image, "bmp"));
    Put(root / "bmp", "indexed.bmp",
        QtEncoded(image.convertToFormat(QImage::Format_Indexed8), "bmp"));
    Put(root / "ico", "icon.ico", QtEncoded(image, "ico"));

    PngOptions palette;
    palette.Kind = PngKind::Palette;
    palette.TransparentFirstColour = true;
    PngOptions interlaced;
    interlaced.Kind = PngKind::Rgba8;
    interlaced.Interlaced = true;
    interlaced.Meta.Icc = FakeIccProfile(200);
    Put(root / "png", "rgb.png", MakePng(12, 9, quadrants(12, 9)));
    Put(root / "png", "palette.png", MakePng(12, 9, quadrants(12, 9), palette));
    Put(root / "png", "interlaced.png",
        MakePng(12, 9, quadrants(12, 9), interlaced, [](int x, int) { return x * 20; }));
    WebpOptions animated;
    animated.Animated = true;
    animated.Lossless = true;
    Put(root / "webp", "lossy.webp", MakeWebp(16, 12, quadrants(16, 12)));
    Put(root / "webp", "lossless-alpha.webp",
        MakeWebp(16, 12, quadrants(16, 12), {true, 90, false, {}}, [](int x, int) { return x * 15; }));
    Put(root / "webp", "animated.webp", MakeWebp(16, 12, quadrants(16, 12), animated));
    HeifOptions turned;
    turned.Orientation = 6;
    Put(root / "heif", "photo.heic", MakeHeif(16, 16, quadrants(16, 16)));
    Put(root / "heif", "turned.heic", MakeHeif(16, 8, quadrants(16, 8), turned));

    // Metadata with and without a place, in every container the search reads.
    Metadata located;
    located.Exif = ExifTiff(6, 46, 14);
    located.Xmp = XmpPacket("Lake", 46);
    PngOptions pngLocated;
    pngLocated.Meta = located;
    WebpOptions webpLocated;
    webpLocated.Meta = located;
    const Bytes jpeg = MakeJpeg(8, 8, quadrants(8, 8));
    Bytes jpegLocated(jpeg.begin(), jpeg.begin() + 2);
    for (const std::string& payload :
         {std::string("Exif\0\0", 6) + located.Exif,
          std::string("http://ns.adobe.com/xap/1.0/\0", 29) + located.Xmp}) {
        jpegLocated.push_back(0xFF);
        jpegLocated.push_back(0xE1);
        jpegLocated.push_back(static_cast<std::uint8_t>((payload.size() + 2) >> 8));
        jpegLocated.push_back(static_cast<std::uint8_t>(payload.size() + 2));
        jpegLocated.insert(jpegLocated.end(), payload.begin(), payload.end());
    }
    jpegLocated.insert(jpegLocated.end(), jpeg.begin() + 2, jpeg.end());
    Put(root / "location", "located.jpg", jpegLocated);
    Put(root / "location", "located.png", MakePng(8, 8, quadrants(8, 8), pngLocated));
    Put(root / "location", "located.webp", MakeWebp(8, 8, quadrants(8, 8), webpLocated));
    return 0;
}
