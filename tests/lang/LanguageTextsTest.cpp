#include "LanguageTexts.h"
#include "DesktopLanguage.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace ardok {
namespace {

LanguageTexts Loaded(int language) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, language);
    return texts;
}

TEST(LanguageTextsTest, EveryReadNumberHasATextInEveryLanguage) {
    for (int language = 1; language <= 5; ++language) {
        const LanguageTexts texts = Loaded(language);
        for (const int n : kReadTextNumbers) {
            EXPECT_FALSE(texts[n].empty()) << "language " << language << ", text " << n;
        }
    }
}

TEST(LanguageTextsTest, LoadingAnotherLanguageReplacesEverySlot) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, English);
    LoadLanguageTexts(texts, Slovene);
    const LanguageTexts slovene = Loaded(Slovene);
    const LanguageTexts english = Loaded(English);
    for (const int n : kReadTextNumbers) {
        EXPECT_EQ(texts[n], slovene[n]) << n;
        EXPECT_NE(texts[n], english[n]) << n;
    }
}

class UnknownLanguageTest : public ::testing::TestWithParam<int> {};

TEST_P(UnknownLanguageTest, LeavesEverySlotEmpty) {
    LanguageTexts texts;
    LoadLanguageTexts(texts, English);
    LoadLanguageTexts(texts, GetParam());
    for (const int n : kReadTextNumbers) {
        EXPECT_EQ(texts[n], "") << n;
    }
}

INSTANTIATE_TEST_SUITE_P(OutsideOneToFive, UnknownLanguageTest,
                         ::testing::Values(7, 0, 6, -1, 1000, INT_MAX, INT_MIN));

struct Expected {
    int language;
    int n;
    const char* text;
};

void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.language * 1000 + e.n;
}

class TextOfNumberTest : public ::testing::TestWithParam<Expected> {};

TEST_P(TextOfNumberTest, IsExact) {
    const Expected& e = GetParam();
    EXPECT_EQ(Loaded(e.language)[e.n], e.text);
}

INSTANTIATE_TEST_SUITE_P(
    Slovene, TextOfNumberTest,
    ::testing::Values(Expected{1, 101, "Ime datotek:"}, Expected{1, 111, "Končano!"},
                      Expected{1, 112, "Želiš prenesti galerijo na internet?"},
                      Expected{1, 202, "Osveži seznam"}, Expected{1, 301, "<<-- Prejšnja"},
                      Expected{1, 304, "Galerija ustvarjena s programom "},
                      Expected{1, 351, "Super dogodivščine"}, Expected{1, 352, "neimenovana"},
                      Expected{1, 403, "Datoteka 'dirlist.txt' v tem direktoriju ne obstaja!"},
                      Expected{1, 550, "Pomoč"}, Expected{1, 602, "Uporabniško ime"},
                      Expected{1, 701, "Debelina črte pri tabeli"},
                      Expected{1, 702, "Klučne besede (uporabljajo jih iskalniki na internetu)"},
                      Expected{1, 703, "Število stolpcev tabele"}, Expected{1, 793, "Nič"}));

INSTANTIATE_TEST_SUITE_P(
    English, TextOfNumberTest,
    ::testing::Values(
        Expected{2, 101, "Name of the files:"},
        Expected{2, 114, "Add mp3 file with the same name to each page (Works only with MS IE)"},
        Expected{2, 116, "Preview"}, Expected{2, 201, "Open file 'dirlist.txt'"},
        Expected{2, 302, "--Index--"}, Expected{2, 303, "Next -->>"}, Expected{2, 305, "Gallery: "},
        Expected{2, 306, "Image "}, Expected{2, 307, " of "}, Expected{2, 351, "Great adventures"},
        Expected{2, 403, "File 'dirlist.txt' doesn't exist in this directory!"},
        Expected{2, 513, "Preview last created gallery"}, Expected{2, 549, "Settings..."},
        Expected{2, 552, "Check internet for updated version"},
        Expected{2, 609, "Name of directory to be created"},
        Expected{2, 702, "Keywords (used by internet search engines)"},
        Expected{2, 792, "Upload the gallery to the internet..."}));

INSTANTIATE_TEST_SUITE_P(
    German, TextOfNumberTest,
    ::testing::Values(Expected{3, 301, "<<-- Voriges"}, Expected{3, 302, "--Inhalt--"},
                      Expected{3, 303, "Nächstes -->>"},
                      Expected{3, 304, "Gallerie erschaffen mit "}, Expected{3, 305, "Gallerie: "},
                      Expected{3, 306, "Bild "}, Expected{3, 307, " von "},
                      Expected{3, 351, "Megaereignis"}, Expected{3, 352, "Unbenannt"},
                      Expected{3, 402, "Fehler beim Schreiben der Inhaltsdatei!"},
                      Expected{3, 403,
                               "Datei 'dirlist.txt' existiert in diesem Direktorium nicht!"},
                      Expected{3, 404, "Keine Datei ist gewählt!"}));

INSTANTIATE_TEST_SUITE_P(
    Spanish, TextOfNumberTest,
    ::testing::Values(Expected{4, 301, "<<-- Precedente"}, Expected{4, 302, "--Índice--"},
                      Expected{4, 303, "Siguiente -->>"}, Expected{4, 304, "Galería creada con "},
                      Expected{4, 305, "Galería: "}, Expected{4, 306, "Imagen "},
                      Expected{4, 307, " de "}, Expected{4, 351, "Grandes Aventuras"},
                      Expected{4, 352, "SinTitulo"}, Expected{4, 401, "Error en la Escritura!"},
                      Expected{4, 402, "Error escribiendo archivo indice!"},
                      Expected{4, 404, "No hay archivos seleccionados!"}));

