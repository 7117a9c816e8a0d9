#include "StringTable.h"

#include "TextNumbers.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace ardok {
namespace {

struct Entry {
    int id;
    std::string_view text;
};

constexpr int Sl = 1000;
constexpr int En = 2000;
constexpr int De = 3000;
constexpr int Es = 4000;
constexpr int Pt = 5000;

// Texts are UTF-8. Block layout: 000 banner, 001 the language's name in
// Slovene, x00 separators (never read), then the texts by number. The Spanish
// block has no 525.
constexpr Entry kTable[] = {
    // Slovene
    {Sl + 0, "%%%%%%%%%%%%%%%%%%%% Slovenski"},
    {Sl + 1, "Slovenski"},
    {Sl + 100, "---------- Interfejs ----------"},
    {Sl + text::kBaseNameLabel, "Ime datotek:"},
    {Sl + text::kTitleLabel, "Naslov na straneh:"},
    {Sl + text::kColorsLabel, "Barve na straneh:"},
    {Sl + text::kBackgroundColorButton, "Ozadje..."},
    {Sl + text::kTextColorButton, "Tekst..."},
    {Sl + text::kTitleSizeLabel, "Velikost naslova:"},
    {Sl + text::kTitleFaceLabel, "Pisava naslova:"},
    {Sl + text::kBoldCheck, "Debelo"},
    {Sl + text::kItalicCheck, "Postrani"},
    {Sl + text::kCreateButton, "Naredi!"},
    {Sl + text::kFinishedCaption, "Končano!"},
    {Sl + text::kUploadQuestion, "Želiš prenesti galerijo na internet?"},
    {Sl + text::kBackgroundPictureCheck, "Slika za ozadje"},
    {Sl + text::kMp3Check, "Vsaki sliki dodaj mp3 datoteko z istim imenom (dela le z Explorerjem)"},
    {Sl + text::kPreviewCheck, "Predogled slik"},
    {Sl + text::kPreviewCaption, "Predogled"},
    {Sl + 200, "---------- Right click ----------"},
    {Sl + text::kOpenDirlist, "Odpri datoteko 'dirlist.txt'"},
    {Sl + text::kRefreshList, "Osveži seznam"},
    {Sl + 300, "---------- HTML ----------"},
    {Sl + text::kPreviousLink, "<<-- Prejšnja"},
    {Sl + text::kIndexLink, "--Kazalo--"},
    {Sl + text::kNextLink, "Naslednja -->>"},
    {Sl + text::kCreatedWith, "Galerija ustvarjena s programom "},
    {Sl + text::kGalleryPrefix, "Galerija: "},
    {Sl + text::kImageWord, "Slika "},
    {Sl + text::kOfWord, " od "},
    {Sl + text::kDefaultTitle, "Super dogodivščine"},
    {Sl + text::kDefaultBaseName, "neimenovana"},
    {Sl + 400, "---------- Error mesidzi ----------"},
    {Sl + text::kWriteError, "Napaka pri pisanju!"},
    {Sl + text::kIndexWriteError, "Napaka pri pisanju kazala!"},
    {Sl + text::kDirlistMissing, "Datoteka 'dirlist.txt' v tem direktoriju ne obstaja!"},
    {Sl + text::kNoFilesSelected, "Izbrana ni nobena datoteka!"},
    {Sl + 500, "---------- Meni ----------"},
    {Sl + text::kFileMenu, "Datoteka"},
    {Sl + text::kCreateItem, "Naredi!"},
    {Sl + text::kExitItem, "Izhod"},
    {Sl + text::kViewLastGalleryItem, "Poglej zadnjo ustvarjeno galerijo"},
    {Sl + text::kLanguageMenu, "Jezik"},
    {Sl + text::kSloveneName, "Slovenski"},
    {Sl + text::kEnglishName, "Angleški"},
    {Sl + text::kGermanName, "Nemški"},
    {Sl + text::kSpanishName, "Španski"},
    {Sl + text::kPortugueseName, "Portugalski"},
    {Sl + text::kUploadItem, "Naloži na internet..."},
    {Sl + text::kOptionsMenu, "Nastavitve"},
    {Sl + text::kSetupItem, "Namestitev programa..."},
    {Sl + text::kSettingsItem, "Možnosti..."},
    {Sl + text::kHelpMenu, "Pomoč"},
    {Sl + text::kHelpContentsItem, "Teme pomoči..."},
    {Sl + text::kCheckUpdateItem, "Preveri za novo verzijo na internetu"},
    {Sl + text::kAboutItem, "O programu..."},
    {Sl + 600, "---------- FTP ----------"},
    {Sl + text::kHostLabel, "Strežnik"},
    {Sl + text::kUserLabel, "Uporabniško ime"},
    {Sl + text::kPasswordLabel, "Geslo"},
    {Sl + text::kConnectButton, "Poveži"},
    {Sl + text::kChangeFolderButton, "Spremeni imenik"},
    {Sl + text::kDisconnectButton, "Prekini povezavo"},
    {Sl + text::kMakeFolderButton, "Naredi imenik"},
    {Sl + text::kChangeFolderPrompt, "Spremeni imenik v"},
    {Sl + text::kMakeFolderPrompt, "Naredi imenik z imenom"},
    {Sl + 700, "---------- Options ----------"},
    {Sl + text::kBorderWidthLabel, "Debelina črte pri tabeli"},
    {Sl + text::kKeywordsLabel, "Klučne besede (uporabljajo jih iskalniki na internetu)"},
    {Sl + text::kColumnsLabel, "Število stolpcev tabele"},
    {Sl + text::kTableColorLabel, "Barva ozadja tabele in besedila"},
    {Sl + text::kTransparentButton, "Transparentno"},
    {Sl + text::kWhatNext, "Kako želiš nadaljevati?"},
    {Sl + text::kViewGalleryChoice, "Ogled galerije v spletnem brskalniku"},
    {Sl + text::kUploadGalleryChoice, "Naloži galerijo na internet..."},
    {Sl + text::kNothingChoice, "Nič"},
    // Messages of safe pages, checked names and the settings file
    {Sl + text::kPictureNotFound, "Slike ni mogoče najti: "},
    {Sl + text::kBackgroundNameTaken, "V mapi galerije je že druga datoteka z enakim imenom; slika "
                                      "za ozadje ni bila prekopirana in nič ni bilo zapisano: "},
    {Sl + text::kBackgroundPictureNotFound, "Slike za ozadje ni mogoče najti: "},
    {Sl + text::kUnusableBaseName,
     "Ime datotek ne sme biti prazno, \".\" ali \"..\" in ne sme vsebovati \"/\"."},
    {Sl + text::kSettingsLinesSkipped,
     "Nekaterih vrstic datoteke z nastavitvami ni bilo mogoče prebrati. Ohranjene so v datoteki "
     "kot komentarji, vse ostale nastavitve pa so bile uporabljene: "},
    {Sl + text::kSettingsFileMovedAside,
     "Datoteke z nastavitvami ni bilo mogoče prebrati; umaknjena je bila na stran in nastavitve so "
     "privzete. Stara datoteka je zdaj: "},
    // Messages of the main window
    {Sl + text::kPagesNotWritten, "Strani, ki jih ni bilo mogoče zapisati: "},
    {Sl + text::kFolderDoesNotExist, "Mapa ne obstaja: "},
    // The upload window
    {Sl + text::kPassiveMode, "Pasivni način"},
    {Sl + text::kUnsafeName,
     "Imen z znaki za novo vrstico ali znakom NUL ni mogoče poslati strežniku."},
    {Sl + text::kActiveModeFailed,
     "Strežnik se ni povezal nazaj za prenos. Za večino domačih usmerjevalnikov aktivni način ne "
     "deluje: označi \"Pasivni način\" in se znova poveži."},
    // Thumbnails on the index page
    {Sl + text::kThumbnailsOnIndex, "Sličice na kazalu"},
    {Sl + text::kThumbnailSizeLabel, "Velikost sličic (daljša stranica, v pikslih)"},
    {Sl + text::kThumbnailsNotMade, "Teh slik ni bilo mogoče pomanjšati v sličice:"},
    // Checks before Create, a Create stopped by closing, a packaged copy
    {Sl + text::kFolderNotWritable,
     "V mapo galerije ni mogoče pisati, zato ni bilo narejeno nič: "},
    {Sl + text::kCreateStoppedByClose,
     "Ustvarjanje je bilo ustavljeno, ker se okno zapira. Strani, zapisane do takrat, so ostale; "
     "kazalo ni bilo zapisano."},
    {Sl + text::kInstalledByPackageManager,
     "Program Ardok Folimar je namestil sistemski upravitelj paketov, ki je naredil tudi vnos v "
     "meniju in skrbi za posodobitve; nastaviti ni treba ničesar."},
    // The upload window, later texts
    {Sl + text::kListingStopped,
     "Oddaljena mapa vsebuje več kot 100.000 vnosov; prikazanih je le prvih 100.000."},
    {Sl + text::kFilesNotSent, "Te datoteke niso bile poslane, ker niso navadne datoteke ali pa so "
                               "povezave, ki vodijo iz svoje mape:"},
    // Protocols, TLS and SSH in the upload window
    {Sl + text::kProtocolLabel, "Protokol"},
    {Sl + text::kProtocolFtp, "FTP (nešifrirano)"},
    {Sl + text::kProtocolTlsWhenOffered, "FTP, šifrirano, če strežnik ponuja TLS"},
    {Sl + text::kProtocolTlsRequired, "FTP prek TLS (obvezno)"},
    {Sl + text::kProtocolSftp, "SFTP (prek SSH)"},
    {Sl + text::kEncrypted, "Šifrirano (%1)"},
    {Sl + text::kNotEncrypted, "Nešifrirano"},
    {Sl + text::kPlainFallback,
     "Strežnik %1 ne ponuja TLS: geslo in datoteke potujejo nešifrirano."},
    {Sl + text::kCertificateQuestion,
     "Potrdila strežnika %1 ni bilo mogoče preveriti: %2\n\nZa: %3\nIzdajatelj: %4\nVelja od %5 do "
     "%6\nPrstni odtis SHA-256:\n%7\n\nZaupam temu potrdilu za ta strežnik tudi v prihodnje?"},
    {Sl + text::kCertificateChanged,
     "Potrdilo strežnika %1 se je spremenilo in je zavrnjeno.\nZapomnjeno: %2\nZdaj: %3\nČe je "
     "strežnik res zamenjal potrdilo, odstrani njegovo vrstico iz datoteke %4."},
    {Sl + text::kHostKeyQuestion, "Ključ strežnika %1 ni znan.\nKljuč %2, prstni odtis "
                                  "%3\n\nZaupam temu ključu in ga dodam v %4?"},
    {Sl + text::kHostKeyChanged,
     "Ključ strežnika %1 se je spremenil in je zavrnjen.\nZnan: %2\nZdaj: %3"},
    {Sl + text::kPassphrasePrompt, "Geslo za ključ %1"},
    {Sl + text::kPasswordPrompt, "Geslo za %1"},
    {Sl + text::kTlsUnavailable, "Strežnik ne ponuja FTP prek TLS, izbran pa je obvezen TLS."},
    {Sl + text::kConnecting, "Povezovanje s %1 …"},
    {Sl + text::kSecretCaption, "Geslo"},
    // Publishing only what changed
    {Sl + text::kPublishChanges, "Objavi spremembe"},
    {Sl + text::kPublishSurveying, "Branje vsebine mape %1 na strežniku …"},
    {Sl + text::kPublishProgress, "%1 od %2 datotek, %3 od %4"},
    {Sl + text::kPublishTimeLeft, "še %1"},
    {Sl + text::kReconnecting,
     "Povezava je bila prekinjena (%1); ponovna povezava čez %2 s, poskus %3 od %4"},
    {Sl + text::kReconnected, "Ponovno povezano"},
    {Sl + text::kConfirmOrphans, "Teh datotek, ki jih je poslala prejšnja objava, v galeriji ni "
                                 "več. Jih odstranim s strežnika?"},
    {Sl + text::kPublishDone, "Objavljeno: poslanih %1, nespremenjenih %2, odstranjenih %3"},
    {Sl + text::kPublishNotDone,
     "Objava ni končana: %1 ni uspelo. Ponovna objava nadaljuje, kjer se je ustavila."},
    {Sl + text::kConnectionsLabel, "Povezave"},
    {Sl + text::kPublishNeedsConnection, "Za objavo se najprej poveži s strežnikom."},
    {Sl + text::kOrphansKept, "Na strežniku ostalo datotek, ki jih galerija nima več: %1"},
    {Sl + text::kNoGalleryFolder, "Koren diska ni mapa galerije: najprej odpri mapo galerije."},
    // Web copies and the photos' location
    {Sl + text::kWebCopiesOption, "Spletne kopije slik"},
    {Sl + text::kWebCopySizeLabel, "Daljša stranica spletnih kopij (v pikslih)"},
    {Sl + text::kPublishOriginalsOption, "Objavi izvirnike"},
    {Sl + text::kWebCopiesNotMade,
     "Teh slik ni bilo mogoče pomanjšati v spletne kopije; njihove strani kažejo slike same:"},
    {Sl + text::kLocationInOriginals, "Ti izvirniki hranijo kraj, kjer so bili posneti (GPS), in "
                                      "vsak, ki si ogleda galerijo, ga lahko prebere:"},
    {Sl + text::kSendAnyway, "Vseeno pošlji"},
    {Sl + text::kLeaveOriginalsOut, "Izpusti te izvirnike"},
    // Pages for phones and keyboards
    {Sl + text::kPageLanguage, "sl"},
    {Sl + text::kModernPagesOption, "Strani za telefone in tipkovnice"},
    {Sl + text::kCaptionsOption, "Napisi iz opisov in datumov, shranjenih v fotografijah"},
    {Sl + text::kUtf8PagesOption,
     "Strani v UTF-8 (za strežnike, ki vse strani označijo kot UTF-8)"},
    {Sl + text::kDateTakenPattern, "D. M. YYYY"},
    // Checking a published gallery
    {Sl + text::kCheckMissing, "manjka: %1"},
    {Sl + text::kCheckTimedOut, "manjka: ni odgovora v %1 sekundah"},
    {Sl + text::kCheckSizeDiffers, "velikost na strežniku %1 B, v mapi galerije %2 B"},
    {Sl + text::kCheckNotAPicture, "poslana kot %1, ne kot slika"},
    {Sl + text::kCheckNotAPage, "poslana kot %1, ne kot spletna stran"},
    {Sl + text::kCheckRedirected, "vodi na drug naslov: %1"},
    {Sl + text::kCheckWrongCharset, "strežnik jo označi s charset=%1, stran pa je zapisana v %2: "
                                    "črke, kot so č, š in ž, se prikažejo narobe"},
    {Sl + text::kCheckCutShort, "stran na strežniku je odrezana"},
    {Sl + text::kCheckLinkedFrom, "povezava na strani %1"},
    {Sl + text::kRemedyMissing,
     "Manjkajoče datoteke znova naloži na strežnik in preveri, ali je strežnik dosegljiv. Strežnik "
     "razlikuje velike in male črke: vsako ime se mora s povezavo ujemati črko za črko."},
    {Sl + text::kRemedyResend,
     "Datoteke, ki se razlikujejo, znova naloži: kopije na strežniku niso enake tistim v mapi "
     "galerije (prekinjen prenos ali starejša datoteka)."},
    {Sl + text::kRemedyNotAPicture, "Slike znova naloži s točno temi imeni. Strežnik, ki namesto "
                                    "slike pošlje stran, datoteke s tem imenom navadno nima."},
    {Sl + text::kRemedyRedirected,
     "Strežnik obiskovalce namesto k datotekam galerije pošlje drugam: preveri spletni naslov "
     "galerije in vprašaj ponudnika gostovanja, zakaj."},
    {Sl + text::kRemedyCharset,
     "Strežniku povej nabor znakov strani. Na strežniku Apache to naredi datoteka z imenom "
     ".htaccess v mapi galerije na strežniku z vrstico \"%1\": program jo lahko zapiše v mapo "
     "galerije in naslednje nalaganje jo pošlje zraven. Pri drugih strežnikih prosi ponudnika "
     "gostovanja, naj strani pošilja s charset=%2 ali brez nabora znakov."},
    {Sl + text::kCheckSummary, "Preverjene datoteke: %1, najdene težave: %2."},
    {Sl + text::kHtaccessWritten, "Datoteka .htaccess v mapi galerije zdaj vsebuje vrstico: %1"},
    {Sl + text::kWebAddressLabel, "Spletni naslov galerije"},
    {Sl + text::kCheckGallery, "Preveri galerijo"},
    {Sl + text::kWriteHtaccess, "Zapiši .htaccess"},
    {Sl + text::kCheckProgress, "Preverjeno: %1 od %2"},

    // English
    {En + 0, "%%%%%%%%%%%%%%%%%%%% English"},
    {En + 1, "Angleški"},
    {En + 100, "---------- Interfejs ----------"},
    {En + text::kBaseNameLabel, "Name of the files:"},
    {En + text::kTitleLabel, "Title on the pages:"},
    {En + text::kColorsLabel, "Colors on the pages:"},
    {En + text::kBackgroundColorButton, "Background..."},
    {En + text::kTextColorButton, "Text..."},
    {En + text::kTitleSizeLabel, "Title size:"},
    {En + text::kTitleFaceLabel, "Title font:"},
    {En + text::kBoldCheck, "Bold"},
    {En + text::kItalicCheck, "Italic"},
    {En + text::kCreateButton, "Create!"},
    {En + text::kFinishedCaption, "Finished!"},
    {En + text::kUploadQuestion, "Do you want to upload files to the internet?"},
    {En + text::kBackgroundPictureCheck, "Background image"},
    {En + text::kMp3Check, "Add mp3 file with the same name to each page (Works only with MS IE)"},
    {En + text::kPreviewCheck, "Preview images"},
    {En + text::kPreviewCaption, "Preview"},
    {En + 200, "---------- Right click ----------"},
    {En + text::kOpenDirlist, "Open file 'dirlist.txt'"},
    {En + text::kRefreshList, "Refresh list"},
    {En + 300, "---------- HTML ----------"},
    {En + text::kPreviousLink, "<<-- Previous"},
    {En + text::kIndexLink, "--Index--"},
    {En + text::kNextLink, "Next -->>"},
    {En + text::kCreatedWith, "Gallery created with "},
    {En + text::kGalleryPrefix, "Gallery: "},
    {En + text::kImageWord, "Image "},
    {En + text::kOfWord, " of "},
    {En + text::kDefaultTitle, "Great adventures"},
    {En + text::kDefaultBaseName, "untitled"},
    {En + 400, "---------- Error mesidzi ----------"},
    {En + text::kWriteError, "Write error!"},
    {En + text::kIndexWriteError, "Write error while writing index file!"},
    {En + text::kDirlistMissing, "File 'dirlist.txt' doesn't exist in this directory!"},
    {En + text::kNoFilesSelected, "No files selected!"},
    {En + 500, "---------- Meni ----------"},
    {En + text::kFileMenu, "File"},
    {En + text::kCreateItem, "Create!"},
    {En + text::kExitItem, "Exit"},
    {En + text::kViewLastGalleryItem, "Preview last created gallery"},
    {En + text::kLanguageMenu, "Language"},
    {En + text::kSloveneName, "Slovene"},
    {En + text::kEnglishName, "English"},
    {En + text::kGermanName, "German"},
    {En + text::kSpanishName, "Spanish"},
    {En + text::kPortugueseName, "Portuguese"},
    {En + text::kUploadItem, "Upload to the internet..."},
    {En + text::kOptionsMenu, "Options"},
    {En + text::kSetupItem, "Program setup..."},
    {En + text::kSettingsItem, "Settings..."},
    {En + text::kHelpMenu, "Help"},
    {En + text::kHelpContentsItem, "Help contents..."},
    {En + text::kCheckUpdateItem, "Check internet for updated version"},
    {En + text::kAboutItem, "About..."},
    {En + 600, "---------- FTP ----------"},
    {En + text::kHostLabel, "Host name"},
    {En + text::kUserLabel, "User name"},
    {En + text::kPasswordLabel, "Password"},
    {En + text::kConnectButton, "Connect"},
    {En + text::kChangeFolderButton, "Change directory"},
    {En + text::kDisconnectButton, "Disconnect"},
    {En + text::kMakeFolderButton, "Create directory"},
    {En + text::kChangeFolderPrompt, "Change to"},
    {En + text::kMakeFolderPrompt, "Name of directory to be created"},
    {En + 700, "---------- Options ----------"},
    {En + text::kBorderWidthLabel, "Table border size"},
    {En + text::kKeywordsLabel, "Keywords (used by internet search engines)"},
    {En + text::kColumnsLabel, "Number of table columns"},
    {En + text::kTableColorLabel, "Text and table background color"},
    {En + text::kTransparentButton, "Transparent"},
    {En + text::kWhatNext, "What do you want to do next?"},
    {En + text::kViewGalleryChoice, "Preview gallery in web browser"},
    {En + text::kUploadGalleryChoice, "Upload the gallery to the internet..."},
    {En + text::kNothingChoice, "Nothing"},
    // Messages of safe pages, checked names and the settings file
    {En + text::kPictureNotFound, "Picture not found: "},
    {En + text::kBackgroundNameTaken,
     "A different file of the same name is already in the gallery folder; the background picture "
     "was not copied and nothing was written: "},
    {En + text::kBackgroundPictureNotFound, "Background picture not found: "},
    {En + text::kUnusableBaseName,
     "The name of the files must not be empty, \".\" or \"..\", nor contain \"/\"."},
    {En + text::kSettingsLinesSkipped,
     "Some lines of the settings file could not be read. They were kept in the file as comments, "
     "and all other settings were used: "},
    {En + text::kSettingsFileMovedAside,
     "The settings file could not be read; it was moved aside and the settings start from their "
     "defaults. The old file is now: "},
    // Messages of the main window
    {En + text::kPagesNotWritten, "Pages that could not be written: "},
    {En + text::kFolderDoesNotExist, "The folder does not exist: "},
    // The upload window
    {En + text::kPassiveMode, "Passive mode"},
    {En + text::kUnsafeName,
     "Names holding a line break or a NUL character cannot be sent to the server."},
    {En + text::kActiveModeFailed,
     "The server did not connect back for the transfer. Behind most home routers active mode "
     "cannot work: tick \"Passive mode\" and connect again."},
    // Thumbnails on the index page
    {En + text::kThumbnailsOnIndex, "Thumbnails on the index"},
    {En + text::kThumbnailSizeLabel, "Thumbnail size (longer edge, pixels)"},
    {En + text::kThumbnailsNotMade, "No thumbnail could be made of these pictures:"},
    // Checks before Create, a Create stopped by closing, a packaged copy
    {En + text::kFolderNotWritable,
     "The gallery folder cannot be written to, so nothing was made: "},
    {En + text::kCreateStoppedByClose,
     "Create was stopped because the window is closing. The pages written until then were kept; "
     "the index page was not written."},
    {En + text::kInstalledByPackageManager,
     "Ardok Folimar was installed by the system's package manager, which also made its menu entry "
     "and keeps it up to date; there is nothing to set up."},
    // The upload window, later texts
    {En + text::kListingStopped,
     "The remote folder holds more than 100,000 entries; only the first 100,000 are listed."},
    {En + text::kFilesNotSent, "These files were not sent, since they are not regular files or are "
                               "links that lead out of their folder:"},
    // Protocols, TLS and SSH in the upload window
    {En + text::kProtocolLabel, "Protocol"},
    {En + text::kProtocolFtp, "FTP (not encrypted)"},
    {En + text::kProtocolTlsWhenOffered, "FTP, encrypted when the server offers TLS"},
    {En + text::kProtocolTlsRequired, "FTP over TLS (required)"},
    {En + text::kProtocolSftp, "SFTP (over SSH)"},
    {En + text::kEncrypted, "Encrypted (%1)"},
    {En + text::kNotEncrypted, "Not encrypted"},
    {En + text::kPlainFallback,
     "The server %1 does not offer TLS: the password and the files go in clear."},
    {En + text::kCertificateQuestion,
     "The certificate of %1 could not be verified: %2\n\nIssued to: %3\nIssued by: %4\nValid from "
     "%5 to %6\nSHA-256 fingerprint:\n%7\n\nTrust this certificate for this server from now on?"},
    {En + text::kCertificateChanged,
     "The certificate of %1 has changed and is refused.\nRemembered: %2\nNow: %3\nIf the server "
     "really has a new certificate, remove its line from the file %4."},
    {En + text::kHostKeyQuestion, "The host key of %1 is not known.\n%2 key, fingerprint "
                                  "%3\n\nTrust this key and add it to %4?"},
    {En + text::kHostKeyChanged,
     "The host key of %1 has changed and is refused.\nKnown: %2\nNow: %3"},
    {En + text::kPassphrasePrompt, "Passphrase for the key %1"},
    {En + text::kPasswordPrompt, "Password for %1"},
    {En + text::kTlsUnavailable, "The server does not offer FTP over TLS, and TLS is required."},
    {En + text::kConnecting, "Connecting to %1…"},
    {En + text::kSecretCaption, "Password"},
    // Publishing only what changed
    {En + text::kPublishChanges, "Publish changes"},
    {En + text::kPublishSurveying, "Reading what the server holds of %1…"},
    {En + text::kPublishProgress, "%1 of %2 files, %3 of %4"},
    {En + text::kPublishTimeLeft, "%1 left"},
    {En + text::kReconnecting,
     "The connection was lost (%1); connecting again in %2 s, try %3 of %4"},
    {En + text::kReconnected, "Connected again"},
    {En + text::kConfirmOrphans, "These files that an earlier publish sent are no longer in the "
                                 "gallery. Remove them from the server?"},
    {En + text::kPublishDone, "Published: %1 sent, %2 up to date, %3 removed"},
    {En + text::kPublishNotDone,
     "The publish did not finish: %1 failed. Publishing again goes on where it stopped."},
    {En + text::kConnectionsLabel, "Connections"},
    {En + text::kPublishNeedsConnection, "Connect to the server first, then publish."},
    {En + text::kOrphansKept, "Files kept on the server that the gallery no longer has: %1"},
    {En + text::kNoGalleryFolder,
     "The root of a disk is no gallery folder: open the gallery's folder first."},
    // Web copies and the photos' location
    {En + text::kWebCopiesOption, "Web copies of the pictures"},
    {En + text::kWebCopySizeLabel, "Longer edge of the web copies (pixels)"},
    {En + text::kPublishOriginalsOption, "Publish the originals"},
    {En + text::kWebCopiesNotMade,
     "No web copy could be made of these pictures; their pages show the pictures themselves:"},
    {En + text::kLocationInOriginals, "These originals hold the place where they were taken (GPS), "
                                      "which anyone who sees the gallery can read:"},
    {En + text::kSendAnyway, "Send anyway"},
    {En + text::kLeaveOriginalsOut, "Leave those originals out"},
    // Pages for phones and keyboards
    {En + text::kPageLanguage, "en"},
    {En + text::kModernPagesOption, "Pages for phones and keyboards"},
    {En + text::kCaptionsOption, "Captions from the descriptions and dates stored in the photos"},
    {En + text::kUtf8PagesOption, "Pages in UTF-8 (for hosts that label every page UTF-8)"},
    {En + text::kDateTakenPattern, "YYYY-MM-DD"},
    // Checking a published gallery
    {En + text::kCheckMissing, "missing: %1"},
    {En + text::kCheckTimedOut, "missing: no answer within %1 seconds"},
    {En + text::kCheckSizeDiffers, "size on the server %1 bytes, in the gallery folder %2 bytes"},
    {En + text::kCheckNotAPicture, "sent as %1, not as a picture"},
    {En + text::kCheckNotAPage, "sent as %1, not as a web page"},
    {En + text::kCheckRedirected, "leads to another address: %1"},
    {En + text::kCheckWrongCharset, "the server labels it charset=%1, but the page is written in "
                                    "%2: letters such as č, š and ž come out wrong"},
    {En + text::kCheckCutShort, "the page on the server is cut short"},
    {En + text::kCheckLinkedFrom, "linked from %1"},
    {En + text::kRemedyMissing,
     "Upload the missing files again and check that the server can be reached. The server tells "
     "upper from lower case: each name must match its link letter for letter."},
    {En + text::kRemedyResend,
     "Upload the files that differ again: the copies on the server are not those of the gallery "
     "folder (a transfer cut short, or an older file)."},
    {En + text::kRemedyNotAPicture,
     "Upload the pictures again under exactly these names. A server that sends a page in place of "
     "a picture usually has no file of that name."},
    {En + text::kRemedyRedirected,
     "The server sends visitors elsewhere instead of to the gallery's files: check the gallery's "
     "web address and ask the host why."},
    {En + text::kRemedyCharset,
     "Tell the server the pages' character set. On Apache a file named .htaccess in the gallery's "
     "folder on the server with the line \"%1\" does it: the program can write it into the gallery "
     "folder, and the next upload sends it along. On other servers ask the host to send the pages "
     "with charset=%2 or without a charset."},
    {En + text::kCheckSummary, "Files checked: %1, problems found: %2."},
    {En + text::kHtaccessWritten, "The gallery folder's .htaccess now holds the line: %1"},
    {En + text::kWebAddressLabel, "Web address of the gallery"},
    {En + text::kCheckGallery, "Check the gallery"},
    {En + text::kWriteHtaccess, "Write .htaccess"},
    {En + text::kCheckProgress, "Checked %1 of %2 files"},

    // German
    {De + 0, "%%%%%%%%%%%%%%%%%%%% Deutsch"},
    {De + 1, "Nemški"},
    {De + 100, "---------- Interfejs ----------"},
    {De + text::kBaseNameLabel, "Name der Dateien:"},
    {De + text::kTitleLabel, "Titel auf den Seiten:"},
    {De + text::kColorsLabel, "Farben auf den Seiten:"},
    {De + text::kBackgroundColorButton, "Hintergrund..."},
    {De + text::kTextColorButton, "Text..."},
    {De + text::kTitleSizeLabel, "Titelgröße:"},
    {De + text::kTitleFaceLabel, "Titelschrift:"},
    {De + text::kBoldCheck, "Fett"},
    {De + text::kItalicCheck, "Kursiv"},
    {De + text::kCreateButton, "Erstellen!"},
    {De + text::kFinishedCaption, "Fertig!"},
    {De + text::kUploadQuestion, "Möchten Sie die Dateien ins Internet hochladen?"},
    {De + text::kBackgroundPictureCheck, "Hintergrundbild"},
    {De + text::kMp3Check,
     "Jeder Seite eine mp3-Datei mit gleichem Namen hinzufügen (funktioniert nur mit MS IE)"},
    {De + text::kPreviewCheck, "Bildvorschau"},
    {De + text::kPreviewCaption, "Vorschau"},
    {De + 200, "---------- Right click ----------"},
    {De + text::kOpenDirlist, "Datei 'dirlist.txt' öffnen"},
    {De + text::kRefreshList, "Liste aktualisieren"},
    {De + 300, "---------- HTML ----------"},
    {De + text::kPreviousLink, "<<-- Voriges"},
    {De + text::kIndexLink, "--Inhalt--"},
    {De + text::kNextLink, "Nächstes -->>"},
    {De + text::kCreatedWith, "Gallerie erschaffen mit "},
    {De + text::kGalleryPrefix, "Gallerie: "},
    {De + text::kImageWord, "Bild "},
    {De + text::kOfWord, " von "},
    {De + text::kDefaultTitle, "Megaereignis"},
    {De + text::kDefaultBaseName, "Unbenannt"},
    {De + 400, "---------- Error mesidzi ----------"},
    {De + text::kWriteError, "Fehler beim Schreiben!"},
    {De + text::kIndexWriteError, "Fehler beim Schreiben der Inhaltsdatei!"},
    {De + text::kDirlistMissing, "Datei 'dirlist.txt' existiert in diesem Direktorium nicht!"},
    {De + text::kNoFilesSelected, "Keine Datei ist gewählt!"},
    {De + 500, "---------- Meni ----------"},
    {De + text::kFileMenu, "Datei"},
    {De + text::kCreateItem, "Erstellen!"},
    {De + text::kExitItem, "Beenden"},
    {De + text::kViewLastGalleryItem, "Zuletzt erstellte Galerie ansehen"},
    {De + text::kLanguageMenu, "Sprache"},
    {De + text::kSloveneName, "Slowenisch"},
    {De + text::kEnglishName, "Englisch"},
    {De + text::kGermanName, "Deutsch"},
    {De + text::kSpanishName, "Spanisch"},
    {De + text::kPortugueseName, "Portugiesisch"},
    {De + text::kUploadItem, "Ins Internet hochladen..."},
    {De + text::kOptionsMenu, "Optionen"},
    {De + text::kSetupItem, "Programminstallation..."},
    {De + text::kSettingsItem, "Einstellungen..."},
    {De + text::kHelpMenu, "Hilfe"},
    {De + text::kHelpContentsItem, "Hilfethemen..."},
    {De + text::kCheckUpdateItem, "Im Internet nach einer neuen Version suchen"},
    {De + text::kAboutItem, "Über..."},
    {De + 600, "---------- FTP ----------"},
    {De + text::kHostLabel, "Servername"},
    {De + text::kUserLabel, "Benutzername"},
    {De + text::kPasswordLabel, "Passwort"},
    {De + text::kConnectButton, "Verbinden"},
    {De + text::kChangeFolderButton, "Verzeichnis wechseln"},
    {De + text::kDisconnectButton, "Verbindung trennen"},
    {De + text::kMakeFolderButton, "Verzeichnis erstellen"},
    {De + text::kChangeFolderPrompt, "Wechseln zu"},
    {De + text::kMakeFolderPrompt, "Name des neuen Verzeichnisses"},
    {De + 700, "---------- Options ----------"},
    {De + text::kBorderWidthLabel, "Rahmenbreite der Tabelle"},
    {De + text::kKeywordsLabel, "Schlüsselwörter (für Suchmaschinen im Internet)"},
    {De + text::kColumnsLabel, "Anzahl der Tabellenspalten"},
    {De + text::kTableColorLabel, "Hintergrundfarbe von Text und Tabelle"},
    {De + text::kTransparentButton, "Transparent"},
    {De + text::kWhatNext, "Wie möchten Sie fortfahren?"},
    {De + text::kViewGalleryChoice, "Galerie im Webbrowser ansehen"},
    {De + text::kUploadGalleryChoice, "Galerie ins Internet hochladen..."},
    {De + text::kNothingChoice, "Nichts"},
    // Messages of safe pages, checked names and the settings file
    {De + text::kPictureNotFound, "Bild nicht gefunden: "},
    {De + text::kBackgroundNameTaken,
     "Im Galerieordner liegt bereits eine andere Datei gleichen Namens; das Hintergrundbild wurde "
     "nicht kopiert und nichts geschrieben: "},
    {De + text::kBackgroundPictureNotFound, "Hintergrundbild nicht gefunden: "},
    {De + text::kUnusableBaseName,
     "Der Name der Dateien darf nicht leer, \".\" oder \"..\" sein und kein \"/\" enthalten."},
    {De + text::kSettingsLinesSkipped,
     "Einige Zeilen der Einstellungsdatei konnten nicht gelesen werden. Sie bleiben als Kommentare "
     "in der Datei, alle anderen Einstellungen wurden übernommen: "},
    {De + text::kSettingsFileMovedAside,
     "Die Einstellungsdatei konnte nicht gelesen werden; sie wurde beiseitegelegt und die "
     "Einstellungen beginnen mit ihren Vorgaben. Die alte Datei liegt jetzt hier: "},
    // Messages of the main window
    {De + text::kPagesNotWritten, "Seiten, die nicht geschrieben werden konnten: "},
    {De + text::kFolderDoesNotExist, "Der Ordner existiert nicht: "},
    // The upload window
    {De + text::kPassiveMode, "Passiver Modus"},
    {De + text::kUnsafeName,
     "Namen mit Zeilenumbruch oder NUL-Zeichen können nicht an den Server gesendet werden."},
    {De + text::kActiveModeFailed,
     "Der Server hat sich für die Übertragung nicht zurückverbunden. Hinter den meisten "
     "Heimroutern funktioniert der aktive Modus nicht: Kreuzen Sie \"Passiver Modus\" an und "
     "verbinden Sie sich erneut."},
    // Thumbnails on the index page
    {De + text::kThumbnailsOnIndex, "Vorschaubilder auf der Übersichtsseite"},
    {De + text::kThumbnailSizeLabel, "Größe der Vorschaubilder (längere Seite, Pixel)"},
    {De + text::kThumbnailsNotMade, "Von diesen Bildern konnte kein Vorschaubild erstellt werden:"},
    // Checks before Create, a Create stopped by closing, a packaged copy
    {De + text::kFolderNotWritable,
     "In den Galerieordner kann nicht geschrieben werden, daher wurde nichts erstellt: "},
    {De + text::kCreateStoppedByClose,
     "Das Erstellen wurde abgebrochen, weil das Fenster geschlossen wird. Die bis dahin "
     "geschriebenen Seiten bleiben erhalten; die Indexseite wurde nicht geschrieben."},
    {De + text::kInstalledByPackageManager,
     "Ardok Folimar wurde von der Paketverwaltung des Systems installiert, die auch den "
     "Menüeintrag angelegt hat und das Programm aktuell hält; es gibt nichts einzurichten."},
    // The upload window, later texts
    {De + text::kListingStopped, "Der entfernte Ordner enthält mehr als 100.000 Einträge; nur die "
                                 "ersten 100.000 werden angezeigt."},
    {De + text::kFilesNotSent,
     "Diese Dateien wurden nicht gesendet, da sie keine regulären Dateien sind oder Verknüpfungen, "
     "die aus ihrem Ordner hinausführen:"},
    // Protocols, TLS and SSH in the upload window
    {De + text::kProtocolLabel, "Protokoll"},
    {De + text::kProtocolFtp, "FTP (unverschlüsselt)"},
    {De + text::kProtocolTlsWhenOffered, "FTP, verschlüsselt, wenn der Server TLS anbietet"},
    {De + text::kProtocolTlsRequired, "FTP über TLS (verlangt)"},
    {De + text::kProtocolSftp, "SFTP (über SSH)"},
    {De + text::kEncrypted, "Verschlüsselt (%1)"},
    {De + text::kNotEncrypted, "Unverschlüsselt"},
    {De + text::kPlainFallback,
     "Der Server %1 bietet kein TLS an: Passwort und Dateien gehen unverschlüsselt."},
    {De + text::kCertificateQuestion,
     "Das Zertifikat von %1 konnte nicht geprüft werden: %2\n\nAusgestellt für: %3\nAusgestellt "
     "von: %4\nGültig von %5 bis %6\nSHA-256-Fingerabdruck:\n%7\n\nDiesem Zertifikat für diesen "
     "Server künftig vertrauen?"},
    {De + text::kCertificateChanged,
     "Das Zertifikat von %1 hat sich geändert und wird abgelehnt.\nGespeichert: %2\nJetzt: "
     "%3\nWenn der Server wirklich ein neues Zertifikat hat, entfernen Sie seine Zeile aus der "
     "Datei %4."},
    {De + text::kHostKeyQuestion,
     "Der Hostschlüssel von %1 ist unbekannt.\n%2-Schlüssel, Fingerabdruck %3\n\nDiesem Schlüssel "
     "vertrauen und ihn in %4 aufnehmen?"},
    {De + text::kHostKeyChanged,
     "Der Hostschlüssel von %1 hat sich geändert und wird abgelehnt.\nBekannt: %2\nJetzt: %3"},
    {De + text::kPassphrasePrompt, "Passphrase für den Schlüssel %1"},
    {De + text::kPasswordPrompt, "Passwort für %1"},
    {De + text::kTlsUnavailable, "Der Server bietet kein FTP über TLS an, TLS ist aber verlangt."},
    {De + text::kConnecting, "Verbindung mit %1 …"},
    {De + text::kSecretCaption, "Passwort"},
    // Publishing only what changed
    {De + text::kPublishChanges, "Änderungen veröffentlichen"},
    {De + text::kPublishSurveying, "Lese, was der Server von %1 hat …"},
    {De + text::kPublishProgress, "%1 von %2 Dateien, %3 von %4"},
    {De + text::kPublishTimeLeft, "noch %1"},
    {De + text::kReconnecting,
     "Die Verbindung ist abgebrochen (%1); neuer Versuch in %2 s, Versuch %3 von %4"},
    {De + text::kReconnected, "Wieder verbunden"},
    {De + text::kConfirmOrphans, "Diese Dateien, die eine frühere Veröffentlichung gesendet hat, "
                                 "sind nicht mehr in der Galerie. Vom Server entfernen?"},
    {De + text::kPublishDone, "Veröffentlicht: %1 gesendet, %2 unverändert, %3 entfernt"},
    {De + text::kPublishNotDone,
     "Die Veröffentlichung ist nicht fertig: %1 fehlgeschlagen. Erneutes Veröffentlichen macht "
     "dort weiter, wo sie aufgehört hat."},
    {De + text::kConnectionsLabel, "Verbindungen"},
    {De + text::kPublishNeedsConnection, "Zuerst mit dem Server verbinden, dann veröffentlichen."},
    {De + text::kOrphansKept,
     "Auf dem Server belassene Dateien, die die Galerie nicht mehr hat: %1"},
    {De + text::kNoGalleryFolder,
     "Die Wurzel eines Laufwerks ist kein Galerieordner: zuerst den Ordner der Galerie öffnen."},
    // Web copies and the photos' location
    {De + text::kWebCopiesOption, "Webkopien der Bilder"},
    {De + text::kWebCopySizeLabel, "Längere Seite der Webkopien (Pixel)"},
    {De + text::kPublishOriginalsOption, "Originale veröffentlichen"},
    {De + text::kWebCopiesNotMade, "Von diesen Bildern konnte keine Webkopie erstellt werden; ihre "
                                   "Seiten zeigen die Bilder selbst:"},
    {De + text::kLocationInOriginals,
     "Diese Originale enthalten den Ort, an dem sie aufgenommen wurden (GPS), und jeder, der die "
     "Galerie ansieht, kann ihn auslesen:"},
    {De + text::kSendAnyway, "Trotzdem senden"},
    {De + text::kLeaveOriginalsOut, "Diese Originale weglassen"},
    // Pages for phones and keyboards
    {De + text::kPageLanguage, "de"},
    {De + text::kModernPagesOption, "Seiten für Handys und Tastaturen"},
    {De + text::kCaptionsOption,
     "Bildunterschriften aus den in den Fotos gespeicherten Beschreibungen und Aufnahmedaten"},
    {De + text::kUtf8PagesOption,
     "Seiten in UTF-8 (für Server, die jede Seite als UTF-8 kennzeichnen)"},
    {De + text::kDateTakenPattern, "DD.MM.YYYY"},
    // Checking a published gallery
    {De + text::kCheckMissing, "fehlt: %1"},
    {De + text::kCheckTimedOut, "fehlt: keine Antwort innerhalb von %1 Sekunden"},
    {De + text::kCheckSizeDiffers, "Größe auf dem Server %1 Bytes, im Galerieordner %2 Bytes"},
    {De + text::kCheckNotAPicture, "wird als %1 gesendet, nicht als Bild"},
    {De + text::kCheckNotAPage, "wird als %1 gesendet, nicht als Webseite"},
    {De + text::kCheckRedirected, "führt zu einer anderen Adresse: %1"},
    {De + text::kCheckWrongCharset,
     "der Server kennzeichnet sie mit charset=%1, die Seite ist aber in %2 geschrieben: Buchstaben "
     "wie č, š und ž erscheinen falsch"},
    {De + text::kCheckCutShort, "die Seite auf dem Server ist abgeschnitten"},
    {De + text::kCheckLinkedFrom, "verlinkt von %1"},
    {De + text::kRemedyMissing,
     "Laden Sie die fehlenden Dateien erneut hoch und prüfen Sie, ob der Server erreichbar ist. "
     "Der Server unterscheidet Groß- und Kleinschreibung: Jeder Name muss Buchstabe für Buchstabe "
     "zu seinem Link passen."},
    {De + text::kRemedyResend,
     "Laden Sie die abweichenden Dateien erneut hoch: Die Kopien auf dem Server sind nicht die des "
     "Galerieordners (eine abgebrochene Übertragung oder eine ältere Datei)."},
    {De + text::kRemedyNotAPicture,
     "Laden Sie die Bilder unter genau diesen Namen erneut hoch. Ein Server, der statt eines "
     "Bildes eine Seite sendet, hat meist keine Datei dieses Namens."},
    {De + text::kRemedyRedirected,
     "Der Server schickt Besucher anderswohin statt zu den Dateien der Galerie: Prüfen Sie die "
     "Webadresse der Galerie und fragen Sie Ihren Hoster nach dem Grund."},
    {De + text::kRemedyCharset,
     "Teilen Sie dem Server den Zeichensatz der Seiten mit. Bei Apache genügt eine Datei namens "
     ".htaccess im Ordner der Galerie auf dem Server mit der Zeile \"%1\": Das Programm kann sie "
     "in den Galerieordner schreiben, und das nächste Hochladen sendet sie mit. Bei anderen "
     "Servern bitten Sie den Hoster, die Seiten mit charset=%2 oder ohne Zeichensatz zu senden."},
    {De + text::kCheckSummary, "Geprüfte Dateien: %1, gefundene Probleme: %2."},
    {De + text::kHtaccessWritten, "Die .htaccess des Galerieordners enthält jetzt die Zeile: %1"},
    {De + text::kWebAddressLabel, "Webadresse der Galerie"},
    {De + text::kCheckGallery, "Galerie prüfen"},
    {De + text::kWriteHtaccess, ".htaccess schreiben"},
    {De + text::kCheckProgress, "%1 von %2 Dateien geprüft"},

    // Spanish
    {Es + 0, "%%%%%%%%%%%%%%%%%%%% Español"},
    {Es + 1, "Španski"},
    {Es + 100, "---------- Interfejs ----------"},
    {Es + text::kBaseNameLabel, "Nombre de los archivos:"},
    {Es + text::kTitleLabel, "Título de las páginas:"},
    {Es + text::kColorsLabel, "Colores de las páginas:"},
    {Es + text::kBackgroundColorButton, "Fondo..."},
    {Es + text::kTextColorButton, "Texto..."},
    {Es + text::kTitleSizeLabel, "Tamaño del título:"},
    {Es + text::kTitleFaceLabel, "Fuente del título:"},
    {Es + text::kBoldCheck, "Negrita"},
    {Es + text::kItalicCheck, "Cursiva"},
    {Es + text::kCreateButton, "¡Crear!"},
    {Es + text::kFinishedCaption, "¡Terminado!"},
    {Es + text::kUploadQuestion, "¿Desea transferir los archivos al servidor de internet?"},
    {Es + text::kBackgroundPictureCheck, "Imagen de fondo"},
    {Es + text::kMp3Check,
     "Añadir a cada página el archivo mp3 del mismo nombre (solo funciona con MS IE)"},
    {Es + text::kPreviewCheck, "Vista previa de las imágenes"},
    {Es + text::kPreviewCaption, "Vista previa"},
    {Es + 200, "---------- Right click ----------"},
    {Es + text::kOpenDirlist, "Abrir el archivo 'dirlist.txt'"},
    {Es + text::kRefreshList, "Actualizar la lista"},
    {Es + 300, "---------- HTML ----------"},
    {Es + text::kPreviousLink, "<<-- Precedente"},
    {Es + text::kIndexLink, "--Índice--"},
    {Es + text::kNextLink, "Siguiente -->>"},
    {Es + text::kCreatedWith, "Galería creada con "},
    {Es + text::kGalleryPrefix, "Galería: "},
    {Es + text::kImageWord, "Imagen "},
    {Es + text::kOfWord, " de "},
    {Es + text::kDefaultTitle, "Grandes Aventuras"},
    {Es + text::kDefaultBaseName, "SinTitulo"},
    {Es + 400, "---------- Error mesidzi ----------"},
    {Es + text::kWriteError, "Error en la Escritura!"},
    {Es + text::kIndexWriteError, "Error escribiendo archivo indice!"},
    {Es + text::kDirlistMissing, "El archivo 'dirlist.txt' no existe en este directorio!"},
    {Es + text::kNoFilesSelected, "No hay archivos seleccionados!"},
    {Es + 500, "---------- Meni ----------"},
    {Es + text::kFileMenu, "Archivo"},
    {Es + text::kCreateItem, "¡Crear!"},
    {Es + text::kExitItem, "Salir"},
    {Es + text::kViewLastGalleryItem, "Ver la última galería creada"},
    {Es + text::kLanguageMenu, "Idioma"},
    {Es + text::kSloveneName, "Esloveno"},
    {Es + text::kEnglishName, "Inglés"},
    {Es + text::kGermanName, "Alemán"},
    {Es + text::kSpanishName, "Español"},
    {Es + text::kUploadItem, "Subir a internet..."},
    {Es + text::kOptionsMenu, "Opciones"},
    {Es + text::kSetupItem, "Instalación del programa..."},
    {Es + text::kSettingsItem, "Configuración..."},
    {Es + text::kHelpMenu, "Ayuda"},
    {Es + text::kHelpContentsItem, "Contenido de la ayuda..."},
    {Es + text::kCheckUpdateItem, "Buscar una versión nueva en internet"},
    {Es + text::kAboutItem, "Acerca de..."},
    {Es + 600, "---------- FTP ----------"},
    {Es + text::kHostLabel, "Servidor"},
    {Es + text::kUserLabel, "Nombre de usuario"},
    {Es + text::kPasswordLabel, "Contraseña"},
    {Es + text::kConnectButton, "Conectar"},
    {Es + text::kChangeFolderButton, "Cambiar de directorio"},
    {Es + text::kDisconnectButton, "Desconectar"},
    {Es + text::kMakeFolderButton, "Crear directorio"},
    {Es + text::kChangeFolderPrompt, "Cambiar a"},
    {Es + text::kMakeFolderPrompt, "Nombre del directorio que se creará"},
    {Es + 700, "---------- Options ----------"},
    {Es + text::kBorderWidthLabel, "Grosor del borde de la tabla"},
    {Es + text::kKeywordsLabel, "Palabras clave (usadas por los buscadores de internet)"},
    {Es + text::kColumnsLabel, "Número de columnas de la tabla"},
    {Es + text::kTableColorLabel, "Color de fondo del texto y de la tabla"},
    {Es + text::kTransparentButton, "Transparente"},
    {Es + text::kWhatNext, "¿Qué desea hacer ahora?"},
    {Es + text::kViewGalleryChoice, "Ver la galería en el navegador web"},
    {Es + text::kUploadGalleryChoice, "Subir la galería a internet..."},
    {Es + text::kNothingChoice, "Nada"},
    // Messages of safe pages, checked names and the settings file
    {Es + text::kPictureNotFound, "No se encuentra la imagen: "},
    {Es + text::kBackgroundNameTaken,
     "Ya hay otro archivo con el mismo nombre en la carpeta de la galería; la imagen de fondo no "
     "se copió y no se escribió nada: "},
    {Es + text::kBackgroundPictureNotFound, "No se encuentra la imagen de fondo: "},
    {Es + text::kUnusableBaseName,
     "El nombre de los archivos no puede estar vacío, ser \".\" o \"..\" ni contener \"/\"."},
    {Es + text::kSettingsLinesSkipped,
     "Algunas líneas del archivo de configuración no se pudieron leer. Se conservaron en el "
     "archivo como comentarios y se usaron todos los demás ajustes: "},
    {Es + text::kSettingsFileMovedAside,
     "No se pudo leer el archivo de configuración; se apartó y los ajustes vuelven a sus valores "
     "predeterminados. El archivo antiguo está ahora en: "},
    // Messages of the main window
    {Es + text::kPagesNotWritten, "Páginas que no se pudieron escribir: "},
    {Es + text::kFolderDoesNotExist, "La carpeta no existe: "},
    // The upload window
    {Es + text::kPassiveMode, "Modo pasivo"},
    {Es + text::kUnsafeName,
     "Los nombres con un salto de línea o un carácter NUL no se pueden enviar al servidor."},
    {Es + text::kActiveModeFailed,
     "El servidor no se volvió a conectar para la transferencia. Detrás de la mayoría de los "
     "routers domésticos el modo activo no funciona: marque \"Modo pasivo\" y vuelva a conectar."},
    // Thumbnails on the index page
    {Es + text::kThumbnailsOnIndex, "Miniaturas en el índice"},
    {Es + text::kThumbnailSizeLabel, "Tamaño de las miniaturas (lado mayor, píxeles)"},
    {Es + text::kThumbnailsNotMade, "No se pudo crear la miniatura de estas imágenes:"},
    // Checks before Create, a Create stopped by closing, a packaged copy
    {Es + text::kFolderNotWritable,
     "No se puede escribir en la carpeta de la galería, así que no se creó nada: "},
    {Es + text::kCreateStoppedByClose,
     "La creación se detuvo porque la ventana se está cerrando. Las páginas escritas hasta "
     "entonces se conservaron; la página de índice no se escribió."},
    {Es + text::kInstalledByPackageManager,
     "Ardok Folimar fue instalado por el gestor de paquetes del sistema, que también creó su "
     "entrada en el menú y lo mantiene actualizado; no hay nada que configurar."},
    // The upload window, later texts
    {Es + text::kListingStopped,
     "La carpeta remota contiene más de 100.000 entradas; solo se muestran las primeras 100.000."},
    {Es + text::kFilesNotSent, "Estos archivos no se enviaron porque no son archivos normales o "
                               "son enlaces que llevan fuera de su carpeta:"},
    // Protocols, TLS and SSH in the upload window
    {Es + text::kProtocolLabel, "Protocolo"},
    {Es + text::kProtocolFtp, "FTP (sin cifrar)"},
    {Es + text::kProtocolTlsWhenOffered, "FTP, cifrado si el servidor ofrece TLS"},
    {Es + text::kProtocolTlsRequired, "FTP sobre TLS (obligatorio)"},
    {Es + text::kProtocolSftp, "SFTP (por SSH)"},
    {Es + text::kEncrypted, "Cifrado (%1)"},
    {Es + text::kNotEncrypted, "Sin cifrar"},
    {Es + text::kPlainFallback,
     "El servidor %1 no ofrece TLS: la contraseña y los archivos viajan sin cifrar."},
    {Es + text::kCertificateQuestion,
     "No se pudo verificar el certificado de %1: %2\n\nEmitido para: %3\nEmitido por: %4\nVálido "
     "del %5 al %6\nHuella SHA-256:\n%7\n\n¿Confiar en este certificado para este servidor en "
     "adelante?"},
    {Es + text::kCertificateChanged,
     "El certificado de %1 ha cambiado y se rechaza.\nRecordado: %2\nAhora: %3\nSi el servidor "
     "tiene de verdad un certificado nuevo, quite su línea del archivo %4."},
    {Es + text::kHostKeyQuestion, "La clave del servidor %1 no es conocida.\nClave %2, huella "
                                  "%3\n\n¿Confiar en esta clave y añadirla a %4?"},
    {Es + text::kHostKeyChanged,
     "La clave del servidor %1 ha cambiado y se rechaza.\nConocida: %2\nAhora: %3"},
    {Es + text::kPassphrasePrompt, "Frase de paso de la clave %1"},
    {Es + text::kPasswordPrompt, "Contraseña de %1"},
    {Es + text::kTlsUnavailable, "El servidor no ofrece FTP sobre TLS, y TLS es obligatorio."},
    {Es + text::kConnecting, "Conectando con %1…"},
    {Es + text::kSecretCaption, "Contraseña"},
    // Publishing only what changed
    {Es + text::kPublishChanges, "Publicar cambios"},
    {Es + text::kPublishSurveying, "Leyendo lo que el servidor tiene de %1…"},
    {Es + text::kPublishProgress, "%1 de %2 archivos, %3 de %4"},
    {Es + text::kPublishTimeLeft, "faltan %1"},
    {Es + text::kReconnecting,
     "Se perdió la conexión (%1); se vuelve a conectar en %2 s, intento %3 de %4"},
    {Es + text::kReconnected, "Conectado de nuevo"},
    {Es + text::kConfirmOrphans, "Estos archivos que envió una publicación anterior ya no están en "
                                 "la galería. ¿Eliminarlos del servidor?"},
    {Es + text::kPublishDone, "Publicado: %1 enviados, %2 sin cambios, %3 eliminados"},
    {Es + text::kPublishNotDone,
     "La publicación no terminó: %1 fallaron. Publicar de nuevo continúa donde se detuvo."},
    {Es + text::kConnectionsLabel, "Conexiones"},
    {Es + text::kPublishNeedsConnection, "Conéctese primero al servidor y luego publique."},
    {Es + text::kOrphansKept,
     "Archivos que quedan en el servidor y que la galería ya no tiene: %1"},
    {Es + text::kNoGalleryFolder,
     "La raíz de un disco no es una carpeta de galería: abra primero la carpeta de la galería."},
    // Web copies and the photos' location
    {Es + text::kWebCopiesOption, "Copias web de las imágenes"},
    {Es + text::kWebCopySizeLabel, "Lado más largo de las copias web (píxeles)"},
    {Es + text::kPublishOriginalsOption, "Publicar los originales"},
    {Es + text::kWebCopiesNotMade,
     "No se pudo crear la copia web de estas imágenes; sus páginas muestran las imágenes mismas:"},
    {Es + text::kLocationInOriginals, "Estos originales guardan el lugar donde se tomaron (GPS), y "
                                      "cualquiera que vea la galería puede leerlo:"},
    {Es + text::kSendAnyway, "Enviar de todos modos"},
    {Es + text::kLeaveOriginalsOut, "Dejar fuera esos originales"},
    // Pages for phones and keyboards
    {Es + text::kPageLanguage, "es"},
    {Es + text::kModernPagesOption, "Páginas para móviles y teclados"},
    {Es + text::kCaptionsOption,
     "Pies de foto con la descripción y la fecha guardadas en las fotos"},
    {Es + text::kUtf8PagesOption,
     "Páginas en UTF-8 (para servidores que marcan todas las páginas como UTF-8)"},
    {Es + text::kDateTakenPattern, "DD/MM/YYYY"},
    // Checking a published gallery
    {Es + text::kCheckMissing, "falta: %1"},
    {Es + text::kCheckTimedOut, "falta: sin respuesta en %1 segundos"},
    {Es + text::kCheckSizeDiffers,
     "tamaño en el servidor %1 bytes, en la carpeta de la galería %2 bytes"},
    {Es + text::kCheckNotAPicture, "se envía como %1, no como imagen"},
    {Es + text::kCheckNotAPage, "se envía como %1, no como página web"},
    {Es + text::kCheckRedirected, "lleva a otra dirección: %1"},
    {Es + text::kCheckWrongCharset, "el servidor la etiqueta con charset=%1, pero la página está "
                                    "escrita en %2: letras como č, š y ž se ven mal"},
    {Es + text::kCheckCutShort, "la página en el servidor está cortada"},
    {Es + text::kCheckLinkedFrom, "enlazado desde %1"},
    {Es + text::kRemedyMissing,
     "Vuelva a subir los archivos que faltan y compruebe que el servidor está accesible. El "
     "servidor distingue mayúsculas de minúsculas: cada nombre debe coincidir letra por letra con "
     "su enlace."},
    {Es + text::kRemedyResend,
     "Vuelva a subir los archivos que difieren: las copias del servidor no son las de la carpeta "
     "de la galería (una transferencia interrumpida o un archivo más antiguo)."},
    {Es + text::kRemedyNotAPicture,
     "Vuelva a subir las imágenes con exactamente estos nombres. Un servidor que envía una página "
     "en lugar de una imagen normalmente no tiene ningún archivo con ese nombre."},
    {Es + text::kRemedyRedirected,
     "El servidor envía a los visitantes a otro sitio en lugar de a los archivos de la galería: "
     "compruebe la dirección web de la galería y pregunte al proveedor de alojamiento por qué."},
    {Es + text::kRemedyCharset,
     "Indique al servidor el juego de caracteres de las páginas. En Apache basta un archivo "
     "llamado .htaccess en la carpeta de la galería del servidor con la línea \"%1\": el programa "
     "puede escribirlo en la carpeta de la galería y la próxima subida lo envía. En otros "
     "servidores pida al proveedor de alojamiento que envíe las páginas con charset=%2 o sin juego "
     "de caracteres."},
    {Es + text::kCheckSummary, "Archivos comprobados: %1, problemas encontrados: %2."},
    {Es + text::kHtaccessWritten,
     "El .htaccess de la carpeta de la galería contiene ahora la línea: %1"},
    {Es + text::kWebAddressLabel, "Dirección web de la galería"},
    {Es + text::kCheckGallery, "Comprobar la galería"},
    {Es + text::kWriteHtaccess, "Escribir .htaccess"},
    {Es + text::kCheckProgress, "Comprobados %1 de %2 archivos"},

    // Portuguese
    {Pt + 0, "%%%%%%%%%%%%%%%%%%%% Português"},
    {Pt + 1, "Portugalski"},
    {Pt + 100, "---------- Interfejs ----------"},
    {Pt + text::kBaseNameLabel, "Nome dos arquivos:"},
    {Pt + text::kTitleLabel, "Título das páginas:"},
    {Pt + text::kColorsLabel, "Cores das páginas:"},
    {Pt + text::kBackgroundColorButton, "Fundo..."},
    {Pt + text::kTextColorButton, "Texto..."},
    {Pt + text::kTitleSizeLabel, "Tamanho do título:"},
    {Pt + text::kTitleFaceLabel, "Fonte do título:"},
    {Pt + text::kBoldCheck, "Negrito"},
    {Pt + text::kItalicCheck, "Itálico"},
    {Pt + text::kCreateButton, "Criar!"},
    {Pt + text::kFinishedCaption, "Concluído!"},
    {Pt + text::kUploadQuestion, "Você quer transmitir os arquivos para o servidor internet?"},
    {Pt + text::kBackgroundPictureCheck, "Imagem de fundo"},
    {Pt + text::kMp3Check,
     "Adicionar a cada página o arquivo mp3 de mesmo nome (funciona somente com o MS IE)"},
    {Pt + text::kPreviewCheck, "Visualizar as imagens"},
    {Pt + text::kPreviewCaption, "Visualização"},
    {Pt + 200, "---------- Right click ----------"},
    {Pt + text::kOpenDirlist, "Abrir o arquivo 'dirlist.txt'"},
    {Pt + text::kRefreshList, "Atualizar a lista"},
    {Pt + 300, "---------- HTML ----------"},
    {Pt + text::kPreviousLink, "<<-- Anterior"},
    {Pt + text::kIndexLink, "--Índice--"},
    {Pt + text::kNextLink, "Próximo -->>"},
    {Pt + text::kCreatedWith, "Galeria criada com "},
    {Pt + text::kGalleryPrefix, "Galeria: "},
    {Pt + text::kImageWord, "Imagem "},
    {Pt + text::kOfWord, " de "},
    {Pt + text::kDefaultTitle, "Grandes aventuras"},
    {Pt + text::kDefaultBaseName, "SemTítulo"},
    {Pt + 400, "---------- Error mesidzi ----------"},
    {Pt + text::kWriteError, "Erro de gravação!"},
    {Pt + text::kIndexWriteError, "Erro de gravação enquanto criava o arquivo de índices!"},
    {Pt + text::kDirlistMissing, "Arquivo 'dirlist.txt' não existe neste diretório!"},
    {Pt + text::kNoFilesSelected, "Nenhum arquivo selecionado!"},
    {Pt + 500, "---------- Meni ----------"},
    {Pt + text::kFileMenu, "Arquivo"},
    {Pt + text::kCreateItem, "Criar!"},
    {Pt + text::kExitItem, "Sair"},
    {Pt + text::kViewLastGalleryItem, "Ver a última galeria criada"},
    {Pt + text::kLanguageMenu, "Idioma"},
    {Pt + text::kSloveneName, "Esloveno"},
    {Pt + text::kEnglishName, "Inglês"},
    {Pt + text::kGermanName, "Alemão"},
    {Pt + text::kSpanishName, "Espanhol"},
    {Pt + text::kPortugueseName, "Português"},
    {Pt + text::kUploadItem, "Enviar para a internet..."},
    {Pt + text::kOptionsMenu, "Opções"},
    {Pt + text::kSetupItem, "Instalação do programa..."},
    {Pt + text::kSettingsItem, "Configurações..."},
    {Pt + text::kHelpMenu, "Ajuda"},
    {Pt + text::kHelpContentsItem, "Conteúdo da ajuda..."},
    {Pt + text::kCheckUpdateItem, "Procurar uma nova versão na internet"},
    {Pt + text::kAboutItem, "Sobre..."},
    {Pt + 600, "---------- FTP ----------"},
    {Pt + text::kHostLabel, "Servidor"},
    {Pt + text::kUserLabel, "Nome de usuário"},
    {Pt + text::kPasswordLabel, "Senha"},
    {Pt + text::kConnectButton, "Conectar"},
    {Pt + text::kChangeFolderButton, "Mudar de diretório"},
    {Pt + text::kDisconnectButton, "Desconectar"},
    {Pt + text::kMakeFolderButton, "Criar diretório"},
    {Pt + text::kChangeFolderPrompt, "Mudar para"},
    {Pt + text::kMakeFolderPrompt, "Nome do diretório a ser criado"},
    {Pt + 700, "---------- Options ----------"},
    {Pt + text::kBorderWidthLabel, "Espessura da borda da tabela"},
    {Pt + text::kKeywordsLabel, "Palavras-chave (usadas pelos sites de busca da internet)"},
    {Pt + text::kColumnsLabel, "Número de colunas da tabela"},
    {Pt + text::kTableColorLabel, "Cor de fundo do texto e da tabela"},
    {Pt + text::kTransparentButton, "Transparente"},
    {Pt + text::kWhatNext, "O que você quer fazer agora?"},
    {Pt + text::kViewGalleryChoice, "Ver a galeria no navegador"},
    {Pt + text::kUploadGalleryChoice, "Enviar a galeria para a internet..."},
    {Pt + text::kNothingChoice, "Nada"},
    // Messages of safe pages, checked names and the settings file
    {Pt + text::kPictureNotFound, "Imagem não encontrada: "},
    {Pt + text::kBackgroundNameTaken,
     "Já existe outro arquivo com o mesmo nome na pasta da galeria; a imagem de fundo não foi "
     "copiada e nada foi gravado: "},
    {Pt + text::kBackgroundPictureNotFound, "Imagem de fundo não encontrada: "},
    {Pt + text::kUnusableBaseName,
     "O nome dos arquivos não pode ser vazio, \".\" ou \"..\", nem conter \"/\"."},
    {Pt + text::kSettingsLinesSkipped,
     "Algumas linhas do arquivo de configurações não puderam ser lidas. Foram mantidas no arquivo "
     "como comentários e todas as outras configurações foram usadas: "},
    {Pt + text::kSettingsFileMovedAside,
     "Não foi possível ler o arquivo de configurações; ele foi posto de lado e as configurações "
     "voltam aos valores padrão. O arquivo antigo está agora em: "},
    // Messages of the main window
    {Pt + text::kPagesNotWritten, "Páginas que não puderam ser gravadas: "},
    {Pt + text::kFolderDoesNotExist, "A pasta não existe: "},
    // The upload window
    {Pt + text::kPassiveMode, "Modo passivo"},
    {Pt + text::kUnsafeName,
     "Nomes com quebra de linha ou caractere NUL não podem ser enviados ao servidor."},
    {Pt + text::kActiveModeFailed,
     "O servidor não se conectou de volta para a transferência. Atrás da maioria dos roteadores "
     "domésticos o modo ativo não funciona: marque \"Modo passivo\" e conecte novamente."},
    // Thumbnails on the index page
    {Pt + text::kThumbnailsOnIndex, "Miniaturas no índice"},
    {Pt + text::kThumbnailSizeLabel, "Tamanho das miniaturas (lado maior, pixels)"},
    {Pt + text::kThumbnailsNotMade, "Não foi possível criar a miniatura destas imagens:"},
    // Checks before Create, a Create stopped by closing, a packaged copy
    {Pt + text::kFolderNotWritable,
     "Não é possível gravar na pasta da galeria, por isso nada foi criado: "},
    {Pt + text::kCreateStoppedByClose,
     "A criação foi interrompida porque a janela está sendo fechada. As páginas gravadas até então "
     "foram mantidas; a página de índice não foi gravada."},
    {Pt + text::kInstalledByPackageManager,
     "O Ardok Folimar foi instalado pelo gerenciador de pacotes do sistema, que também criou a "
     "entrada no menu e o mantém atualizado; não há nada a configurar."},
    // The upload window, later texts
    {Pt + text::kListingStopped,
     "A pasta remota contém mais de 100.000 entradas; só as primeiras 100.000 são mostradas."},
    {Pt + text::kFilesNotSent, "Estes arquivos não foram enviados, pois não são arquivos comuns ou "
                               "são links que levam para fora da sua pasta:"},
    // Protocols, TLS and SSH in the upload window
    {Pt + text::kProtocolLabel, "Protocolo"},
    {Pt + text::kProtocolFtp, "FTP (sem cifra)"},
    {Pt + text::kProtocolTlsWhenOffered, "FTP, cifrado quando o servidor oferece TLS"},
    {Pt + text::kProtocolTlsRequired, "FTP sobre TLS (obrigatório)"},
    {Pt + text::kProtocolSftp, "SFTP (via SSH)"},
    {Pt + text::kEncrypted, "Cifrado (%1)"},
    {Pt + text::kNotEncrypted, "Sem cifra"},
    {Pt + text::kPlainFallback,
     "O servidor %1 não oferece TLS: a senha e os arquivos vão sem cifra."},
    {Pt + text::kCertificateQuestion,
     "Não foi possível verificar o certificado de %1: %2\n\nEmitido para: %3\nEmitido por: "
     "%4\nVálido de %5 a %6\nImpressão digital SHA-256:\n%7\n\nConfiar neste certificado para este "
     "servidor daqui em diante?"},
    {Pt + text::kCertificateChanged,
     "O certificado de %1 mudou e foi recusado.\nLembrado: %2\nAgora: %3\nSe o servidor tem mesmo "
     "um certificado novo, remova a linha dele do arquivo %4."},
    {Pt + text::kHostKeyQuestion, "A chave do servidor %1 não é conhecida.\nChave %2, impressão "
                                  "digital %3\n\nConfiar nesta chave e adicioná-la a %4?"},
    {Pt + text::kHostKeyChanged,
     "A chave do servidor %1 mudou e foi recusada.\nConhecida: %2\nAgora: %3"},
    {Pt + text::kPassphrasePrompt, "Frase secreta da chave %1"},
    {Pt + text::kPasswordPrompt, "Senha de %1"},
    {Pt + text::kTlsUnavailable, "O servidor não oferece FTP sobre TLS, e o TLS é obrigatório."},
    {Pt + text::kConnecting, "Conectando a %1…"},
    {Pt + text::kSecretCaption, "Senha"},
    // Publishing only what changed
    {Pt + text::kPublishChanges, "Publicar alterações"},
    {Pt + text::kPublishSurveying, "Lendo o que o servidor tem de %1…"},
    {Pt + text::kPublishProgress, "%1 de %2 arquivos, %3 de %4"},
    {Pt + text::kPublishTimeLeft, "faltam %1"},
    {Pt + text::kReconnecting,
     "A conexão caiu (%1); conectando de novo em %2 s, tentativa %3 de %4"},
    {Pt + text::kReconnected, "Conectado novamente"},
    {Pt + text::kConfirmOrphans, "Estes arquivos que uma publicação anterior enviou não estão mais "
                                 "na galeria. Removê-los do servidor?"},
    {Pt + text::kPublishDone, "Publicado: %1 enviados, %2 sem alterações, %3 removidos"},
    {Pt + text::kPublishNotDone,
     "A publicação não terminou: %1 falharam. Publicar de novo continua de onde parou."},
    {Pt + text::kConnectionsLabel, "Conexões"},
    {Pt + text::kPublishNeedsConnection, "Conecte-se primeiro ao servidor e depois publique."},
    {Pt + text::kOrphansKept, "Arquivos mantidos no servidor que a galeria não tem mais: %1"},
    {Pt + text::kNoGalleryFolder,
     "A raiz de um disco não é uma pasta de galeria: abra primeiro a pasta da galeria."},
    // Web copies and the photos' location
    {Pt + text::kWebCopiesOption, "Cópias web das imagens"},
    {Pt + text::kWebCopySizeLabel, "Lado maior das cópias web (pixels)"},
    {Pt + text::kPublishOriginalsOption, "Publicar os originais"},
    {Pt + text::kWebCopiesNotMade, "Não foi possível criar a cópia web destas imagens; suas "
                                   "páginas mostram as próprias imagens:"},
    {Pt + text::kLocationInOriginals, "Estes originais guardam o lugar onde foram tirados (GPS), "
                                      "que qualquer pessoa que veja a galeria pode ler:"},
    {Pt + text::kSendAnyway, "Enviar mesmo assim"},
    {Pt + text::kLeaveOriginalsOut, "Deixar esses originais de fora"},
    // Pages for phones and keyboards
    {Pt + text::kPageLanguage, "pt"},
    {Pt + text::kModernPagesOption, "Páginas para celulares e teclados"},
    {Pt + text::kCaptionsOption, "Legendas com a descrição e a data gravadas nas fotos"},
    {Pt + text::kUtf8PagesOption,
     "Páginas em UTF-8 (para servidores que marcam todas as páginas como UTF-8)"},
    {Pt + text::kDateTakenPattern, "DD/MM/YYYY"},
    // Checking a published gallery
    {Pt + text::kCheckMissing, "falta: %1"},
    {Pt + text::kCheckTimedOut, "falta: sem resposta em %1 segundos"},
    {Pt + text::kCheckSizeDiffers, "tamanho no servidor %1 bytes, na pasta da galeria %2 bytes"},
    {Pt + text::kCheckNotAPicture, "é enviado como %1, não como imagem"},
    {Pt + text::kCheckNotAPage, "é enviado como %1, não como página web"},
    {Pt + text::kCheckRedirected, "leva a outro endereço: %1"},
    {Pt + text::kCheckWrongCharset, "o servidor a rotula com charset=%1, mas a página está escrita "
                                    "em %2: letras como č, š e ž aparecem erradas"},
    {Pt + text::kCheckCutShort, "a página no servidor está cortada"},
    {Pt + text::kCheckLinkedFrom, "link na página %1"},
    {Pt + text::kRemedyMissing, "Envie novamente os arquivos que faltam e verifique se o servidor "
                                "está acessível. O servidor diferencia maiúsculas de minúsculas: "
                                "cada nome deve corresponder letra por letra ao seu link."},
    {Pt + text::kRemedyResend,
     "Envie novamente os arquivos que diferem: as cópias no servidor não são as da pasta da "
     "galeria (uma transferência interrompida ou um arquivo mais antigo)."},
    {Pt + text::kRemedyNotAPicture,
     "Envie novamente as imagens com exatamente estes nomes. Um servidor que envia uma página no "
     "lugar de uma imagem normalmente não tem nenhum arquivo com esse nome."},
    {Pt + text::kRemedyRedirected,
     "O servidor envia os visitantes para outro lugar em vez dos arquivos da galeria: verifique o "
     "endereço web da galeria e pergunte à hospedagem por quê."},
    {Pt + text::kRemedyCharset,
     "Informe ao servidor o conjunto de caracteres das páginas. No Apache basta um arquivo chamado "
     ".htaccess na pasta da galeria no servidor com a linha \"%1\": o programa pode gravá-lo na "
     "pasta da galeria e o próximo envio o leva junto. Em outros servidores peça à hospedagem que "
     "envie as páginas com charset=%2 ou sem conjunto de caracteres."},
    {Pt + text::kCheckSummary, "Arquivos verificados: %1, problemas encontrados: %2."},
    {Pt + text::kHtaccessWritten, "O .htaccess da pasta da galeria agora contém a linha: %1"},
    {Pt + text::kWebAddressLabel, "Endereço web da galeria"},
    {Pt + text::kCheckGallery, "Verificar a galeria"},
    {Pt + text::kWriteHtaccess, "Gravar .htaccess"},
    {Pt + text::kCheckProgress, "Verificados %1 de %2 arquivos"},
};

// Lookup is a binary search, so the table must stay in id order.
constexpr bool IdsStrictlyIncrease() {
    for (std::size_t i = 1; i < std::size(kTable); ++i) {
        if (kTable[i - 1].id >= kTable[i].id) {
            return false;
        }
    }
    return true;
}
static_assert(IdsStrictlyIncrease(), "string table ids must be unique and in increasing order");

} // namespace

std::optional<std::string_view> LookupString(int id) {
    const auto* end = std::end(kTable);
    const auto* it = std::lower_bound(std::begin(kTable), end, id,
                                      [](const Entry& e, int value) { return e.id < value; });
    if (it == end || it->id != id) {
        return std::nullopt;
    }
    return it->text;
}

} // namespace ardok
