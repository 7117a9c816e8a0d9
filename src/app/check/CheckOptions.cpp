#include "CheckOptions.h"

#include "LanguageOption.h"

namespace ardok {

ParsedCheckOptions ParseCheckOptions(const std::vector<std::string>& args) {
    ParsedCheckOptions parsed;
    CheckOptions& options = parsed.Options;
    std::vector<std::string> operands;
    bool onlyOperands = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyOperands || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyOperands = true;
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
        if ((name == "--help" || name == "-h") && !hasValue) {
            options.Help = true;
            return parsed;
        } else if (name == "--write-htaccess" && !hasValue) {
            options.WriteHtaccess = true;
        } else if (name == "--folder") {
            if (!takeValue())
                return parsed;
            if (value.empty()) {
                parsed.UsageError = "--folder needs a folder";
                return parsed;
            }
            options.Folder = value;
        } else if (name == "--language") {
            if (!takeValue())
                return parsed;
            if (!ParseLanguage(value, options.Language)) {
                parsed.UsageError =
                    "unknown language '" + value + "' (use 1-5 or sl, en, de, es, pt)";
                return parsed;
            }
        } else {
            parsed.UsageError = "unknown option '" + name + "'";
            return parsed;
        }
    }
    if (operands.empty())
        parsed.UsageError = "the index page's address is missing";
    else if (operands.size() > 1)
        parsed.UsageError = "one address only, not '" + operands[1] + "' too";
    else if (options.WriteHtaccess && options.Folder.empty())
        parsed.UsageError = "--write-htaccess needs --folder, the folder to write into";
    else
        options.Address = operands.front();
    return parsed;
}

std::string CheckHelpText() {
    return "Usage: ardok-folimar check URL [--folder FOLDER] [--language L] [--write-htaccess]\n"
           "\n"
           "Fetches a published gallery as its visitors get it: the index page at URL, then\n"
           "every page, picture, background, sound and thumbnail its pages link, as long as\n"
           "it lies in the index page's folder or below (nothing else is fetched; each\n"
           "address once, at most 4 at a time, 30 seconds each). One line per problem names\n"
           "the file: missing (404 and any other error), a size other than the local file's,\n"
           "a picture not sent as a picture, a redirect out of the gallery, a page the server\n"
           "labels with another charset than its own, a page cut short. What to do about\n"
           "them follows the list.\n"
           "\n"
           "  --folder FOLDER   the gallery folder on this computer: sizes are compared with\n"
           "                    its files\n"
           "  --language L      1-5 or sl, en, de, es, pt (default: en)\n"
           "  --write-htaccess  when pages are labelled with a wrong charset, put the line\n"
           "                    that sets it right for Apache into FOLDER/.htaccess (kept\n"
           "                    with the file's other lines); the next upload sends it\n"
           "  --help            this text\n"
           "\n"
           "Exit status: 0 all is well, 1 a problem was found (or the .htaccess could not be\n"
           "written), 2 bad usage.\n";
}

} // namespace ardok
