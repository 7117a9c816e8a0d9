#pragma once

#include "LanguageNumber.h"
#include "TextNumbers.h"

#include <array>
#include <string>

namespace ardok {

// The texts the program reads from the string table, in load order.
inline constexpr std::array<int, 145> kReadTextNumbers = {
    // the main window's lower panel
    text::kBaseNameLabel, text::kTitleLabel, text::kColorsLabel, text::kBackgroundColorButton,
    text::kTextColorButton, text::kTitleSizeLabel, text::kTitleFaceLabel, text::kBoldCheck,
    text::kItalicCheck, text::kCreateButton, text::kFinishedCaption, text::kUploadQuestion,
    text::kBackgroundPictureCheck, text::kMp3Check, text::kPreviewCheck, text::kPreviewCaption,
    // the file list's popup menu
    text::kOpenDirlist, text::kRefreshList,
    // the pages
    text::kPreviousLink, text::kIndexLink, text::kNextLink, text::kCreatedWith,
    text::kGalleryPrefix, text::kImageWord, text::kOfWord, text::kDefaultTitle,
    text::kDefaultBaseName,
    // the main window's messages
    text::kWriteError, text::kIndexWriteError, text::kDirlistMissing, text::kNoFilesSelected,
    // the menus
    text::kFileMenu, text::kCreateItem, text::kExitItem, text::kViewLastGalleryItem,
    text::kLanguageMenu, text::kUploadItem, text::kOptionsMenu, text::kSetupItem,
    text::kSettingsItem, text::kHelpMenu, text::kHelpContentsItem, text::kCheckUpdateItem,
    text::kAboutItem,
    // the upload window
    text::kHostLabel, text::kUserLabel, text::kPasswordLabel, text::kConnectButton,
    text::kChangeFolderButton, text::kDisconnectButton, text::kMakeFolderButton,
    text::kChangeFolderPrompt, text::kMakeFolderPrompt,
    // the options dialog
    text::kBorderWidthLabel, text::kKeywordsLabel, text::kColumnsLabel, text::kTableColorLabel,
    text::kTransparentButton,
    // the finished dialog
    text::kWhatNext, text::kViewGalleryChoice, text::kUploadGalleryChoice, text::kNothingChoice,
    // messages of safe pages, checked names and the settings file
    text::kPictureNotFound, text::kBackgroundNameTaken, text::kBackgroundPictureNotFound,
    text::kUnusableBaseName, text::kSettingsLinesSkipped, text::kSettingsFileMovedAside,
    // messages of the main window
    text::kPagesNotWritten, text::kFolderDoesNotExist, text::kThumbnailsOnIndex,
    text::kThumbnailSizeLabel, text::kThumbnailsNotMade,
    // the upload window
    text::kPassiveMode, text::kUnsafeName, text::kActiveModeFailed, text::kListingStopped,
    text::kFilesNotSent, text::kOriginalsShownAsWebCopies, text::kOriginalsWithLocationLeftOut,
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
    text::kHostKeyQuestion, text::kHostKeyChanged, text::kPassphrasePrompt, text::kPasswordPrompt,
    text::kTlsUnavailable, text::kConnecting, text::kSecretCaption,
    // checks before Create, a Create stopped by closing, a packaged copy
    text::kFolderNotWritable, text::kCreateStoppedByClose, text::kInstalledByPackageManager,
    // publishing only what changed
    text::kPublishChanges, text::kPublishSurveying, text::kPublishProgress, text::kPublishTimeLeft,
    text::kReconnecting, text::kReconnected, text::kConfirmOrphans, text::kPublishDone,
    text::kPublishNotDone, text::kConnectionsLabel, text::kPublishNeedsConnection,
    text::kOrphansKept, text::kNoGalleryFolder};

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
