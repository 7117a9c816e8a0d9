// Writes camera-sized, photo-like pictures of the four kinds a gallery with web
// copies takes into a folder, each holding the place it was taken (GPS in its
// EXIF), for the page checks in a browser:
//
//     write-photos [--small] FOLDER
//
// beach.jpg (4000 x 3000, as a camera stores it), phone.heic (4032 x 3024, as a
// phone does), editor.png (3000 x 2000) and dunes.webp (4000 x 3000). --small
// makes them a fifth of that, gives the PNG a description in its XMP and adds
// a JPEG with a description under a name no code page holds, for comparing the
// Windows program's galleries with the Linux program's.

#include "ModernFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ardok::test::Bytes;

// Soft gradients, waves of several lengths and sensor noise: the data costs
// what a photo's does, while a downscale averages the noise away as it does
// a photo's.
class Photo {
public:
    Photo(int width, int height, int seed) : width_(width), across_(width * 3), down_(height * 3) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                across_[x * 3 + c] = 60.0f * std::sin(x * (0.0011f + 0.0003f * c) + seed) +
                                     25.0f * std::sin(x * 0.031f * (c + 1) + seed * 0.7f);
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < 3; ++c)
                down_[y * 3 + c] = 110.0f + 50.0f * std::cos(y * (0.0009f + 0.0002f * c) + seed) +
                                   20.0f * std::sin(y * 0.023f * (c + 2));
    }

    std::uint32_t operator()(int x, int y) const {
        std::uint32_t state = static_cast<std::uint32_t>(y * width_ + x) * 2654435761u + 1u;
        std::uint32_t pixel = 0;
        for (int c = 0; c < 3; ++c) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float noise = static_cast<float>(state & 15) - 7.5f;
            const float v = across_[x * 3 + c] + down_[y * 3 + c] + noise;
            pixel = (pixel << 8) | static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f));
        }
        return pixel;
    }

private:
    int width_;
    std::vector<float> across_, down_;
};

bool Write(const std::string& path, const Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written && !bytes.empty();
}

// A JPEG's EXIF or XMP goes into an APP1 segment right after its start.
void InsertApp1(Bytes& jpeg, const std::string& payload) {
    const std::string app1 = std::string("\xFF\xE1", 2) + char((payload.size() + 2) >> 8) +
                             char((payload.size() + 2) & 0xFF) + payload;
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
}

} // namespace

int main(int argc, char** argv) {
    const bool small = argc == 3 && std::string(argv[1]) == "--small";
    if (argc != 2 && !small) {
        std::fprintf(stderr, "usage: write-photos [--small] FOLDER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    const int scale = small ? 5 : 1;
    ardok::test::Metadata located;
    located.Exif = ardok::test::ExifTiff(1, 46, 14);

    const Photo beach(4000 / scale, 3000 / scale, 1);
    Bytes jpeg = ardok::test::MakeJpeg(4000 / scale, 3000 / scale, beach);
    InsertApp1(jpeg, std::string("Exif\0\0", 6) + located.Exif);

    ardok::test::HeifOptions heif;
    heif.Meta = located;
    heif.Quality = 60; // a phone's few megabytes, not an archive's
    ardok::test::PngOptions png;
    png.Meta = located;
    if (small)
        png.Meta.Xmp = ardok::test::XmpPacket("Drawn in an editor");
    ardok::test::WebpOptions webp;
    webp.Meta = located;

    bool ok = Write(folder + "/beach.jpg", jpeg) &&
              Write(folder + "/phone.heic",
                    ardok::test::MakeHeif(4032 / scale, 3024 / scale,
                                          Photo(4032 / scale, 3024 / scale, 2), heif)) &&
              Write(folder + "/editor.png",
                    ardok::test::MakePng(3000 / scale, 2000 / scale,
                                         Photo(3000 / scale, 2000 / scale, 3), png)) &&
              Write(folder + "/dunes.webp",
                    ardok::test::MakeWebp(4000 / scale, 3000 / scale,
                                          Photo(4000 / scale, 3000 / scale, 4), webp));
    if (ok && small) {
        Bytes fish = ardok::test::MakeJpeg(480, 360, Photo(480, 360, 5));
        InsertApp1(fish, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                             ardok::test::XmpPacket(u8"Zlate ribice 金魚"));
        ok = Write(folder + u8"/Ψάρια 金魚 čmrlj.jpg", fish);
    }
    if (!ok) {
        std::fprintf(stderr, "write-photos: cannot write the photos into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
