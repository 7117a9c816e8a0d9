// Captions through libexiv2, which reads XMP, IPTC and EXIF alike.
#include "PhotoCaption.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // its std::auto_ptr
#endif
#include <exiv2/exiv2.hpp>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <filesystem>
#include <mutex>

namespace ardok {

namespace {

std::mutex& XmpLock() {
    static std::mutex lock;
    return lock;
}

void LockXmp(void*, bool lock) {
    if (lock)
        XmpLock().lock();
    else
        XmpLock().unlock();
}

// Once per process, before any page worker reads: the XMP toolkit learns how to
// guard the namespaces it registers while parsing, and the library's warnings
// about damaged metadata stay off the console (a damaged photo just has no caption).
void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmp, nullptr);
    });
}

std::string XmpDescription(const Exiv2::XmpData& xmp, const std::string& language) {
    const auto it = xmp.findKey(Exiv2::XmpKey("Xmp.dc.description"));
    if (it == xmp.end())
        return {};
    const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&it->value());
    if (alternatives == nullptr)
        return it->toString();
    const auto& values = alternatives->value_;
    for (const std::string& wanted : {language, std::string("x-default")}) {
        for (const auto& [tag, text] : values)
            if (TagIsOfLanguage(tag, wanted))
                return text;
    }
    return values.empty() ? std::string() : values.begin()->second;
}

template <class Data, class Key> std::string Value(const Data& data, const char* key) {
    const auto it = data.findKey(Key(key));
    return it == data.end() ? std::string() : it->toString();
}

} // namespace

bool PhotoCaptionsAvailable() {
    return true;
}

PhotoCaption ReadPhotoCaption(const std::string& path, const std::string& language) {
    PhotoCaption caption;
    try {
        InitialiseOnce();
        // A file by its path only: the library would take a name that looks like
        // an address for one and fetch it.
#ifdef EXV_UNICODE_PATH
        // Windows opens a narrow path in its ANSI code page: the wide one opens any.
        Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(std::filesystem::u8path(path).wstring()));
#else
        Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(path));
#endif
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file);
        if (image.get() == nullptr)
            return caption;
        image->readMetadata();
        const Exiv2::XmpData& xmp = image->xmpData();
        const Exiv2::IptcData& iptc = image->iptcData();
        const Exiv2::ExifData& exif = image->exifData();

        for (const std::string& stored :
             {XmpDescription(xmp, language),
              Value<Exiv2::IptcData, Exiv2::IptcKey>(iptc, "Iptc.Application2.Caption"),
              Value<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Image.ImageDescription")}) {
            caption.Description = CleanDescription(stored);
            if (!caption.Description.empty())
                break;
        }

        const std::string exifDate =
            Value<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Photo.DateTimeOriginal");
        if (!ParseDateTaken(exifDate, caption) &&
            !ParseDateTaken(Value<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.exif.DateTimeOriginal"),
                            caption) &&
            !ParseDateTaken(Value<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.photoshop.DateCreated"),
                            caption)) {
            const std::string date =
                Value<Exiv2::IptcData, Exiv2::IptcKey>(iptc, "Iptc.Application2.DateCreated");
            const std::string time =
                Value<Exiv2::IptcData, Exiv2::IptcKey>(iptc, "Iptc.Application2.TimeCreated");
            // IPTC keeps the time apart, as "18:03:11+02:00".
            ParseDateTaken(time.empty() ? date : date + "T" + time, caption);
        }
    } catch (...) {
        // Unreadable, unknown or damaged: whatever was learnt before stays, the rest is none.
    }
    return caption;
}

} // namespace ardok
