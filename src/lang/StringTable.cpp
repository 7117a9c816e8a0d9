#include "StringTable.h"

#include "CoreMessageTexts.h"
#include "GalleryCheckTexts.h"
#include "ModernPageTexts.h"
#include "PublishSecurityTexts.h"
#include "PublishTextNumbers.h"
#include "ThumbnailTexts.h"
#include "WebCopyTexts.h"
#include "WindowMessageTexts.h"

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
    {Sl + 101, "Ime datotek:"},
    {Sl + 102, "Naslov na straneh:"},
    {Sl + 103, "Barve na straneh:"},
    {Sl + 104, "Ozadje..."},
    {Sl + 105, "Tekst..."},
    {Sl + 106, "Velikost naslova:"},
    {Sl + 107, "Pisava naslova:"},
    {Sl + 108, "Debelo"},
    {Sl + 109, "Postrani"},
    {Sl + 110, "Naredi!"},
    {Sl + 111, "Končano!"},
    {Sl + 112, "Želiš prenesti galerijo na internet?"},
    {Sl + 113, "Slika za ozadje"},
    {Sl + 114, "Vsaki sliki dodaj mp3 datoteko z istim imenom (dela le z Explorerjem)"},
    {Sl + 115, "Predogled slik"},
    {Sl + 116, "Predogled"},
    {Sl + 200, "---------- Right click ----------"},
    {Sl + 201, "Odpri datoteko 'dirlist.txt'"},
    {Sl + 202, "Osveži seznam"},
    {Sl + 300, "---------- HTML ----------"},
    {Sl + 301, "<<-- Prejšnja"},
    {Sl + 302, "--Kazalo--"},
    {Sl + 303, "Naslednja -->>"},
    {Sl + 304, "Galerija ustvarjena s programom "},
    {Sl + 305, "Galerija: "},
    {Sl + 306, "Slika "},
    {Sl + 307, " od "},
    {Sl + 351, "Super dogodivščine"},
    {Sl + 352, "neimenovana"},
    {Sl + 400, "---------- Error mesidzi ----------"},
    {Sl + 401, "Napaka pri pisanju!"},
    {Sl + 402, "Napaka pri pisanju kazala!"},
    {Sl + 403, "Datoteka 'dirlist.txt' v tem direktoriju ne obstaja!"},
    {Sl + 404, "Izbrana ni nobena datoteka!"},
    {Sl + 500, "---------- Meni ----------"},
    {Sl + 510, "Datoteka"},
    {Sl + 511, "Naredi!"},
    {Sl + 512, "Izhod"},
    {Sl + 513, "Poglej zadnjo ustvarjeno galerijo"},
    {Sl + 520, "Jezik"},
    {Sl + 521, "Slovenski"},
    {Sl + 522, "Angleški"},
    {Sl + 523, "Nemški"},
    {Sl + 524, "Španski"},
    {Sl + 525, "Portugalski"},
    {Sl + 531, "Naloži na internet..."},
    {Sl + 540, "Nastavitve"},
    {Sl + 541, "Namestitev programa..."},
    {Sl + 549, "Možnosti..."},
    {Sl + 550, "Pomoč"},
    {Sl + 551, "Teme pomoči..."},
    {Sl + 552, "Preveri za novo verzijo na internetu"},
    {Sl + 559, "O programu..."},
    {Sl + 600, "---------- FTP ----------"},
    {Sl + 601, "Strežnik"},
    {Sl + 602, "Uporabniško ime"},
    {Sl + 603, "Geslo"},
    {Sl + 604, "Poveži"},
    {Sl + 605, "Spremeni imenik"},
    {Sl + 606, "Prekini povezavo"},
    {Sl + 607, "Naredi imenik"},
    {Sl + 608, "Spremeni imenik v"},
    {Sl + 609, "Naredi imenik z imenom"},
    {Sl + 700, "---------- Options ----------"},
    {Sl + 701, "Debelina črte pri tabeli"},
    {Sl + 702, "Klučne besede (uporabljajo jih iskalniki na internetu)"},
    {Sl + 703, "Število stolpcev tabele"},
    {Sl + 704, "Barva ozadja tabele in besedila"},
    {Sl + 705, "Transparentno"},
    {Sl + 790, "Kako želiš nadaljevati?"},
    {Sl + 791, "Ogled galerije v spletnem brskalniku"},
    {Sl + 792, "Naloži galerijo na internet..."},
    {Sl + 793, "Nič"},
    // Messages of safe pages, checked names and the settings file
    {Sl + 800, "Slike ni mogoče najti: "},
    {Sl + 801, "V mapi galerije je že druga datoteka z enakim imenom; slika za ozadje ni bila "
               "prekopirana in nič ni bilo zapisano: "},
    {Sl + 802, "Slike za ozadje ni mogoče najti: "},
    {Sl + 803, "Ime datotek ne sme biti prazno, \".\" ali \"..\" in ne sme vsebovati \"/\"."},
    {Sl + 804, "Nekaterih vrstic datoteke z nastavitvami ni bilo mogoče prebrati. Ohranjene so v "
               "datoteki kot komentarji, vse ostale nastavitve pa so bile uporabljene: "},
    {Sl + 805, "Datoteke z nastavitvami ni bilo mogoče prebrati; umaknjena je bila na stran in "
               "nastavitve so privzete. Stara datoteka je zdaj: "},
    // Messages of the main window
    {Sl + text::kPagesNotWritten, "Strani, ki jih ni bilo mogoče zapisati: "},
    {Sl + text::kFolderDoesNotExist, "Mapa ne obstaja: "},
    // The upload window
    {Sl + kPassiveModeText, "Pasivni način"},
    {Sl + kUnsafeNameText,
     "Imen z znaki za novo vrstico ali znakom NUL ni mogoče poslati strežniku."},
    {Sl + kActiveModeFailedText,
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
    {Sl + kListingStoppedText,
     "Oddaljena mapa vsebuje več kot 100.000 vnosov; prikazanih je le prvih 100.000."},
    {Sl + kFilesNotSentText, "Te datoteke niso bile poslane, ker niso navadne datoteke ali pa so "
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
    {En + 101, "Name of the files:"},
    {En + 102, "Title on the pages:"},
    {En + 103, "Colors on the pages:"},
    {En + 104, "Background..."},
    {En + 105, "Text..."},
    {En + 106, "Title size:"},
    {En + 107, "Title font:"},
    {En + 108, "Bold"},
    {En + 109, "Italic"},
    {En + 110, "Create!"},
    {En + 111, "Finished!"},
    {En + 112, "Do you want to upload files to the internet?"},
    {En + 113, "Background image"},
    {En + 114, "Add mp3 file with the same name to each page (Works only with MS IE)"},
    {En + 115, "Preview images"},
    {En + 116, "Preview"},
    {En + 200, "---------- Right click ----------"},
    {En + 201, "Open file 'dirlist.txt'"},
    {En + 202, "Refresh list"},
    {En + 300, "---------- HTML ----------"},
    {En + 301, "<<-- Previous"},
    {En + 302, "--Index--"},
    {En + 303, "Next -->>"},
    {En + 304, "Gallery created with "},
    {En + 305, "Gallery: "},
    {En + 306, "Image "},
    {En + 307, " of "},
    {En + 351, "Great adventures"},
    {En + 352, "untitled"},
    {En + 400, "---------- Error mesidzi ----------"},
    {En + 401, "Write error!"},
    {En + 402, "Write error while writing index file!"},
    {En + 403, "File 'dirlist.txt' doesn't exist in this directory!"},
    {En + 404, "No files selected!"},
    {En + 500, "---------- Meni ----------"},
    {En + 510, "File"},
    {En + 511, "Create!"},
    {En + 512, "Exit"},
    {En + 513, "Preview last created gallery"},
    {En + 520, "Language"},
    {En + 521, "Slovene"},
    {En + 522, "English"},
    {En + 523, "German"},
    {En + 524, "Spanish"},
    {En + 525, "Portuguese"},
    {En + 531, "Upload to the internet..."},
    {En + 540, "Options"},
    {En + 541, "Program setup..."},
    {En + 549, "Settings..."},
    {En + 550, "Help"},
    {En + 551, "Help contents..."},
    {En + 552, "Check internet for updated version"},
    {En + 559, "About..."},
    {En + 600, "---------- FTP ----------"},
    {En + 601, "Host name"},
    {En + 602, "User name"},
    {En + 603, "Password"},
    {En + 604, "Connect"},
    {En + 605, "Change directory"},
    {En + 606, "Disconnect"},
    {En + 607, "Create directory"},
    {En + 608, "Change to"},
    {En + 609, "Name of directory to be created"},
    {En + 700, "---------- Options ----------"},
    {En + 701, "Table border size"},
    {En + 702, "Keywords (used by internet search engines)"},
    {En + 703, "Number of table columns"},
    {En + 704, "Text and table background color"},
    {En + 705, "Transparent"},
    {En + 790, "What do you want to do next?"},
    {En + 791, "Preview gallery in web browser"},
    {En + 792, "Upload the gallery to the internet..."},
    {En + 793, "Nothing"},
    // Messages of safe pages, checked names and the settings file
    {En + 800, "Picture not found: "},
    {En + 801, "A different file of the same name is already in the gallery folder; the background "
               "picture was not copied and nothing was written: "},
    {En + 802, "Background picture not found: "},
    {En + 803, "The name of the files must not be empty, \".\" or \"..\", nor contain \"/\"."},
    {En + 804, "Some lines of the settings file could not be read. They were kept in the file as "
               "comments, and all other settings were used: "},
    {En + 805, "The settings file could not be read; it was moved aside and the settings start "
               "from their defaults. The old file is now: "},
    // Messages of the main window
    {En + text::kPagesNotWritten, "Pages that could not be written: "},
    {En + text::kFolderDoesNotExist, "The folder does not exist: "},
    // The upload window
    {En + kPassiveModeText, "Passive mode"},
    {En + kUnsafeNameText,
     "Names holding a line break or a NUL character cannot be sent to the server."},
    {En + kActiveModeFailedText,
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
    {En + kListingStoppedText,
     "The remote folder holds more than 100,000 entries; only the first 100,000 are listed."},
    {En + kFilesNotSentText, "These files were not sent, since they are not regular files or are "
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
    {De + 101, "Name der Dateien:"},
    {De + 102, "Titel auf den Seiten:"},
    {De + 103, "Farben auf den Seiten:"},
    {De + 104, "Hintergrund..."},
    {De + 105, "Text..."},
    {De + 106, "Titelgröße:"},
    {De + 107, "Titelschrift:"},
    {De + 108, "Fett"},
    {De + 109, "Kursiv"},
    {De + 110, "Erstellen!"},
    {De + 111, "Fertig!"},
    {De + 112, "Möchten Sie die Dateien ins Internet hochladen?"},
    {De + 113, "Hintergrundbild"},
    {De + 114,
     "Jeder Seite eine mp3-Datei mit gleichem Namen hinzufügen (funktioniert nur mit MS IE)"},
    {De + 115, "Bildvorschau"},
    {De + 116, "Vorschau"},
    {De + 200, "---------- Right click ----------"},
    {De + 201, "Datei 'dirlist.txt' öffnen"},
    {De + 202, "Liste aktualisieren"},
    {De + 300, "---------- HTML ----------"},
    {De + 301, "<<-- Voriges"},
    {De + 302, "--Inhalt--"},
    {De + 303, "Nächstes -->>"},
    {De + 304, "Gallerie erschaffen mit "},
    {De + 305, "Gallerie: "},
    {De + 306, "Bild "},
    {De + 307, " von "},
    {De + 351, "Megaereignis"},
    {De + 352, "Unbenannt"},
    {De + 400, "---------- Error mesidzi ----------"},
    {De + 401, "Fehler beim Schreiben!"},
    {De + 402, "Fehler beim Schreiben der Inhaltsdatei!"},
    {De + 403, "Datei 'dirlist.txt' existiert in diesem Direktorium nicht!"},
    {De + 404, "Keine Datei ist gewählt!"},
    {De + 500, "---------- Meni ----------"},
    {De + 510, "Datei"},
    {De + 511, "Erstellen!"},
    {De + 512, "Beenden"},
    {De + 513, "Zuletzt erstellte Galerie ansehen"},
    {De + 520, "Sprache"},
    {De + 521, "Slowenisch"},
    {De + 522, "Englisch"},
    {De + 523, "Deutsch"},
    {De + 524, "Spanisch"},
    {De + 525, "Portugiesisch"},
    {De + 531, "Ins Internet hochladen..."},
    {De + 540, "Optionen"},
    {De + 541, "Programminstallation..."},
    {De + 549, "Einstellungen..."},
    {De + 550, "Hilfe"},
    {De + 551, "Hilfethemen..."},
    {De + 552, "Im Internet nach einer neuen Version suchen"},
    {De + 559, "Über..."},
    {De + 600, "---------- FTP ----------"},
    {De + 601, "Servername"},
    {De + 602, "Benutzername"},
    {De + 603, "Passwort"},
    {De + 604, "Verbinden"},
    {De + 605, "Verzeichnis wechseln"},
    {De + 606, "Verbindung trennen"},
    {De + 607, "Verzeichnis erstellen"},
    {De + 608, "Wechseln zu"},
    {De + 609, "Name des neuen Verzeichnisses"},
    {De + 700, "---------- Options ----------"},
    {De + 701, "Rahmenbreite der Tabelle"},
    {De + 702, "Schlüsselwörter (für Suchmaschinen im Internet)"},
    {De + 703, "Anzahl der Tabellenspalten"},
    {De + 704, "Hintergrundfarbe von Text und Tabelle"},
    {De + 705, "Transparent"},
    {De + 790, "Wie möchten Sie fortfahren?"},
    {De + 791, "Galerie im Webbrowser ansehen"},
    {De + 792, "Galerie ins Internet hochladen..."},
    {De + 793, "Nichts"},
    // Messages of safe pages, checked names and the settings file
    {De + 800, "Bild nicht gefunden: "},
    {De + 801, "Im Galerieordner liegt bereits eine andere Datei gleichen Namens; das "
               "Hintergrundbild wurde nicht kopiert und nichts geschrieben: "},
    {De + 802, "Hintergrundbild nicht gefunden: "},
    {De + 803,
     "Der Name der Dateien darf nicht leer, \".\" oder \"..\" sein und kein \"/\" enthalten."},
    {De + 804, "Einige Zeilen der Einstellungsdatei konnten nicht gelesen werden. Sie bleiben als "
               "Kommentare in der Datei, alle anderen Einstellungen wurden übernommen: "},
    {De + 805, "Die Einstellungsdatei konnte nicht gelesen werden; sie wurde beiseitegelegt und "
               "die Einstellungen beginnen mit ihren Vorgaben. Die alte Datei liegt jetzt hier: "},
    // Messages of the main window
    {De + text::kPagesNotWritten, "Seiten, die nicht geschrieben werden konnten: "},
    {De + text::kFolderDoesNotExist, "Der Ordner existiert nicht: "},
    // The upload window
    {De + kPassiveModeText, "Passiver Modus"},
    {De + kUnsafeNameText,
     "Namen mit Zeilenumbruch oder NUL-Zeichen können nicht an den Server gesendet werden."},
    {De + kActiveModeFailedText,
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
    {De + kListingStoppedText, "Der entfernte Ordner enthält mehr als 100.000 Einträge; nur die "
                               "ersten 100.000 werden angezeigt."},
    {De + kFilesNotSentText, "Diese Dateien wurden nicht gesendet, da sie keine regulären Dateien "
                             "sind oder Verknüpfungen, die aus ihrem Ordner hinausführen:"},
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
    {Es + 101, "Nombre de los archivos:"},
    {Es + 102, "Título de las páginas:"},
    {Es + 103, "Colores de las páginas:"},
    {Es + 104, "Fondo..."},
    {Es + 105, "Texto..."},
    {Es + 106, "Tamaño del título:"},
    {Es + 107, "Fuente del título:"},
    {Es + 108, "Negrita"},
    {Es + 109, "Cursiva"},
    {Es + 110, "¡Crear!"},
    {Es + 111, "¡Terminado!"},
    {Es + 112, "¿Desea transferir los archivos al servidor de internet?"},
    {Es + 113, "Imagen de fondo"},
    {Es + 114, "Añadir a cada página el archivo mp3 del mismo nombre (solo funciona con MS IE)"},
    {Es + 115, "Vista previa de las imágenes"},
    {Es + 116, "Vista previa"},
    {Es + 200, "---------- Right click ----------"},
    {Es + 201, "Abrir el archivo 'dirlist.txt'"},
    {Es + 202, "Actualizar la lista"},
    {Es + 300, "---------- HTML ----------"},
    {Es + 301, "<<-- Precedente"},
    {Es + 302, "--Índice--"},
    {Es + 303, "Siguiente -->>"},
    {Es + 304, "Galería creada con "},
    {Es + 305, "Galería: "},
    {Es + 306, "Imagen "},
    {Es + 307, " de "},
    {Es + 351, "Grandes Aventuras"},
    {Es + 352, "SinTitulo"},
    {Es + 400, "---------- Error mesidzi ----------"},
    {Es + 401, "Error en la Escritura!"},
    {Es + 402, "Error escribiendo archivo indice!"},
    {Es + 403, "El archivo 'dirlist.txt' no existe en este directorio!"},
    {Es + 404, "No hay archivos seleccionados!"},
    {Es + 500, "---------- Meni ----------"},
    {Es + 510, "Archivo"},
    {Es + 511, "¡Crear!"},
    {Es + 512, "Salir"},
    {Es + 513, "Ver la última galería creada"},
    {Es + 520, "Idioma"},
    {Es + 521, "Esloveno"},
    {Es + 522, "Inglés"},
    {Es + 523, "Alemán"},
    {Es + 524, "Español"},
    {Es + 531, "Subir a internet..."},
    {Es + 540, "Opciones"},
    {Es + 541, "Instalación del programa..."},
    {Es + 549, "Configuración..."},
    {Es + 550, "Ayuda"},
    {Es + 551, "Contenido de la ayuda..."},
    {Es + 552, "Buscar una versión nueva en internet"},
    {Es + 559, "Acerca de..."},
    {Es + 600, "---------- FTP ----------"},
    {Es + 601, "Servidor"},
    {Es + 602, "Nombre de usuario"},
    {Es + 603, "Contraseña"},
    {Es + 604, "Conectar"},
    {Es + 605, "Cambiar de directorio"},
    {Es + 606, "Desconectar"},
    {Es + 607, "Crear directorio"},
    {Es + 608, "Cambiar a"},
    {Es + 609, "Nombre del directorio que se creará"},
    {Es + 700, "---------- Options ----------"},
    {Es + 701, "Grosor del borde de la tabla"},
    {Es + 702, "Palabras clave (usadas por los buscadores de internet)"},
    {Es + 703, "Número de columnas de la tabla"},
    {Es + 704, "Color de fondo del texto y de la tabla"},
    {Es + 705, "Transparente"},
    {Es + 790, "¿Qué desea hacer ahora?"},
    {Es + 791, "Ver la galería en el navegador web"},
    {Es + 792, "Subir la galería a internet..."},
    {Es + 793, "Nada"},
    // Messages of safe pages, checked names and the settings file
    {Es + 800, "No se encuentra la imagen: "},
    {Es + 801, "Ya hay otro archivo con el mismo nombre en la carpeta de la galería; la imagen de "
               "fondo no se copió y no se escribió nada: "},
    {Es + 802, "No se encuentra la imagen de fondo: "},
    {Es + 803,
     "El nombre de los archivos no puede estar vacío, ser \".\" o \"..\" ni contener \"/\"."},
    {Es + 804, "Algunas líneas del archivo de configuración no se pudieron leer. Se conservaron en "
               "el archivo como comentarios y se usaron todos los demás ajustes: "},
    {Es + 805, "No se pudo leer el archivo de configuración; se apartó y los ajustes vuelven a sus "
               "valores predeterminados. El archivo antiguo está ahora en: "},
    // Messages of the main window
    {Es + text::kPagesNotWritten, "Páginas que no se pudieron escribir: "},
    {Es + text::kFolderDoesNotExist, "La carpeta no existe: "},
    // The upload window
    {Es + kPassiveModeText, "Modo pasivo"},
    {Es + kUnsafeNameText,
     "Los nombres con un salto de línea o un carácter NUL no se pueden enviar al servidor."},
    {Es + kActiveModeFailedText,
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
    {Es + kListingStoppedText,
     "La carpeta remota contiene más de 100.000 entradas; solo se muestran las primeras 100.000."},
    {Es + kFilesNotSentText, "Estos archivos no se enviaron porque no son archivos normales o son "
                             "enlaces que llevan fuera de su carpeta:"},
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
    {Pt + 101, "Nome dos arquivos:"},
    {Pt + 102, "Título das páginas:"},
    {Pt + 103, "Cores das páginas:"},
    {Pt + 104, "Fundo..."},
    {Pt + 105, "Texto..."},
    {Pt + 106, "Tamanho do título:"},
    {Pt + 107, "Fonte do título:"},
    {Pt + 108, "Negrito"},
    {Pt + 109, "Itálico"},
    {Pt + 110, "Criar!"},
    {Pt + 111, "Concluído!"},
    {Pt + 112, "Você quer transmitir os arquivos para o servidor internet?"},
    {Pt + 113, "Imagem de fundo"},
    {Pt + 114,
     "Adicionar a cada página o arquivo mp3 de mesmo nome (funciona somente com o MS IE)"},
    {Pt + 115, "Visualizar as imagens"},
    {Pt + 116, "Visualização"},
    {Pt + 200, "---------- Right click ----------"},
    {Pt + 201, "Abrir o arquivo 'dirlist.txt'"},
    {Pt + 202, "Atualizar a lista"},
    {Pt + 300, "---------- HTML ----------"},
    {Pt + 301, "<<-- Anterior"},
    {Pt + 302, "--Índice--"},
    {Pt + 303, "Próximo -->>"},
    {Pt + 304, "Galeria criada com "},
    {Pt + 305, "Galeria: "},
    {Pt + 306, "Imagem "},
    {Pt + 307, " de "},
    {Pt + 351, "Grandes aventuras"},
    {Pt + 352, "SemTítulo"},
    {Pt + 400, "---------- Error mesidzi ----------"},
    {Pt + 401, "Erro de gravação!"},
    {Pt + 402, "Erro de gravação enquanto criava o arquivo de índices!"},
    {Pt + 403, "Arquivo 'dirlist.txt' não existe neste diretório!"},
    {Pt + 404, "Nenhum arquivo selecionado!"},
    {Pt + 500, "---------- Meni ----------"},
    {Pt + 510, "Arquivo"},
    {Pt + 511, "Criar!"},
    {Pt + 512, "Sair"},
    {Pt + 513, "Ver a última galeria criada"},
    {Pt + 520, "Idioma"},
    {Pt + 521, "Esloveno"},
    {Pt + 522, "Inglês"},
    {Pt + 523, "Alemão"},
    {Pt + 524, "Espanhol"},
    {Pt + 525, "Português"},
    {Pt + 531, "Enviar para a internet..."},
    {Pt + 540, "Opções"},
    {Pt + 541, "Instalação do programa..."},
    {Pt + 549, "Configurações..."},
    {Pt + 550, "Ajuda"},
    {Pt + 551, "Conteúdo da ajuda..."},
    {Pt + 552, "Procurar uma nova versão na internet"},
    {Pt + 559, "Sobre..."},
    {Pt + 600, "---------- FTP ----------"},
    {Pt + 601, "Servidor"},
    {Pt + 602, "Nome de usuário"},
    {Pt + 603, "Senha"},
    {Pt + 604, "Conectar"},
    {Pt + 605, "Mudar de diretório"},
    {Pt + 606, "Desconectar"},
    {Pt + 607, "Criar diretório"},
    {Pt + 608, "Mudar para"},
    {Pt + 609, "Nome do diretório a ser criado"},
    {Pt + 700, "---------- Options ----------"},
    {Pt + 701, "Espessura da borda da tabela"},
    {Pt + 702, "Palavras-chave (usadas pelos sites de busca da internet)"},
    {Pt + 703, "Número de colunas da tabela"},
    {Pt + 704, "Cor de fundo do texto e da tabela"},
    {Pt + 705, "Transparente"},
    {Pt + 790, "O que você quer fazer agora?"},
    {Pt + 791, "Ver a galeria no navegador"},
    {Pt + 792, "Enviar a galeria para a internet..."},
    {Pt + 793, "Nada"},
    // Messages of safe pages, checked names and the settings file
    {Pt + 800, "Imagem não encontrada: "},
    {Pt + 801, "Já existe outro arquivo com o mesmo nome na pasta da galeria; a imagem de fundo "
               "não foi copiada e nada foi gravado: "},
    {Pt + 802, "Imagem de fundo não encontrada: "},
    {Pt + 803, "O nome dos arquivos não pode ser vazio, \".\" ou \"..\", nem conter \"/\"."},
    {Pt + 804, "Algumas linhas do arquivo de configurações não puderam ser lidas. Foram mantidas "
               "no arquivo como comentários e todas as outras configurações foram usadas: "},
    {Pt + 805, "Não foi possível ler o arquivo de configurações; ele foi posto de lado e as "
               "configurações voltam aos valores padrão. O arquivo antigo está agora em: "},
    // Messages of the main window
    {Pt + text::kPagesNotWritten, "Páginas que não puderam ser gravadas: "},
    {Pt + text::kFolderDoesNotExist, "A pasta não existe: "},
    // The upload window
    {Pt + kPassiveModeText, "Modo passivo"},
    {Pt + kUnsafeNameText,
     "Nomes com quebra de linha ou caractere NUL não podem ser enviados ao servidor."},
    {Pt + kActiveModeFailedText,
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
    {Pt + kListingStoppedText,
     "A pasta remota contém mais de 100.000 entradas; só as primeiras 100.000 são mostradas."},
    {Pt + kFilesNotSentText, "Estes arquivos não foram enviados, pois não são arquivos comuns ou "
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
