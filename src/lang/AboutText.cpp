#include "AboutText.h"

#include "LanguageNumber.h"

#include <initializer_list>

namespace ardok {
namespace {

// The maker's lines.
constexpr const char* kEmailLine = "      [ardok@brenvale.example]";
constexpr const char* kStreet = "Folimarjeva ulica 7";
constexpr const char* kPostalTown = "9999 Ardokovo";
constexpr const char* kCountryPostalTown = "SI-9999 Ardokovo";

// Every line, the last one included, ends in a single CR; the text's last line
// is empty, so it ends in two CRs.
std::string JoinLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\r';
    }
    return text;
}

std::string SloveneText(const std::string& version, const std::string& home) {
    return JoinLines({
        "Ardok Folimar verzija " + version,
        "Ardok Upload Helper",
        "",
        "Avtorske pravice (C) 2001-2026 Brenvale",
        kEmailLine,
        kStreet,
        kPostalTown,
        "",
        "Čeprav je program zastonj, bom vesel vsakega tolarja, "
        "ki bi mi ga poslali, saj bo tako program lahko doživel "
        "še več dodatkov in novih verzij.",
        "",
        "Za podrobnosti poglejte na naslov " + home,
        "",
    });
}

std::string GermanText(const std::string& version, const std::string& home) {
    return JoinLines({
        "Ardok Folimar Version " + version,
        "Ardok Upload Helper",
        "",
        "Copyright (C) 2001-2026 Brenvale, alle Rechte vorbehalten",
        kEmailLine,
        kStreet,
        kCountryPostalTown,
        "Slowenien",
        "",
        "Deutsche Hilfedatei übersetzt von Kaspar Ardenholt [ardenholt@translate.example]",
        "",
        "Dieses Programm ist kostenfrei, aber jeder Beitrag ist willkommen ",
        "und würde mir helfen mit nächsten Versionen des Programs.",
        "",
        "Sehen Sie " + home + " für weitere Informationen",
        "",
    });
}

// The English text; `insert` (with its empty line) goes between the address
// block and the donation lines when given.
std::string EnglishText(const std::string& version, const std::string& home, const char* insert) {
    std::string text = JoinLines({
        "Ardok Folimar version " + version,
        "Ardok Upload Helper",
        "",
        "Copyright (C) 2001-2026 Brenvale",
        kEmailLine,
        kStreet,
        kCountryPostalTown,
        "Slovenia",
        "",
    });
    if (insert != nullptr) {
        text += JoinLines({insert, ""});
    }
    text += JoinLines({
        "This program is free, but every donation would be ",
        "appreciated and would help me add some more features.",
        "",
        "See " + home + " for details.",
        "",
    });
    return text;
}

} // namespace

std::string AboutText(int language, const std::string& programVersion,
                      const std::string& homePageAddress) {
    switch (language) {
    case Slovene:
        return SloveneText(programVersion, homePageAddress);
    case English:
        return EnglishText(programVersion, homePageAddress, nullptr);
    case German:
        return GermanText(programVersion, homePageAddress);
    case Spanish:
        return EnglishText(programVersion, homePageAddress,
                           "Traducción al español: Lucía Montaraz [montaraz@traduccion.example]");
    case Portuguese:
        return EnglishText(programVersion, homePageAddress,
                           "Tradução para o português: Tiago Varelim [varelim@traducao.example]");
    default:
        return EnglishText(programVersion, homePageAddress, "OTHER versions by OTHER.");
    }
}

} // namespace ardok
