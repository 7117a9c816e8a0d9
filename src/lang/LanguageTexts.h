#pragma once

#include "CoreMessageTexts.h"
#include "GalleryCheckTexts.h"
#include "ModernPageTexts.h"
#include "PublishSecurityTexts.h"
#include "PublishTextNumbers.h"
#include "ThumbnailTexts.h"
#include "WebCopyTexts.h"
#include "WindowMessageTexts.h"

#include <array>
#include <string>

namespace ardok {

// Language numbers as stored in the settings and used in string ids.
enum LanguageNumber : int {
    Slovene = 1,
    English = 2,
    German = 3,
    Spanish = 4,
    Portuguese = 5,
};

// The text numbers the program reads from the string table, in load order.
inline constexpr std::array<int, 130> kReadTextNumbers = {
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
    201, 202,
    301, 302, 303, 304, 305, 306, 307,
    351, 352,
    401, 402, 403, 404,
    510, 511, 512, 513, 520, 531, 540, 541, 549, 550, 551, 552, 559,
    601, 602, 603, 604, 605, 606, 607, 608, 609,
    701, 702, 703, 704, 705,
    790, 791, 792, 793,
    // messages of safe pages, checked names and the settings file
    800, 801, 802, 803, 804, 805,
    // messages of the main window
    text::kPagesNotWritten, text::kFolderDoesNotExist,
    text::kThumbnailsOnIndex, text::kThumbnailSizeLabel, text::kThumbnailsNotMade,
    // the upload window
    kPassiveModeText, kUnsafeNameText, kActiveModeFailedText, kListingStoppedText,
    kFilesNotSentText,
    // web copies and the photos' location
    text::kWebCopiesOption, text::kWebCopySizeLabel, text::kPublishOriginalsOption,
    text::kWebCopiesNotMade, text::kLocationInOriginals, text::kSendAnyway,
    text::kLeaveOriginalsOut,
    // pages for phones and keyboards
    text::kPageLanguage, text::kModernPagesOption, text::kCaptionsOption, text::kUtf8PagesOption,
    text::kDateTakenPattern,
    // checking a published gallery
    text::kCheckMissing, text::kCheckTimedOut, text::kCheckSizeDiffers, text::kCheckNotAPicture,
    text::kCheckNotAPage, text::kCheckRedirected, text::kCheckWrongCharset, text::kCheckCutShort,
    text::kCheckLinkedFrom, text::kRemedyMissing, text::kRemedyResend, text::kRemedyNotAPicture,
    text::kRemedyRedirected, text::kRemedyCharset, text::kCheckSummary, text::kHtaccessWritten,
    text::kWebAddressLabel, text::kCheckGallery, text::kWriteHtaccess, text::kCheckProgress,
    // protocols, TLS and SSH in the upload window
    text::kProtocolLabel, text::kProtocolFtp, text::kProtocolTlsWhenOffered,
    text::kProtocolTlsRequired, text::kProtocolSftp, text::kEncrypted, text::kNotEncrypted,
    text::kPlainFallback, text::kCertificateQuestion, text::kCertificateChanged,
    text::kHostKeyQuestion, text::kHostKeyChanged, text::kPassphrasePrompt,
    text::kPasswordPrompt, text::kTlsUnavailable, text::kConnecting, text::kSecretCaption,
    // checks before Create, a Create stopped by closing, a packaged copy
    text::kFolderNotWritable, text::kCreateStoppedByClose, text::kInstalledByPackageManager,
};

// The texts of the language loaded last, one slot per text number (UTF-8).
class LanguageTexts {
public:
    // The slot of text number n; empty for a number the program does not read.
    const std::string& operator[](int n) const;
    void Set(int n, std::string text);
    void Clear();

private:
    static int SlotOf(int n);
    std::array<std::string, kReadTextNumbers.size()> slots_;
};

// Fills every slot with the text of id language * 1000 + n; an id the table
// does not hold (any language outside 1..5) leaves its slot empty.
void LoadLanguageTexts(LanguageTexts& texts, int language);

} // namespace ardok
