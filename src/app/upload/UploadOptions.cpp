#include "UploadOptions.h"

#include "FtpEndpoint.h"

#include <cctype>

namespace ardok {

namespace {

// A certificate's SHA-256 in hex (colons and case as one likes), or OpenSSH's
// "SHA256:" and base64.
bool IsFingerprint(const std::string& text) {
    if (text.rfind("SHA256:", 0) == 0)
        return text.size() > 7;
    int digits = 0;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c != ':')
            return false;
    }
    return digits == 64;
}

} // namespace

namespace {

ParsedUploadOptions ParseTransferOptions(const std::vector<std::string>& args, bool publish) {
    ParsedUploadOptions parsed;
    UploadOptions& options = parsed.Options;
    bool onlyPaths = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
            options.Paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPaths = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        bool hasValue = false;
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size()) {
                parsed.UsageError = "option '" + name + "' needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            options.Help = true;
        } else if (name == "--passive" && !hasValue) {
            options.Passive = true;
        } else if (name == "--strip-location" && !hasValue) {
            options.StripLocation = true;
        } else if (name == "--host") {
            if (!takeValue())
                return parsed;
            options.Host = value;
        } else if (name == "--user") {
            if (!takeValue())
                return parsed;
            options.User = value;
        } else if (name == "--cwd") {
            if (!takeValue())
                return parsed;
            options.RemoteFolder = value;
        } else if (name == "--protocol") {
            if (!takeValue())
                return parsed;
            if (value != "ftp" && value != "ftps" && value != "sftp") {
                parsed.UsageError = "--protocol is ftp, ftps or sftp, not '" + value + "'";
                return parsed;
            }
            options.Protocol = value;
        } else if (name == "--trust-fingerprint") {
            if (!takeValue())
                return parsed;
            if (!IsFingerprint(value)) {
                parsed.UsageError = "'" + value +
                                    "' is no SHA-256 fingerprint (hex as openssl prints it, or "
                                    "SHA256:... as ssh-keygen -l prints it)";
                return parsed;
            }
            options.TrustedFingerprints.push_back(value);
        } else if (name == "--identity") {
            if (!takeValue())
                return parsed;
            options.IdentityFile = value;
        } else if (name == "--known-hosts") {
            if (!takeValue())
                return parsed;
            options.KnownHostsFile = value;
        } else if (publish && name == "--delete" && !hasValue) {
            options.Delete = true;
        } else if (publish && name == "--dry-run" && !hasValue) {
            options.DryRun = true;
        } else if (publish && name == "--connections") {
            if (!takeValue())
                return parsed;
            const bool digits = !value.empty() && value.size() <= 2 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            const int count = digits ? std::stoi(value) : 0;
            if (count < 1 || count > kMaxPublishConnections) {
                parsed.UsageError = "--connections is a number from 1 to " +
                                    std::to_string(kMaxPublishConnections) + ", not '" + value +
                                    "'";
                return parsed;
            }
            options.Connections = count;
        } else if (name == "--password" || name == "-p") {
            parsed.UsageError = "the password is never taken from the command line; set "
                                "ARDOK_FOLIMAR_PASSWORD or type it at the prompt";
            return parsed;
        } else {
            parsed.UsageError = "unknown option '" + name + "'";
            return parsed;
        }
    }
    if (options.Help)
        return parsed;
    QString why;
    if (options.Host.empty())
        parsed.UsageError = "--host is missing";
    else if (!ParseFtpEndpoint(QString::fromStdString(options.Host), &why))
        parsed.UsageError = "--host '" + options.Host + "': " + why.toStdString();
    else if (options.User.empty())
        parsed.UsageError = "--user is missing";
    else if (options.Paths.empty())
        parsed.UsageError = publish ? "no folder to publish" : "no file or folder to upload";
    else if (publish && options.Paths.size() > 1)
        parsed.UsageError = "publish takes one folder, not " + std::to_string(options.Paths.size());
    else if (options.Protocol != "sftp" &&
             (!options.IdentityFile.empty() || !options.KnownHostsFile.empty()))
        parsed.UsageError = "--identity and --known-hosts are for --protocol sftp";
    else if (options.Protocol == "sftp" && options.Passive)
        parsed.UsageError = "--passive is for FTP; SFTP has no data connections";
    return parsed;
}

} // namespace

ParsedUploadOptions ParseUploadOptions(const std::vector<std::string>& args) {
    return ParseTransferOptions(args, false);
}

ParsedUploadOptions ParsePublishOptions(const std::vector<std::string>& args) {
    return ParseTransferOptions(args, true);
}

