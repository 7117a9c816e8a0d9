#include "Orientation.h"

#include <libexif/exif-data.h>

#include <cstring>

namespace ardok {

int ExifOrientation(const unsigned char* payload, std::size_t size) {
    static const unsigned char kHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (payload == nullptr || size < sizeof kHeader ||
        std::memcmp(payload, kHeader, sizeof kHeader) != 0)
        return 1;
    ExifData* data = exif_data_new();
    if (data == nullptr)
        return 1;
    // Only the tag is wanted: leave the maker notes and the stored values alone.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, payload, static_cast<unsigned int>(size));
    int orientation = 1;
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
        entry->data != nullptr && entry->size >= 2) {
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
        if (value >= 1 && value <= 8)
            orientation = value;
    }
    exif_data_unref(data);
    return orientation;
}

int JpegExifOrientation(const unsigned char* jpeg, std::size_t size) {
    if (jpeg == nullptr || size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return 1;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (jpeg[at] != 0xFF)
            return 1;
        const unsigned char marker = jpeg[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the picture data begins, or ends
            return 1;
        const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2)
            return 1;
        if (marker == 0xE1 && at + 2 + length <= size) {
            const unsigned char* payload = jpeg + at + 4;
            if (length - 2 >= 6 && std::memcmp(payload, "Exif\0\0", 6) == 0)
                return ExifOrientation(payload, length - 2);
        }
        at += 2 + length;
    }
    return 1;
}

RgbImage ApplyOrientation(const RgbImage& stored, int orientation) {
    if (orientation < 2 || orientation > 8)
        return stored;
    const int w = stored.Width;
    const int h = stored.Height;
    RgbImage seen;
    if (SwapsEdges(orientation))
        seen.Resize(h, w);
    else
        seen.Resize(w, h);
    for (int y = 0; y < seen.Height; ++y) {
        std::uint8_t* out = seen.Row(y);
        for (int x = 0; x < seen.Width; ++x) {
            int sx = x;
            int sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            const std::uint8_t* in = stored.Row(sy) + static_cast<std::size_t>(sx) * 3;
            out[x * 3] = in[0];
            out[x * 3 + 1] = in[1];
            out[x * 3 + 2] = in[2];
        }
    }
    return seen;
}

} // namespace ardok
