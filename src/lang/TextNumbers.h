#pragma once

namespace ardok::text {

// Every text of the string table by its number; a text's id is the language's
// number × 1000 plus this. Comments give what a text names after it or what its
// %1 and %2 stand for. Blocks 000, 001 and the x00 separators are the table's
// own layout and never read.

// The main window's lower panel.
inline constexpr int kBaseNameLabel = 101;
inline constexpr int kTitleLabel = 102;
inline constexpr int kColorsLabel = 103;
inline constexpr int kBackgroundColorButton = 104;
inline constexpr int kTextColorButton = 105;
inline constexpr int kTitleSizeLabel = 106;
inline constexpr int kTitleFaceLabel = 107;
inline constexpr int kBoldCheck = 108;
inline constexpr int kItalicCheck = 109;
inline constexpr int kCreateButton = 110;
inline constexpr int kFinishedCaption = 111; // the finished dialog's caption
inline constexpr int kUploadQuestion = 112;  // the finished dialog's question
inline constexpr int kBackgroundPictureCheck = 113;
inline constexpr int kMp3Check = 114;
inline constexpr int kPreviewCheck = 115;
inline constexpr int kPreviewCaption = 116; // the preview window's caption

// The file list's popup menu.
inline constexpr int kOpenDirlist = 201;
inline constexpr int kRefreshList = 202;

// The gallery pages.
inline constexpr int kPreviousLink = 301;
inline constexpr int kIndexLink = 302;
inline constexpr int kNextLink = 303;
inline constexpr int kCreatedWith = 304;   // + the program's link
inline constexpr int kGalleryPrefix = 305; // + the title, in the pages' title
inline constexpr int kImageWord = 306;     // "Image 3 of 12" on a picture page
inline constexpr int kOfWord = 307;
inline constexpr int kDefaultTitle = 351;    // the title until the user gives one
inline constexpr int kDefaultBaseName = 352; // the name of the files until the user gives one

// The main window's messages.
inline constexpr int kWriteError = 401;
inline constexpr int kIndexWriteError = 402;
inline constexpr int kDirlistMissing = 403;
inline constexpr int kNoFilesSelected = 404;

// The menus.
inline constexpr int kFileMenu = 510;
inline constexpr int kCreateItem = 511;
inline constexpr int kExitItem = 512;
inline constexpr int kViewLastGalleryItem = 513;
inline constexpr int kLanguageMenu = 520;
inline constexpr int kSloveneName = 521; // the languages' names; the menu shows its own
inline constexpr int kEnglishName = 522;
inline constexpr int kGermanName = 523;
inline constexpr int kSpanishName = 524;
inline constexpr int kPortugueseName = 525; // not in the Spanish block
inline constexpr int kUploadItem = 531;
inline constexpr int kOptionsMenu = 540;
inline constexpr int kSetupItem = 541;
inline constexpr int kSettingsItem = 549; // also the options dialog's caption
inline constexpr int kHelpMenu = 550;
inline constexpr int kHelpContentsItem = 551;
inline constexpr int kCheckUpdateItem = 552;
inline constexpr int kAboutItem = 559;

// The upload window.
inline constexpr int kHostLabel = 601;
inline constexpr int kUserLabel = 602;
inline constexpr int kPasswordLabel = 603;
inline constexpr int kConnectButton = 604;
inline constexpr int kChangeFolderButton = 605;
inline constexpr int kDisconnectButton = 606;
inline constexpr int kMakeFolderButton = 607;
inline constexpr int kChangeFolderPrompt = 608;
inline constexpr int kMakeFolderPrompt = 609;

// The options dialog.
inline constexpr int kBorderWidthLabel = 701;
inline constexpr int kKeywordsLabel = 702;
inline constexpr int kColumnsLabel = 703;
inline constexpr int kTableColorLabel = 704;
inline constexpr int kTransparentButton = 705;

// The finished dialog's choices.
inline constexpr int kWhatNext = 790;
inline constexpr int kViewGalleryChoice = 791;
inline constexpr int kUploadGalleryChoice = 792;
inline constexpr int kNothingChoice = 793;

// Checked names, safe pages and the settings file.
inline constexpr int kPictureNotFound = 800;           // + the picture's name
inline constexpr int kBackgroundNameTaken = 801;       // + the picture's name
inline constexpr int kBackgroundPictureNotFound = 802; // + the path as given
inline constexpr int kUnusableBaseName = 803;          // complete in itself
inline constexpr int kSettingsLinesSkipped = 804;      // + the settings file
inline constexpr int kSettingsFileMovedAside = 805;    // + where it went
inline constexpr int kFolderNotWritable = 814;         // + the folder, ": " and the system's reason

// The main window's own messages.
inline constexpr int kPagesNotWritten = 806;           // + how many pages failed in a run
inline constexpr int kFolderDoesNotExist = 807;        // + the folder as typed
inline constexpr int kCreateStoppedByClose = 815;      // complete in itself
inline constexpr int kInstalledByPackageManager = 816; // complete in itself

// The upload window's own messages.
inline constexpr int kPassiveMode = 808;      // caption of the passive-mode check box
inline constexpr int kUnsafeName = 809;       // a name that cannot be sent
inline constexpr int kActiveModeFailed = 810; // the server never connected back
inline constexpr int kListingStopped = 838;   // the remote folder has too many entries
inline constexpr int kFilesNotSent = 839;     // heads the files an upload left out
// The originals an upload or a publish leaves behind: %1 how many, %2 their names.
inline constexpr int kOriginalsShownAsWebCopies = 840;    // the pages show only their web copies
inline constexpr int kOriginalsWithLocationLeftOut = 841; // "Leave those originals out"

// Thumbnails on the index page.
inline constexpr int kThumbnailsOnIndex = 811;  // the options dialog's check box
inline constexpr int kThumbnailSizeLabel = 812; // the label of its size in pixels
inline constexpr int kThumbnailsNotMade = 813;  // heads the list of pictures that failed

// The protocols, TLS and SSH in the upload window. Those with %1.. get their
// names and fingerprints filled in.
inline constexpr int kProtocolLabel = 850;
inline constexpr int kProtocolFtp = 851; // the choices of "protocol", 0-3
inline constexpr int kProtocolTlsWhenOffered = 852;
inline constexpr int kProtocolTlsRequired = 853;
inline constexpr int kProtocolSftp = 854;
inline constexpr int kEncrypted = 855; // %1: how ("TLS 1.3")
inline constexpr int kNotEncrypted = 856;
inline constexpr int kPlainFallback = 857;       // %1: host
inline constexpr int kCertificateQuestion = 858; // %1 host, %2 problems, %3 subject, %4 issuer,
                                                 // %5 from, %6 until, %7 fingerprint
inline constexpr int kCertificateChanged = 859;  // %1 host, %2 remembered, %3 now, %4 file
inline constexpr int kHostKeyQuestion = 860;     // %1 host, %2 key type, %3 fingerprint, %4 file
inline constexpr int kHostKeyChanged = 861;      // %1 host, %2 known, %3 now
inline constexpr int kPassphrasePrompt = 862;    // %1 key file
inline constexpr int kPasswordPrompt = 863;      // %1 user@host
inline constexpr int kTlsUnavailable = 864;
inline constexpr int kConnecting = 865;    // %1 host; the status while connecting
inline constexpr int kSecretCaption = 866; // caption of the passphrase and password box

// Web copies, and the photos' location kept out of what is published.
inline constexpr int kWebCopiesOption = 901;        // the options dialog's check box
inline constexpr int kWebCopySizeLabel = 902;       // the label of their size in pixels
inline constexpr int kPublishOriginalsOption = 903; // links and sends the pictures themselves
inline constexpr int kWebCopiesNotMade = 904;       // heads the list of pictures that failed
inline constexpr int kLocationInOriginals = 905;    // heads the list of originals with GPS
inline constexpr int kSendAnyway = 906;             // that box's button that sends them
inline constexpr int kLeaveOriginalsOut = 907;      // and the one that leaves them out

// Pages for phones and keyboards.
inline constexpr int kPageLanguage = 920;      // the pages' language tag: sl, en, de, es, pt
inline constexpr int kModernPagesOption = 921; // the options dialog's check box
inline constexpr int kCaptionsOption = 922;    // captions from the photos' own descriptions
inline constexpr int kUtf8PagesOption = 923;   // pages stored as UTF-8
inline constexpr int kDateTakenPattern = 924;  // date taken: D, DD, M, MM and YYYY replaced

// The check of a published gallery.
inline constexpr int kCheckMissing = 930;      // %1 the server's status or the network's error
inline constexpr int kCheckTimedOut = 931;     // %1 the seconds waited
inline constexpr int kCheckSizeDiffers = 932;  // %1 bytes on the server, %2 in the gallery folder
inline constexpr int kCheckNotAPicture = 933;  // %1 the content type sent
inline constexpr int kCheckNotAPage = 934;     // %1 the content type sent
inline constexpr int kCheckRedirected = 935;   // %1 where the server sends visitors
inline constexpr int kCheckWrongCharset = 936; // %1 the server's charset, %2 the page's own
inline constexpr int kCheckCutShort = 937;     // complete in itself
inline constexpr int kCheckLinkedFrom = 938;   // %1 the page that links the file
// The remedies, each told once after the problems of its kind.
inline constexpr int kRemedyMissing = 939;
inline constexpr int kRemedyResend = 940; // sizes that differ, pages cut short
inline constexpr int kRemedyNotAPicture = 941;
inline constexpr int kRemedyRedirected = 942;
inline constexpr int kRemedyCharset = 943;   // %1 the .htaccess line, %2 the pages' charset
inline constexpr int kCheckSummary = 944;    // %1 files checked, %2 problems found
inline constexpr int kHtaccessWritten = 945; // %1 the line now in the file
inline constexpr int kWebAddressLabel = 946; // the upload window's field of the address
inline constexpr int kCheckGallery = 947;    // the button that starts a check
inline constexpr int kWriteHtaccess = 948;   // the button that writes the .htaccess line
inline constexpr int kCheckProgress = 949;   // %1 files checked of %2 known

// Publishing only what changed; those with %1.. get numbers and names filled in.
inline constexpr int kPublishChanges = 880;         // the button in the upload and finished windows
inline constexpr int kPublishSurveying = 881;       // %1 the gallery's folder ("trip/")
inline constexpr int kPublishProgress = 882;        // %1 of %2 files, %3 of %4 (sizes)
inline constexpr int kPublishTimeLeft = 883;        // %1 the time ("0:42"); after the progress
inline constexpr int kReconnecting = 884;           // %1 reason, %2 seconds, %3 try, %4 tries
inline constexpr int kReconnected = 885;            // the status once the session is back
inline constexpr int kConfirmOrphans = 886;         // heads the list of files to remove
inline constexpr int kPublishDone = 887;            // %1 sent, %2 up to date, %3 removed
inline constexpr int kPublishNotDone = 888;         // %1 failed; the rest of the summary
inline constexpr int kConnectionsLabel = 889;       // the label of the number of connections
inline constexpr int kPublishNeedsConnection = 890; // the status while no session is open
inline constexpr int kOrphansKept = 891;            // %1 how many stayed on the server
inline constexpr int kNoGalleryFolder = 892;        // the local folder is the root of a disk

} // namespace ardok::text
