#include "ModernFixtures.h"

#include <libheif/heif.h>
#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

namespace ardok::test {

namespace {

int AlphaOf(const AlphaAt& alpha, int x, int y) {
    return alpha ? alpha(x, y) : 255;
}

std::vector<std::uint8_t> RgbaRows(int width, int height, const ColourAt& colour,
                                   const AlphaAt& alpha) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
            p[3] = static_cast<std::uint8_t>(AlphaOf(alpha, x, y));
        }
    return rgba;
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

void AddU16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void AddU32(std::string& s, std::uint32_t v) {
    AddU16(s, static_cast<int>(v & 0xFFFF));
    AddU16(s, static_cast<int>(v >> 16));
}

void AddEntry(std::string& s, int tag, int type, std::uint32_t count, std::uint32_t value) {
    AddU16(s, tag);
    AddU16(s, type);
    AddU32(s, count);
    AddU32(s, value);
}

} // namespace

std::string ExifTiff(int orientation, int latitude, int longitude) {
    // Little-endian TIFF: header, IFD0 (orientation, GPS pointer), GPS IFD
    // (refs and two rationals each of degrees, minutes, seconds).
    const bool gps = latitude != 0;
    std::string s = "II";
    AddU16(s, 42);
    AddU32(s, 8);
    const int entries = gps ? 2 : 1;
    const std::uint32_t gpsIfd = 8 + 2 + 12 * entries + 4;
    AddU16(s, entries);
    AddEntry(s, 0x0112, 3, 1, static_cast<std::uint32_t>(orientation));
    if (gps)
        AddEntry(s, 0x8825, 4, 1, gpsIfd);
    AddU32(s, 0);
    if (!gps)
        return s;
    const std::uint32_t values = gpsIfd + 2 + 12 * 5 + 4;
    AddU16(s, 5);
    AddEntry(s, 0x0000, 1, 4, 0x00000302); // version 2.3.0.0
    AddEntry(s, 0x0001, 2, 2, 'N');
    AddEntry(s, 0x0002, 5, 3, values);
    AddEntry(s, 0x0003, 2, 2, 'E');
    AddEntry(s, 0x0004, 5, 3, values + 24);
    AddU32(s, 0);
    for (const int degrees : {latitude, longitude}) {
        for (const std::uint32_t part : {static_cast<std::uint32_t>(degrees), 30u, 15u}) {
            AddU32(s, part);
            AddU32(s, 1);
        }
    }
    return s;
}

std::string XmpPacket(const std::string& description, int latitude) {
    std::string gps;
    if (latitude != 0)
        gps = " exif:GPSLatitude=\"" + std::to_string(latitude) +
              ",30.25N\" exif:GPSLongitude=\"14,30.25E\"";
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"" +
           gps + "><dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + description +
           "</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>"
           "<?xpacket end=\"w\"?>";
}

std::string FakeIccProfile(std::size_t length) {
    std::string profile(length, '\0');
    for (std::size_t i = 132; i < length; ++i)
        profile[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    // A header libpng accepts: the length, version 2.1, a display's RGB
    // profile over XYZ, the D50 illuminant, and no tags.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            profile[at + k] = static_cast<char>(v >> (24 - 8 * k));
    };
    put32(0, static_cast<std::uint32_t>(length));
    put32(8, 0x02100000);
    profile.replace(12, 4, "mntr");
    profile.replace(16, 4, "RGB ");
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    put32(68, 0x0000F6D6);
    put32(72, 0x00010000);
    put32(76, 0x0000D32D);
    return profile;
}