namespace {

// The options upload and publish share, and what they say of the password.
const char* const kConnectionOptionsHelp =
    "  --host HOST[:PORT]  the server; [IPv6]:PORT for an IPv6 address; port 21 unless given\n"
    "  --user USER         the user name\n"
    "  --passive           passive data connections (EPSV, else PASV); behind most\n"
    "                      home routers active mode cannot work\n"
    "  --protocol P        ftp (the default: the password goes in clear), ftps (FTP\n"
    "                      over TLS, required) or sftp (port 22 unless given)\n"
    "  --trust-fingerprint FP\n"
    "                      take a certificate or host key that does not verify, for\n"
    "                      this run only: for ftps the certificate's SHA-256 in hex\n"
    "                      (as openssl x509 -fingerprint -sha256 prints it), for sftp\n"
    "                      the host key's SHA256:... (as ssh-keygen -l prints it)\n"
    "  --identity FILE     sftp: the private key to log in with (besides the agent\n"
    "                      and the keys OpenSSH finds in ~/.ssh)\n"
    "  --known-hosts FILE  sftp: the known host keys (default ~/.ssh/known_hosts)\n"
    "  --help              this text\n";
const char* const kPasswordHelp =
    "The password comes from the environment variable ARDOK_FOLIMAR_PASSWORD or, on\n"
    "a terminal, from a prompt that does not echo it; for sftp only when no key and\n"
    "no agent logs in. A certificate or host key that does not verify is refused\n"
    "(exit 1) unless --trust-fingerprint names it; nothing is remembered. A lost\n"
    "connection is logged in again, at most 5 times in a row (after 1, 2, 4, 8 and\n"
    "16 seconds), and the work goes on where it was.\n";

} // namespace

std::string UploadHelpText() {
    return std::string(
               "Usage: ardok-folimar upload --host HOST[:PORT] --user USER [--cwd DIR] [--passive]\n"
               "                            [--protocol ftp|ftps|sftp] [--trust-fingerprint FP]\n"
               "                            [--identity FILE] [--known-hosts FILE] [--strip-location]\n"
               "                            FILE|FOLDER...\n"
               "\n"
               "Uploads the files into DIR on the FTP server (or into the login folder), under\n"
               "their own names; a FOLDER is sent with its files and subfolders. Folders that\n"
               "do not exist on the server yet are made. An index page with thumbnails takes\n"
               "its thumbs folder along, as if it were given too, and a page the .htaccess\n"
               "beside it; picture pages that show web copies take their web folder along,\n"
               "before them, and the pictures they do not link (originals not published, HEIC\n"
               "and HEIF) stay behind. Pictures and other files go first, then the pages, index\n"
               "pages last. An original that such a gallery publishes and that holds the place\n"
               "where it was taken (GPS) is told of and sent as it is, unless --strip-location.\n"
               "\n"
               "  --cwd DIR           the remote folder to upload into\n"
               "  --strip-location    every picture that holds the place where it was taken\n"
               "                      (GPS in EXIF or XMP) is sent as a copy without it; the\n"
               "                      files themselves are never changed\n") +
           kConnectionOptionsHelp + "\n" + kPasswordHelp +
           "Exit status: 0 every file was uploaded, 1 something failed, 2 bad usage.\n";
}

std::string PublishHelpText() {
    return std::string(
               "Usage: ardok-folimar publish --host HOST[:PORT] --user USER [--cwd DIR] [--delete]\n"
               "                             [--dry-run] [--connections N] [--passive]\n"
               "                             [--protocol ftp|ftps|sftp] [--trust-fingerprint FP]\n"
               "                             [--identity FILE] [--known-hosts FILE]\n"
               "                             [--strip-location] FOLDER\n"
               "\n"
               "Publishes FOLDER into DIR on the server (or into the login folder) as upload\n"
               "sends it, as DIR/FOLDER with its files and subfolders, sending only what the\n"
               "server does not have yet. What was sent is recorded on the server in the\n"
               "gallery's hidden file .ardok-published (name, size, time and SHA-256 of each\n"
               "file); where that record is missing or the server's listing disagrees with it,\n"
               "a file is sent unless the server has it with the same size and a time no older\n"
               "than the local file's. Pictures and other files go first, then the picture\n"
               "pages, the index page last; pages and files that replace others go under a\n"
               "hidden name renamed into place once they are whole, so that visitors never see\n"
               "half a gallery. A publish that was cut off goes on where it was, continuing a\n"
               "file sent in part. A lost connection is made again (5 tries, after 1, 2, 4, 8\n"
               "and 16 s). An original that the gallery's pages link and that holds the place\n"
               "where it was taken (GPS) is told of and sent as it is, unless --strip-location.\n"
               "\n"
               "  --cwd DIR           the remote folder the gallery's folder goes into\n"
               "  --delete            remove from the server what an earlier publish sent and\n"
               "                      the gallery no longer has (only after every file arrived);\n"
               "                      without it such files are listed and kept\n"
               "  --dry-run           print what would be sent and removed; change nothing\n"
               "  --connections N     send on up to N connections at once, 1 to 8 (4 unless\n"
               "                      given); fewer where the server refuses more\n"
               "  --strip-location    such an original is sent as a copy without the place it\n"
               "                      was taken (the file itself is never changed); a copy sent\n"
               "                      so stays on the server until the original changes\n") +
           kConnectionOptionsHelp + "\n" + kPasswordHelp +
           "Exit status: 0 everything is in place on the server, 1 something failed,\n"
           "2 bad usage.\n";
}

} // namespace ardok
