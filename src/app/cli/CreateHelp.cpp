#include "CreateHelp.h"

#include "SettingNames.h"

namespace ardok {

std::string CreateHelpText() {
    return std::string(
               "Usage: ardok-folimar create [OPTIONS] FOLDER [PICTURE ...]\n"
               "\n"
               "Writes a web gallery into FOLDER: one page per picture and an index page.\n"
               "PICTUREs are bare file names in FOLDER, in the order of the pages. Without\n"
               "any, every *.jpg, *.jpe, *.jpeg and *.gif file of FOLDER is used, sorted by\n"
               "name without regard to case.\n"
               "\n"
               "Options (\"--opt value\" or \"--opt=value\"; \"--\" ends the options):\n"
               "  --name TEXT               stem of the file names, not empty, '.', '..' nor\n"
               "                            holding a '/' (default: untitled, in the chosen\n"
               "                            language)\n"
               "  --title TEXT              title on the pages (default: Great adventures,\n"
               "                            in the chosen language)\n"
               "  --language L              1-5 or sl, en, de, es, pt (default: en); the pages'\n"
               "                            texts, the defaults of name and title, messages\n"
               "  --title-size S            -4, -3, -2, -1, 0, +1, +2, +3, +4 (default: +2)\n"
               "  --title-face F            Times, Arial or Courier (default: Times)\n"
               "  --bold                    bold title\n"
               "  --italic                  italic title\n"
               "  --text-color RRGGBB       text and link colour, six hexadecimal digits, an\n"
               "                            optional leading # dropped (default: 000000)\n"
               "  --background-color RRGGBB page colour, the same way (default: FFFFB3)\n"
               "  --table-color RRGGBB      colour of the tables (default: transparent)\n"
               "  --background-picture FILE background picture of the pages: a picture in\n"
               "                            FOLDER, or a path; one from elsewhere is copied\n"
               "                            into FOLDER (never over another file of its name)\n"
               "  --mp3                     embed NAME.mp3 in the page of each picture NAME.jpg\n"
               "  --border N                border of the index table, 0-100 (default: 1)\n"
               "  --columns N               cells per row of the index table, 1-20 (default: 4)\n"
               "  --keywords TEXT           search-engine keywords of the index page\n"
               "  --home-page URL           address the pages' footer links to\n"
               "                            (default: ") +
           setting::kDefaultHomePageAddress +
           ")\n"
           "  --thumbnails              a thumbnail of each picture above its link on the\n"
           "                            index page, kept in FOLDER/thumbs\n"
           "  --thumbnail-size N        their longer edge in pixels, 64-640 (default: 160);\n"
           "                            implies --thumbnails\n"
           "  --quiet                   no progress bar\n"
           "  --help                    show this help and exit\n"
           "  --version                 show the version and exit\n"
           "\n"
           "Existing pages of the same names are replaced. On success the index page's path\n"
           "is printed. A picture that is not there gets its page and a warning. Failed\n"
           "pages are told once per reason, with the first page and their count. A picture\n"
           "that gives no thumbnail gets a warning and a text link on the index. Exit\n"
           "status: 0 every page written, 1 a page or the index failed, no picture was\n"
           "found, or the output could not be written, 2 wrong usage.\n";
}

} // namespace ardok
