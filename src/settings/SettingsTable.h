#pragma once

#include "LanguageTexts.h"
#include "SettingsAccess.h"
#include "ThumbnailNaming.h"
#include "WebCopyNaming.h"

#include <cstdint>
#include <limits>
#include <string>

namespace ardok::setting {

// What the program makes of a stored whole number before it uses it.
enum class Check {
    None,          // used as stored
    Switch,        // 1 is on; anything else is off and reads as 0
    Clamp,         // put on the nearer of Min and Max
    ZeroIsDefault, // 0, which no choice stores, means the default
    InRange,       // outside Min..Max the default is used
    NonZeroIsOn,   // 0 is off; anything else is on and reads as 1
};

// A whole-number value of the settings key: its name, its default where it is
// missing, and the check a stored value passes.
struct IntSetting {
    const char* Name;
    std::int32_t Default;
    Check Rule = Check::None;
    std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    std::int32_t Max = std::numeric_limits<std::int32_t>::max();

    // The stored value made fit for use.
    constexpr std::int32_t Fit(std::int32_t stored) const {
        switch (Rule) {
        case Check::None:
            return stored;
        case Check::Switch:
            return stored == 1 ? 1 : 0;
        case Check::Clamp:
            return stored < Min ? Min : stored > Max ? Max : stored;
        case Check::ZeroIsDefault:
            return stored == 0 ? Default : stored;
        case Check::InRange:
            return stored < Min || stored > Max ? Default : stored;
        case Check::NonZeroIsOn:
            return stored != 0 ? 1 : 0;
        }
        return stored;
    }
    // One read of the store: the default when missing, then the check.
    std::int32_t Read(SettingsAccess& settings) const {
        return Fit(settings.LoadInt(Name, Default));
    }
    // For a row whose default when missing only the reader can know.
    std::int32_t Read(SettingsAccess& settings, std::int32_t readersDefault) const {
        return Fit(settings.LoadInt(Name, readersDefault));
    }
    bool ReadOn(SettingsAccess& settings) const { return Read(settings) == 1; }
    void Write(SettingsAccess& settings, std::int32_t value) const {
        settings.SaveInt(Name, value);
    }
    void WriteOn(SettingsAccess& settings, bool on) const { settings.SaveInt(Name, on ? 1 : 0); }
};

// A text value of the settings key. Its default is fixed, a text of the loaded
// language (DefaultText), or one only the reader can know, as its comment says.
struct TextSetting {
    const char* Name;
    const char* Default = "";
    int DefaultText = 0; // a string-table number; 0: none

