#include "SetupTexts.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

struct LanguageCase {
    int Language;
    const char* Heading;
    const char* ProgressCaption;
    const char* Welcome;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << "language " << c.Language;
}

class SetupTextsByLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SetupTextsByLanguage, SpeaksTheLanguage) {
    const LanguageCase& c = GetParam();
    SetupTexts texts;
    ASSERT_TRUE(FillSetupTexts(texts, c.Language));
    EXPECT_EQ(SetupHeading(texts, "Ardok Folimar 0.9"), c.Heading);
    EXPECT_EQ(texts.ProgressCaption, c.ProgressCaption);
    EXPECT_EQ(WelcomeMessage(texts, "Ardok Folimar 0.9"), c.Welcome);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SetupTextsByLanguage,
    ::testing::Values(
        LanguageCase{1, "Namestitev za Ardok Folimar 0.9", "Namestitveni program",
                     "Dobrodošli!\r\rTa program bo namestil program Ardok Folimar 0.9 na vaš "
                     "računalnik."},
        LanguageCase{2, "Setup for Ardok Folimar 0.9", "Setup program",
                     "Welcome!\r\rThis setup program will install Ardok Folimar 0.9 to your "
                     "computer."},
        LanguageCase{3, "Setup for Ardok Folimar 0.9", "Setup",
                     "Welcome!\r\rThis setup program will install Ardok Folimar 0.9 to your "
                     "computer."},
        LanguageCase{5, "Setup for Ardok Folimar 0.9", "Setup",
                     "Welcome!\r\rThis setup program will install Ardok Folimar 0.9 to your "
                     "computer."}));

TEST(SetupTexts, UnknownLanguageKeepsThePreviousTexts) {
    SetupTexts texts;
    EXPECT_FALSE(FillSetupTexts(texts, 0));
    EXPECT_EQ(texts.Welcome, "");

    ASSERT_TRUE(FillSetupTexts(texts, 1));
    EXPECT_FALSE(FillSetupTexts(texts, 6));
    EXPECT_EQ(texts.Welcome, "Dobrodošli!");
}

TEST(SetupTexts, MessagesJoinTheirParts) {
    SetupTexts texts;
    ASSERT_TRUE(FillSetupTexts(texts, 2));
    EXPECT_EQ(NotCompleteMessage(texts),
              "Setup is NOT complete.\r\rYou can still install the program later by clicking on "
              "the Options menu item.");
    // The success message names the menu the shortcut goes to.
#ifdef _WIN32
    EXPECT_EQ(InstalledMessage(texts, "Ardok Folimar 0.9"),
              "The program Ardok Folimar 0.9 was installed successfuly. You can start it by "
              "clicking on the icon in Windows Start menu.");
    ASSERT_TRUE(FillSetupTexts(texts, 1));
    EXPECT_EQ(InstalledMessage(texts, "X"),
              "Program X je uspešno inštaliran. Lahko ga zaženete s klikom na ikono v start "
              "menuju.");
#else
    EXPECT_EQ(InstalledMessage(texts, "Ardok Folimar 0.9"),
              "The program Ardok Folimar 0.9 was installed successfuly. You can start it by "
              "clicking on the icon in the applications menu.");
    ASSERT_TRUE(FillSetupTexts(texts, 1));
    EXPECT_EQ(InstalledMessage(texts, "X"),
              "Program X je uspešno inštaliran. Lahko ga zaženete s klikom na ikono v meniju "
              "aplikacij.");
#endif
}

} // namespace
} // namespace ardok
