#include "UploadOptions.h"

#include "FtpEndpoint.h"

namespace ardok {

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
    return parsed;
}

std::string UploadHelpText() {
    return "Usage: ardok-folimar upload --host HOST[:PORT] --user USER [--cwd DIR] [--passive]\n"
           "                            FILE|FOLDER...\n"
           "\n"
           "Uploads the files into DIR on the FTP server (or into the login folder), under\n"
           "their own names; a FOLDER is sent with its files and subfolders. Folders that\n"
           "do not exist on the server yet are made. An index page with thumbnails takes\n"
           "its thumbs folder along, as if it were given too.\n"
           "\n"
           "  --host HOST[:PORT]  the server; [IPv6]:PORT for an IPv6 address; port 21 unless "
           "given\n"
           "  --user USER         the user name\n"
           "  --cwd DIR           the remote folder to upload into\n"
           "  --passive           passive data connections (EPSV, else PASV); behind most\n"
           "                      home routers active mode cannot work\n"
           "  --help              this text\n"
           "\n"
           "The password comes from the environment variable ARDOK_FOLIMAR_PASSWORD or, on\n"
           "a terminal, from a prompt that does not echo it.\n"
           "Exit status: 0 every file was uploaded, 1 something failed, 2 bad usage.\n";
}

} // namespace ardok