Bytes MakePng(int width, int height, const ColourAt& colour, const PngOptions& options,
              const AlphaAt& alpha) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode the PNG fixture");
    }
    png_set_write_fn(png, &out, AppendToBytes, Flush);
    int type = PNG_COLOR_TYPE_RGB, depth = 8;
    switch (options.Kind) {
    case PngKind::Rgb8:
        break;
    case PngKind::Rgb16:
        depth = 16;
        break;
    case PngKind::Rgba8:
        type = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    case PngKind::Gray1:
        type = PNG_COLOR_TYPE_GRAY;
        depth = 1;
        break;
    case PngKind::Gray16:
        type = PNG_COLOR_TYPE_GRAY;
        depth = 16;
        break;
    case PngKind::GrayAlpha8:
        type = PNG_COLOR_TYPE_GRAY_ALPHA;
        break;
    case PngKind::Palette:
        type = PNG_COLOR_TYPE_PALETTE;
        break;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 depth, type, options.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::map<std::uint32_t, int> paletteIndex;
    std::vector<png_color> palette;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = colour(x, y);
                if (paletteIndex.emplace(c, static_cast<int>(palette.size())).second)
                    palette.push_back({static_cast<png_byte>(c >> 16),
                                       static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
            }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (options.TransparentFirstColour) {
            png_byte clear = 0;
            png_set_tRNS(png, info, &clear, 1, nullptr);
        }
    }
    if (!options.Meta.Icc.empty())
        png_set_iCCP(png, info, "fixture", 0,
                     reinterpret_cast<png_const_bytep>(options.Meta.Icc.data()),
                     static_cast<png_uint_32>(options.Meta.Icc.size()));
    std::string exif = options.Meta.Exif;
    if (!exif.empty() && !options.ExifAfterData)
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                       reinterpret_cast<png_bytep>(exif.data()));
    png_text xmp{};
    std::string xmpText = options.Meta.Xmp;
    if (!xmpText.empty()) {
        xmp.compression = PNG_ITXT_COMPRESSION_NONE;
        xmp.key = const_cast<png_charp>("XML:com.adobe.xmp");
        xmp.text = xmpText.data();
        xmp.itxt_length = xmpText.size();
        xmp.lang = nullptr;
        xmp.lang_key = nullptr;
        png_set_text(png, info, &xmp, 1);
    }
    png_write_info(png, info);
    // libpng would write it again at the end.
    if (!exif.empty() && !options.ExifAfterData)
        png_free_data(png, info, PNG_FREE_EXIF, -1);
    if (depth == 16)
        png_set_swap(png); // rows below are little-endian 16-bit
    const int passes = png_set_interlace_handling(png);
    const int channels = png_get_channels(png, info);
    const std::size_t bytesPerSample = depth == 16 ? 2 : 1;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels * bytesPerSample + 8);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = colour(x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                const int grey = (r * 299 + g * 587 + b * 114) / 1000;
                const int a = AlphaOf(alpha, x, y);
                auto put = [&](int index, int value8) {
                    if (depth == 16) {
                        const int v = value8 * 257;
                        row[static_cast<std::size_t>(index) * 2] = static_cast<std::uint8_t>(v);
                        row[static_cast<std::size_t>(index) * 2 + 1] =
                            static_cast<std::uint8_t>(v >> 8);
                    } else {
                        row[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value8);
                    }
                };
                switch (options.Kind) {
                case PngKind::Rgb8:
                case PngKind::Rgb16:
                    put(x * 3, r), put(x * 3 + 1, g), put(x * 3 + 2, b);
                    break;
                case PngKind::Rgba8:
                    put(x * 4, r), put(x * 4 + 1, g), put(x * 4 + 2, b), put(x * 4 + 3, a);
                    break;
                case PngKind::Gray16:
                    put(x, grey);
                    break;
                case PngKind::GrayAlpha8:
                    put(x * 2, grey), put(x * 2 + 1, a);
                    break;
                case PngKind::Gray1:
                    if (grey >= 128)
                        row[static_cast<std::size_t>(x / 8)] |=
                            static_cast<std::uint8_t>(0x80 >> (x % 8));
                    break;
                case PngKind::Palette:
                    row[static_cast<std::size_t>(x)] =
                        static_cast<std::uint8_t>(paletteIndex.at(c));
                    break;
                }
            }
            png_write_row(png, row.data());
        }
    if (!exif.empty() && options.ExifAfterData)
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                       reinterpret_cast<png_bytep>(exif.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes MakeWebp(int width, int height, const ColourAt& colour, const WebpOptions& options,
               const AlphaAt& alpha) {
    const std::vector<std::uint8_t> rgba = RgbaRows(width, height, colour, alpha);
    WebPData image{nullptr, 0};
    if (options.Animated) {
        WebPAnimEncoderOptions animation;
        WebPAnimEncoderOptionsInit(&animation);
        WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &animation);
        WebPConfig config;
        WebPConfigInit(&config);
        config.lossless = options.Lossless ? 1 : 0;
        config.quality = static_cast<float>(options.Quality);
        std::vector<std::uint8_t> black(rgba.size(), 0);
        for (std::size_t i = 3; i < black.size(); i += 4)
            black[i] = 255;
        int timestamp = 0;
        const std::vector<std::uint8_t>* frames[] = {&rgba, &black};
        for (const std::vector<std::uint8_t>* frame : frames) {
            WebPPicture picture;
            WebPPictureInit(&picture);
            picture.use_argb = 1;
            picture.width = width;
            picture.height = height;
            WebPPictureImportRGBA(&picture, frame->data(), width * 4);
            WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
            WebPPictureFree(&picture);
            timestamp += 100;
        }
        WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
        WebPAnimEncoderAssemble(encoder, &image);
        WebPAnimEncoderDelete(encoder);
    } else {
        std::uint8_t* encoded = nullptr;
        const std::size_t size =
            options.Lossless
                ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &encoded)
                : WebPEncodeRGBA(rgba.data(), width, height, width * 4,
                                 static_cast<float>(options.Quality), &encoded);
        image.bytes = encoded;
        image.size = size;
    }
    if (image.size == 0)
        throw std::runtime_error("cannot encode the WebP fixture");
    const Metadata& meta = options.Meta;
    if (meta.Icc.empty() && meta.Exif.empty() && meta.Xmp.empty()) {
        Bytes out(image.bytes, image.bytes + image.size);
        WebPDataClear(&image);
        return out;
    }
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPDataClear(&image);
    const std::pair<const char*, const std::string*> chunks[] = {
        {"ICCP", &meta.Icc}, {"EXIF", &meta.Exif}, {"XMP ", &meta.Xmp}};
    for (const auto& [fourcc, data] : chunks) {
        if (data->empty())
            continue;
        const WebPData chunk{reinterpret_cast<const std::uint8_t*>(data->data()), data->size()};
        WebPMuxSetChunk(mux, fourcc, &chunk, 1);
    }
    WebPData assembled{nullptr, 0};
    const bool ok = WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!ok)
        throw std::runtime_error("cannot put the WebP fixture together");
    Bytes out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    return out;
}