    std::string Read(SettingsAccess& settings) const { return settings.LoadString(Name, Default); }
    std::string Read(SettingsAccess& settings, const LanguageTexts& texts) const {
        return settings.LoadString(Name, DefaultText != 0 ? texts[DefaultText] : Default);
    }
    std::string Read(SettingsAccess& settings, const std::string& readersDefault) const {
        return settings.LoadString(Name, readersDefault);
    }
    void Write(SettingsAccess& settings, const std::string& text) const {
        settings.SaveString(Name, text);
    }
};

// ---- Every value of the program's settings key --------------------------------

// The main window: its outer frame, stored at the close and placed as stored.
inline constexpr IntSetting Left{"left", 146};
inline constexpr IntSetting Top{"top", 46};
inline constexpr IntSetting Width{"width", 539};
inline constexpr IntSetting Height{"height", 502};
// The folder the window shows; default: the user's pictures folder, else the
// home folder, which the window looks up. One that is gone leaves the window
// where the program started.
inline constexpr TextSetting StartDir{"startdir"};
// Indexes into the title's size and face lists; one outside its list selects
// nothing and is stored back as -1.
inline constexpr IntSetting TitleSizeIndex{"naslov.velikost", 6};
inline constexpr IntSetting TitleFaceIndex{"naslov.pisava", 0};
inline constexpr TextSetting Title{"naslov.naslov", "", text::kDefaultTitle};
// The preview's divisor: clicks never make it less than 1, and a stored 0 or
// less would give the preview window no size.
inline constexpr IntSetting PreviewFactor{"preview.faktor", 2, Check::Clamp, 1};
inline constexpr IntSetting Preview{"preview", 0, Check::Switch};
// Always written "ja" at the start, never read.
inline constexpr TextSetting Present{"prisoten", "ja"};
// A language number. Missing, it is the desktop's language when that is one of
// the five, else English, which the window looks up; 0 means English; any other
// number is kept (one the program does not know leaves the captions empty until
// a language is picked).
inline constexpr IntSetting Language{"jezik", English, Check::ZeroIsDefault};
// The version that ran last; a different one starts setup.
inline constexpr TextSetting Version{"verzija", ""};

// Thumbnails on the index page and their longer edge in pixels.
inline constexpr IntSetting Thumbnails{"thumbnails", 0, Check::Switch};
inline constexpr IntSetting ThumbnailSize{"thumbnails.size", kDefaultThumbnailSize, Check::Clamp,
                                          kMinThumbnailSize, kMaxThumbnailSize};
// Web copies on the picture pages, their longer edge in pixels, and whether the
// pages link and uploads send the originals.
inline constexpr IntSetting WebCopies{"webcopies", 0, Check::Switch};
inline constexpr IntSetting WebCopySize{"webcopies.size", kDefaultWebCopySize, Check::Clamp,
                                        kMinWebCopySize, kMaxWebCopySize};
inline constexpr IntSetting PublishOriginals{"originals", 1, Check::NonZeroIsOn};
// Pages for phones and keyboards, their captions from the photos and their UTF-8 form.
inline constexpr IntSetting ModernPages{"modernpages", 0, Check::Switch};
inline constexpr IntSetting Captions{"captions", 0, Check::Switch};
inline constexpr IntSetting Utf8Pages{"pages.utf8", 0, Check::Switch};

// The upload window: the server, the user, passive data connections, the
// protocol (0 plain FTP, 1 FTP over TLS when the server offers it, 2 FTP over
// TLS, 3 SFTP) and its outer frame.
inline constexpr TextSetting Host{"host", ""};
// The public address of the gallery folder on the web, for checking what
// visitors get ("https://example.org/trips/").
inline constexpr TextSetting WebAddress{"webaddress", ""};
inline constexpr TextSetting User{"user", ""};
inline constexpr IntSetting Passive{"passive", 0, Check::Switch};
inline constexpr IntSetting Protocol{"protocol", 1, Check::InRange, 0, 3};
// The hosts ("name:port") the upload window has told that they offer no TLS,
// space-separated, the latest last; each is told once.
inline constexpr TextSetting PlainHosts{"plainhosts", ""};
// How many connections "Publish changes" sends on at once.
inline constexpr IntSetting Connections{"connections", 4, Check::Clamp, 1, 8};
inline constexpr IntSetting FtpLeft{"FTPleft", 84};
inline constexpr IntSetting FtpTop{"FTPtop", 100};
inline constexpr IntSetting FtpWidth{"FTPwidth", 664};
inline constexpr IntSetting FtpHeight{"FTPheight", 430};

// Addresses the program opens, never written by it, so a user or an installer
// can point them elsewhere; by default a reserved example host, to be configured.
inline constexpr TextSetting HomePageAddress{"HomePageAddress",
                                             "https://ardok-folimar.example/eng"};
inline constexpr TextSetting UpdatePageAddress{"UpdatePageAddress",
                                               "https://ardok-folimar.example/update/qznew.html"};

// Every row, for what looks at them all.
inline constexpr const IntSetting* kIntSettings[] = {
    &Left,           &Top,           &Width,       &Height,           &TitleSizeIndex,
    &TitleFaceIndex, &PreviewFactor, &Preview,     &Language,         &Thumbnails,
    &ThumbnailSize,  &WebCopies,     &WebCopySize, &PublishOriginals, &ModernPages,
    &Captions,       &Utf8Pages,     &Passive,     &Protocol,         &Connections,
    &FtpLeft,        &FtpTop,        &FtpWidth,    &FtpHeight};
inline constexpr const TextSetting* kTextSettings[] = {
    &StartDir,   &Title, &Present,    &Version,         &Host,
    &WebAddress, &User,  &PlainHosts, &HomePageAddress, &UpdatePageAddress};

} // namespace ardok::setting
