// Writes the small generated pictures of the sample folder: gradients and simple
// shapes, so the sample gallery needs nothing downloaded. The output is the same
// on every run.
//
//     make-samples FOLDER

#include "PictureFixtures.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t R, G, B;
};

using Painter = std::function<Rgb(int x, int y)>;

constexpr int kWidth = 240;
constexpr int kHeight = 160;

std::uint8_t Mix(int from, int to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

bool WriteJpeg(const std::string& path, const Painter& paint) {
    ardok::test::JpegOptions options;
    options.Quality = 80;
    try {
        ardok::test::WriteJpeg(
            path, kWidth, kHeight,
            [&paint](int y, std::uint8_t* row) {
                for (int x = 0; x < kWidth; ++x) {
                    const Rgb c = paint(x, y);
                    row[x * 3] = c.R;
                    row[x * 3 + 1] = c.G;
                    row[x * 3 + 2] = c.B;
                }
            },
            options);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// palette holds at most 256 colours; paint returns an index into it. The map
// has all 256 entries.
bool WriteGif(const std::string& path, const std::vector<Rgb>& palette,
              const std::function<int(int x, int y)>& paint) {
    ardok::test::GifOptions options;
    options.Palette.assign(256, 0);
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i)
        options.Palette[i] = (palette[i].R << 16) | (palette[i].G << 8) | palette[i].B;
    options.Gif89 = false;
    const ardok::test::GifFrame frame{0, 0, kWidth, kHeight, false, -1, paint};
    try {
        ardok::test::WriteFile(path, ardok::test::MakeGif(kWidth, kHeight, {frame}, options));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

double Distance(int x, int y, double cx, double cy) {
    return std::hypot(x - cx, y - cy);
}

Rgb Sunrise(int x, int y) {
    const double t = static_cast<double>(y) / (kHeight - 1);
    Rgb sky{Mix(40, 255, t), Mix(60, 170, t), Mix(140, 80, t)};
    if (Distance(x, y, 160, 110) < 28) {
        sky = Rgb{255, 230, 120};
    }
    if (y > 120) {
        sky = Rgb{Mix(20, 60, (y - 120) / 40.0), Mix(50, 90, (y - 120) / 40.0), 120};
    }
    return sky;
}

Rgb Harbour(int x, int y) {
    const double wave = 8 * std::sin(x / 14.0) + 100;
    if (y < wave) {
        const double t = static_cast<double>(y) / wave;
        return Rgb{Mix(150, 220, t), Mix(200, 235, t), 255};
    }
    const bool stripe = (static_cast<int>(y - wave) / 6) % 2 == 0;
    return stripe ? Rgb{20, 80, 160} : Rgb{40, 110, 190};
}

Rgb Meadow(int x, int y) {
    const double t = static_cast<double>(y) / (kHeight - 1);
    Rgb c{Mix(170, 40, t), Mix(220, 140, t), Mix(120, 40, t)};
    const int cx[] = {40, 95, 150, 205};
    for (int i = 0; i < 4; ++i) {
        if (Distance(x, y, cx[i], 110 + 10 * (i % 2)) < 9) {
            c = i % 2 == 0 ? Rgb{240, 240, 90} : Rgb{230, 90, 140};
        }
    }
    return c;
}

Rgb Dunes(int x, int y) {
    const double ridge = 90 + 25 * std::sin(x / 30.0) + 10 * std::sin(x / 11.0);
    if (y < ridge) {
        return Rgb{Mix(120, 250, y / ridge), Mix(170, 230, y / ridge), 250};
    }
    const double t = (y - ridge) / (kHeight - ridge + 1);
    return Rgb{Mix(240, 190, t), Mix(200, 140, t), Mix(130, 70, t)};
}

Rgb Lanterns(int x, int y) {
    Rgb c{15, 15, Mix(40, 90, static_cast<double>(y) / (kHeight - 1))};
    for (int i = 0; i < 5; ++i) {
        const double d = Distance(x, y, 30 + i * 45, 60 + 20 * (i % 2));
        if (d < 16) {
            c = Rgb{255, Mix(200, 120, d / 16), 60};
        }
    }
    return c;
}

int Tiles(int x, int y) {
    return ((x / 30 + y / 20) % 2 == 0 ? 0 : 1) + (x * 6 / kWidth) * 2;
}

int Shapes(int x, int y) {
    if (Distance(x, y, 70, 80) < 45) {
        return 1;
    }
    if (x > 140 && x < 210 && y > 40 && y < 120) {
        return 2;
    }
    if (std::abs(x - 120) + std::abs(y - 140) < 16) {
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-samples FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "make-samples: cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }

    const std::vector<Rgb> tilePalette = {{200, 60, 50},   {240, 200, 180}, {60, 150, 70},
                                          {200, 230, 190}, {50, 90, 190},   {190, 210, 250},
                                          {230, 170, 30},  {250, 235, 190}, {120, 60, 150},
                                          {220, 200, 235}, {40, 40, 40},    {210, 210, 210}};
    const std::vector<Rgb> shapePalette = {
        {250, 250, 240}, {220, 50, 60}, {40, 120, 200}, {250, 190, 30}};

    bool ok = true;
    auto report = [&](const std::string& name, bool written) {
        std::cout << (written ? "wrote " : "FAILED ") << (folder / name).string() << "\n";
        ok = ok && written;
    };
    report("sunrise.jpg", WriteJpeg((folder / "sunrise.jpg").string(), Sunrise));
    report("Harbour.JPG", WriteJpeg((folder / "Harbour.JPG").string(), Harbour));
    report("meadow.jpeg", WriteJpeg((folder / "meadow.jpeg").string(), Meadow));
    report("dunes.jpe", WriteJpeg((folder / "dunes.jpe").string(), Dunes));
    report("lanterns.jpg", WriteJpeg((folder / "lanterns.jpg").string(), Lanterns));
    report("tiles.gif", WriteGif((folder / "tiles.gif").string(), tilePalette, Tiles));
    report("Shapes.GIF", WriteGif((folder / "Shapes.GIF").string(), shapePalette, Shapes));
    return ok ? 0 : 1;
}
