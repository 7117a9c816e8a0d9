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

ParsedUploadOptions ParseUploadOptions(const std::vector<std::string>& args) {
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
        parsed.UsageError = "no file or folder to upload";
    else if (options.Protocol != "sftp" &&
             (!options.IdentityFile.empty() || !options.KnownHostsFile.empty()))
        parsed.UsageError = "--identity and --known-hosts are for --protocol sftp";
    else if (options.Protocol == "sftp" && options.Passive)
        parsed.UsageError = "--passive is for FTP; SFTP has no data connections";
    return parsed;
}

std::string UploadHelpText() {
    return "Usage: ardok-folimar upload --host HOST[:PORT] --user USER [--cwd DIR] [--passive]\n"
           "                            [--protocol ftp|ftps|sftp] [--trust-fingerprint FP]\n"
           "                            [--identity FILE] [--known-hosts FILE] [--strip-location]\n"
           "                            FILE|FOLDER...\n"
           "\n"
           "Uploads the files into DIR on the FTP server (or into the login folder), under\n"
           "their own names; a FOLDER is sent with its files and subfolders. Folders that\n"
           "do not exist on the server yet are made. An index page with thumbnails takes\n"
           "its thumbs folder along, as if it were given too; picture pages that show web\n"
           "copies take their web folder along, before them, and the pictures they do not\n"
           "link (originals not published, HEIC and HEIF) stay behind. An original that\n"
           "such a gallery publishes and that holds the place where it was taken (GPS) is\n"
           "told of and sent as it is, unless --strip-location.\n"
           "\n"
           "  --host HOST[:PORT]  the server; [IPv6]:PORT for an IPv6 address; port 21 unless "
           "given\n"
           "  --user USER         the user name\n"
           "  --cwd DIR           the remote folder to upload into\n"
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
           "  --strip-location    every picture that holds the place where it was taken\n"
           "                      (GPS in EXIF or XMP) is sent as a copy without it; the\n"
           "                      files themselves are never changed\n"
           "  --help              this text\n"
           "\n"
           "The password comes from the environment variable ARDOK_FOLIMAR_PASSWORD or, on\n"
           "a terminal, from a prompt that does not echo it; for sftp only when no key and\n"
           "no agent logs in. A certificate or host key that does not verify is refused\n"
           "(exit 1) unless --trust-fingerprint names it; nothing is remembered.\n"
           "Exit status: 0 every file was uploaded, 1 something failed, 2 bad usage.\n";
}

} // namespace ardok