namespace {

heif_error AppendHeif(heif_context*, const void* data, std::size_t size, void* user) {
    auto* out = static_cast<Bytes*>(user);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

Bytes MakeHeif(int width, int height, const ColourAt& colour, const HeifOptions& options,
               const AlphaAt& alpha) {
    heif_init(nullptr);
    std::unique_ptr<heif_context, void (*)(heif_context*)> ctx(heif_context_alloc(),
                                                               heif_context_free);
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx.get(), heif_compression_HEVC, &encoder).code !=
        heif_error_Ok)
        return {};
    heif_encoder_set_lossy_quality(encoder, options.Quality);
    heif_image* image = nullptr;
    const bool withAlpha = static_cast<bool>(alpha);
    heif_image_create(width, height, heif_colorspace_RGB,
                      withAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const std::vector<std::uint8_t> rgba = RgbaRows(width, height, colour, alpha);
    const int channels = withAlpha ? 4 : 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(plane + static_cast<std::size_t>(y) * stride + x * channels,
                        rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4,
                        static_cast<std::size_t>(channels));
    if (!options.Meta.Icc.empty())
        heif_image_set_raw_color_profile(image, "prof", options.Meta.Icc.data(),
                                         options.Meta.Icc.size());
    heif_encoding_options* encoding = heif_encoding_options_alloc();
    encoding->image_orientation = static_cast<heif_orientation>(options.Orientation);
    heif_image_handle* handle = nullptr;
    const heif_error encoded =
        heif_context_encode_image(ctx.get(), image, encoder, encoding, &handle);
    heif_encoding_options_free(encoding);
    heif_encoder_release(encoder);
    heif_image_release(image);
    if (encoded.code != heif_error_Ok)
        throw std::runtime_error(std::string("cannot encode the HEIF fixture: ") + encoded.message);
    if (!options.Meta.Exif.empty())
        heif_context_add_exif_metadata(ctx.get(), handle, options.Meta.Exif.data(),
                                       static_cast<int>(options.Meta.Exif.size()));
    heif_image_handle_release(handle);
    Bytes out;
    heif_writer writer{1, AppendHeif};
    heif_context_write(ctx.get(), &writer, &out);
    return out;
}

} // namespace ardok::test
