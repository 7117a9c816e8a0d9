#pragma once

#include <cstdint>

namespace ardok::setting {

// Every value of the settings key with its default; the windows and tests read these.
struct IntSetting {
    const char* Name;
    std::int32_t Default;
};
struct TextSetting {
    const char* Name;
};

inline constexpr IntSetting Left{"left", 146};
inline constexpr IntSetting Top{"top", 46};
inline constexpr IntSetting Width{"width", 539};
inline constexpr IntSetting Height{"height", 502};
inline constexpr TextSetting StartDir{"startdir"};          // default: the program's folder
inline constexpr IntSetting TitleSizeIndex{"naslov.velikost", 6};
inline constexpr IntSetting TitleFaceIndex{"naslov.pisava", 0};
inline constexpr IntSetting PreviewFactor{"preview.faktor", 2};
inline constexpr TextSetting Present{"prisoten"};           // always written "ja"
inline constexpr IntSetting Language{"jezik", 2};
inline constexpr TextSetting Version{"verzija"};            // default empty
inline constexpr TextSetting Title{"naslov.naslov"};        // default: text 351
inline constexpr IntSetting Preview{"preview", 0};
inline constexpr TextSetting Host{"host"};
// The public address of the gallery folder on the web, for checking what
// visitors get ("https://example.org/trips/").
inline constexpr TextSetting WebAddress{"webaddress"};
inline constexpr TextSetting User{"user"};
inline constexpr IntSetting Passive{"passive", 0}; // 1: passive data connections
// 0 plain FTP, 1 FTP over TLS when the server offers it, 2 FTP over TLS, 3 SFTP.
inline constexpr IntSetting Protocol{"protocol", 1};
// The hosts ("name:port") the upload window has told that they offer no TLS,
// space-separated, the latest last; each is told once.
inline constexpr TextSetting PlainHosts{"plainhosts"};
inline constexpr IntSetting FtpLeft{"FTPleft", 84};
inline constexpr IntSetting FtpTop{"FTPtop", 100};
inline constexpr IntSetting FtpWidth{"FTPwidth", 664};
inline constexpr IntSetting FtpHeight{"FTPheight", 430};
// Thumbnails on the index page: on (1) or off (0), and their longer edge in pixels.
inline constexpr IntSetting Thumbnails{"thumbnails", 0};
inline constexpr IntSetting ThumbnailSize{"thumbnails.size", 160};
// Web copies on the picture pages: on (1) or off (0), their longer edge in
// pixels, and whether the pages link and uploads send the originals (1).
inline constexpr IntSetting WebCopies{"webcopies", 0};
inline constexpr IntSetting WebCopySize{"webcopies.size", 1600};
inline constexpr IntSetting PublishOriginals{"originals", 1};
// Pages for phones and keyboards, their captions from the photos and their UTF-8
// form: each on (1) or off (0).
inline constexpr IntSetting ModernPages{"modernpages", 0};
inline constexpr IntSetting Captions{"captions", 0};
inline constexpr IntSetting Utf8Pages{"pages.utf8", 0};
// Addresses the program opens; not written by the program, so a user or an
// installer can point them elsewhere.
inline constexpr TextSetting HomePageAddress{"HomePageAddress"};
inline constexpr TextSetting UpdatePageAddress{"UpdatePageAddress"};

} // namespace ardok::setting

namespace ardok::setting {
// Defaults of the two addresses: a reserved example host, to be configured.
inline constexpr const char* kDefaultHomePageAddress = "https://ardok-folimar.example/eng";
inline constexpr const char* kDefaultUpdatePageAddress = "https://ardok-folimar.example/update/qznew.html";
} // namespace ardok::setting