INSTANTIATE_TEST_SUITE_P(
    Portuguese, TextOfNumberTest,
    ::testing::Values(Expected{5, 301, "<<-- Anterior"}, Expected{5, 303, "Próximo -->>"},
                      Expected{5, 304, "Galeria criada com "}, Expected{5, 306, "Imagem "},
                      Expected{5, 307, " de "}, Expected{5, 352, "SemTítulo"},
                      Expected{5, 112,
                               "Você quer transmitir os arquivos para o servidor internet?"},
                      Expected{5, 401, "Erro de gravação!"},
                      Expected{5, 402, "Erro de gravação enquanto criava o arquivo de índices!"},
                      Expected{5, 403, "Arquivo 'dirlist.txt' não existe neste diretório!"},
                      Expected{5, 404, "Nenhum arquivo selecionado!"}));

// The page writers join these to numbers and titles without spaces of their own.
TEST(LanguageTextsTest, PageTextsCarryExactlyTheirOwnSpaces) {
    for (int language = 1; language <= 5; ++language) {
        const LanguageTexts texts = Loaded(language);
        for (const int n : {304, 305, 306}) {
            const std::string& text = texts[n];
            ASSERT_GE(text.size(), 2u);
            EXPECT_NE(text.front(), ' ') << language << "/" << n;
            EXPECT_EQ(text.back(), ' ') << language << "/" << n;
            EXPECT_NE(text[text.size() - 2], ' ') << language << "/" << n;
        }
        const std::string& between = texts[text::kOfWord];
        ASSERT_GE(between.size(), 3u);
        EXPECT_EQ(between.front(), ' ') << language;
        EXPECT_NE(between[1], ' ') << language;
        EXPECT_EQ(between.back(), ' ') << language;
        EXPECT_NE(between[between.size() - 2], ' ') << language;
    }
}

// The places a text's numbers and names go (%1 to %9), as a set: each
// language fills in what English does, whatever the order of its words.
std::set<char> Placeholders(const std::string& text) {
    std::set<char> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(text[i + 1]);
    return found;
}

TEST(LanguageTextsTest, EveryLanguageFillsInWhatEnglishDoes) {
    const LanguageTexts english = Loaded(English);
    for (const int language : {Slovene, German, Spanish, Portuguese}) {
        const LanguageTexts texts = Loaded(language);
        for (const int n : kReadTextNumbers) {
            EXPECT_EQ(Placeholders(texts[n]), Placeholders(english[n])) << language << "/" << n;
        }
    }
}

TEST(LanguageTextsTest, SpanishAndPortugueseUsersSeeNoEnglishText) {
    const LanguageTexts english = Loaded(English);
    for (const int language : {Spanish, Portuguese}) {
        const LanguageTexts texts = Loaded(language);
        for (const int n : kReadTextNumbers) {
            EXPECT_NE(texts[n], english[n]) << language << "/" << n;
        }
    }
}

TEST(LanguageTextsTest, OnlyReadNumbersHaveSlots) {
    LanguageTexts texts = Loaded(English);
    texts.Set(text::kPortugueseName, "Portuguese");
    texts.Set(0, "banner");
    EXPECT_EQ(texts[text::kPortugueseName], "");
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[text::kNothingChoice], "Nothing");
    texts.Clear();
    for (const int n : kReadTextNumbers) {
        EXPECT_EQ(texts[n], "") << n;
    }
}

TEST(DesktopLanguageTest, FirstSetLocaleVariableDecidesAndOthersGiveEnglish) {
    struct Case {
        const char* LcAll;
        const char* LcMessages;
        const char* Lang;
        int Expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, English},
        {nullptr, nullptr, "sl_SI.UTF-8", Slovene},
        {nullptr, nullptr, "de_AT@euro", German},
        {nullptr, nullptr, "es", Spanish},
        {nullptr, nullptr, "pt_BR.UTF-8", Portuguese},
        {nullptr, nullptr, "en_GB.UTF-8", English},
        {nullptr, nullptr, "C.UTF-8", English},
        {nullptr, nullptr, "POSIX", English},
        {"", "", "DE_de", German},
        // LC_ALL over LC_MESSAGES over LANG, even when it names another language
        {"pt_PT", "de_DE", "sl_SI", Portuguese},
        {nullptr, "es_ES", "de_DE", Spanish},
        {"fr_FR.UTF-8", nullptr, "de_DE", English},
        {nullptr, "C", "sl_SI", English},
        {nullptr, nullptr, "slk_SK", English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.LcAll, c.LcMessages, c.Lang), c.Expected)
            << (c.LcAll ? c.LcAll : "-") << " " << (c.LcMessages ? c.LcMessages : "-") << " "
            << (c.Lang ? c.Lang : "-");
}

TEST(DesktopLanguageTest, WindowsLanguageIdsGiveTheirLanguageWhateverTheCountry) {
    struct Case {
        unsigned LanguageId;
        int Expected;
    } cases[] = {
        {0x0424, Slovene}, {0x0407, German},     {0x0c07, German},     {0x0c0a, Spanish},
        {0x080a, Spanish}, {0x0816, Portuguese}, {0x0416, Portuguese}, {0x0409, English},
        {0x0809, English}, {0x040c, English}, // French
        {0x041b, English},                    // Slovak
        {0x0000, English}, {0x041a, English}, // Croatian
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfWindowsLanguageId(c.LanguageId), c.Expected)
            << std::hex << c.LanguageId;
}

} // namespace
} // namespace ardok
