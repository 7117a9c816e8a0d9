#include "RegistrySettings.h"
#include "FileSettingsStore.h"
#include "SettingsFile.h"
#include "SettingsTable.h"
#include "TempSettingsHome.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <climits>
#include <string>
#include <unistd.h>

using namespace std::string_literals;

namespace ardok {
namespace {

using namespace settings_internal;

class RegistrySettingsTest : public test::TempSettingsHome {
protected:
    // Puts a value of any type into the settings key, as another program might.
    void Store(const std::string& name, StoredValue value) {
        ASSERT_TRUE(FileSettingsStore().WriteValue(kSettingsKey, name, value));
    }
    std::optional<StoredValue> Stored(const std::string& name) {
        return FileSettingsStore().ReadValue(kSettingsKey, name);
    }

    // The message starts with the given text; what follows names the refusing
    // file and the reason. Returns the whole message.
    static std::string ExpectError(const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const SettingsError& error) {
            const std::string what = error.what();
            EXPECT_EQ(what.substr(0, message.size()), message) << what;
            return what;
        }
        return {};
    }
};

class TextRoundTrip : public RegistrySettingsTest,
                      public ::testing::WithParamInterface<std::string> {};

TEST_P(TextRoundTrip, ReadsBackUnchanged) {
    SaveStringToRegistry(kSettingsKey, "naslov.naslov", GetParam());
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "naslov.naslov", "default"), GetParam());
    EXPECT_EQ(Stored("naslov.naslov")->Data, GetParam() + "\0\0"s);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRoundTrip,
                         ::testing::Values("Moja galerija", "Čšž in čšž", "", "\"quoted\" 'x'",
                                           "C:\\Photos\\Trip\\", "\\\\server\\share\\",
                                           "two\nlines\r\nand\ttab", "  spaced  ", "; # = [x]",
                                           "ends with a backslash\\", "\xe8\x9a\xbe latin-2"));

class IntRoundTrip : public RegistrySettingsTest,
                     public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(IntRoundTrip, ReadsBackUnchanged) {
    SaveIntToRegistry(kSettingsKey, "left", GetParam());
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 12345), GetParam());
    EXPECT_EQ(Stored("left")->Data, std::to_string(GetParam()) + '\0');
}

INSTANTIATE_TEST_SUITE_P(Integers, IntRoundTrip,
                         ::testing::Values(146, -1, 0, 502, INT_MIN, INT_MAX));

TEST_F(RegistrySettingsTest, StoresTheKnownByteForms) {
    SaveStringToRegistry(kSettingsKey, "prisoten", "ja");
    SaveIntToRegistry(kSettingsKey, "left", 146);

    EXPECT_EQ(*Stored("prisoten"), (StoredValue{kTypeText, "\x6a\x61\x00\x00"s}));
    EXPECT_EQ(*Stored("left"), (StoredValue{kTypeText, "\x31\x34\x36\x00"s}));
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "prisoten", ""), "ja");
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 0), 146);
    // Plain text in the file, readable and editable by hand.
    EXPECT_EQ(ReadAll(SettingsFilePath()),
              "; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\n"
              "\"prisoten\"=\"ja\\0\"\n"
              "\"left\"=\"146\"\n");
}

TEST_F(RegistrySettingsTest, ReadsTheFileAfreshOnEveryCall) {
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "top", setting::Top.Default), 46);
    WriteAll(SettingsFilePath(), "\"top\"=\"77\"\n");
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "top", setting::Top.Default), 77);
}

TEST_F(RegistrySettingsTest, MissingValuesGiveTheCallersDefault) {
    SaveIntToRegistry(kSettingsKey, "left", 1);
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "FTPheight", setting::FtpHeight.Default), 430);
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "verzija", ""), "");
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "startdir", "/opt/ardok/"), "/opt/ardok/");
}

struct IntTextCase {
    std::string Data;
    std::int32_t Expected;
};

class IntegerText : public RegistrySettingsTest,
                    public ::testing::WithParamInterface<IntTextCase> {};

// Texts that are not a whole decimal number give the default, here 99.
TEST_P(IntegerText, ParsesOnlyWholeDecimalNumbers) {
    Store("preview.faktor", StoredValue{kTypeText, GetParam().Data});
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "preview.faktor", 99), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerText,
    ::testing::Values(IntTextCase{"abc\0"s, 99}, IntTextCase{"\0"s, 99}, IntTextCase{""s, 99},
                      IntTextCase{"12x\0"s, 99}, IntTextCase{" 12\0"s, 99},
                      IntTextCase{"12 \0"s, 99}, IntTextCase{"1.5\0"s, 99},
                      IntTextCase{"0x10\0"s, 99}, IntTextCase{"-\0"s, 99}, IntTextCase{"+\0"s, 99},
                      IntTextCase{"+-5\0"s, 99}, IntTextCase{"2147483648\0"s, 99},
                      IntTextCase{"-2147483649\0"s, 99},
                      IntTextCase{"12\0"s
                                  "x\0"s,
                                  12},
                      IntTextCase{"007\0\0"s, 7}, IntTextCase{"+5\0"s, 5}, IntTextCase{"-0\0"s, 0},
                      IntTextCase{"-2147483648"s, INT_MIN}));

TEST_F(RegistrySettingsTest, ReadsTextUpToTheFirstNulWithoutExpansion) {
    Store("a", StoredValue{kTypeExpandText, "%HOME%\\x\0"s});
    Store("b", StoredValue{kTypeText, "ab\0cd\0"s});
    Store("c", StoredValue{kTypeText, "no terminator"});
    Store("d", StoredValue{kTypeExpandText, "42\0"s});
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "a", ""), "%HOME%\\x");
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "b", ""), "ab");
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "c", ""), "no terminator");
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "d", 0), 42);
}

TEST_F(RegistrySettingsTest, OtherTypesAreAnError) {
    Store("left", StoredValue{kTypeDword, "\x92\0\0\0"s});
    Store("naslov.naslov", StoredValue{kTypeBinary, "ja"});
    Store("Multi", StoredValue{7, "a\0\0"s});

    ExpectError([] { LoadIntFromRegistry(kSettingsKey, "left", 146); },
                "Invalid data type for 'left'");
    ExpectError([] { LoadStringFromRegistry(kSettingsKey, "naslov.naslov", ""); },
                "Invalid data type for 'naslov.naslov'");
    // The message names the value as the caller spelled it.
    ExpectError([] { LoadStringFromRegistry(kSettingsKey, "multi", ""); },
                "Invalid data type for 'multi'");
    // A write replaces the value with a text of the right type.
    SaveIntToRegistry(kSettingsKey, "left", 5);
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 146), 5);
}

TEST_F(RegistrySettingsTest, NamesIgnoreCase) {
    SaveIntToRegistry(kSettingsKey, "FTPleft", 84);
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "ftpLEFT", 0), 84);
    SaveIntToRegistry(kSettingsKey, "FTPLEFT", 90);
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "FTPleft", 0), 90);
    EXPECT_EQ(ReadAll(SettingsFilePath()),
              "; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\n\"FTPleft\"=\"90\"\n");
}

TEST_F(RegistrySettingsTest, AReadCreatesTheMissingKey) {
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 146), 146);

    const auto file = SettingsFile::Parse(ReadAll(SettingsFilePath()));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Entries().empty());
    EXPECT_EQ(Tree(), (std::set<std::string>{"home", "config", "config/Brenvale",
                                             "config/Brenvale/Ardok Folimar",
                                             "config/Brenvale/Ardok Folimar/settings.reg",
                                             "config/Brenvale/Ardok Folimar/settings.lock"}));
}

TEST_F(RegistrySettingsTest, HonoursTheDefaultConfigurationFolder) {
    unsetenv("XDG_CONFIG_HOME");
    SaveStringToRegistry(kSettingsKey, "host", "ftp.example.org");
    EXPECT_EQ(ReadAll(Root() / "home/.config/Brenvale/Ardok Folimar/settings.reg"),
              "; HKEY_CURRENT_USER\\Software\\Brenvale\\Ardok Folimar\n"
              "\"host\"=\"ftp.example.org\\0\"\n");
    SetEnv("XDG_CONFIG_HOME", "relative/config"); // not absolute, so ignored
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "host", ""), "ftp.example.org");
}

// A key outside Software\ has no file; the helpers behave as for a key that
// cannot be opened.
TEST_F(RegistrySettingsTest, KeysWithoutAPlaceWriteNothing) {
    for (const char* key : {"Software\\..\\..", "Control Panel\\Desktop", "Software"}) {
        EXPECT_EQ(LoadIntFromRegistry(key, "left", 3), 3) << key;
        ExpectError([key] { SaveIntToRegistry(key, "left", 1); }, "Failed to set data for 'left'");
    }
    EXPECT_EQ(Tree(), std::set<std::string>{"home"});
}

TEST_F(RegistrySettingsTest, ProgramsFolderIsTheApplicationMenu) {
    const std::string key = kShellFoldersKey;
    EXPECT_EQ(LoadStringFromRegistry(key, "Programs", ""), (Root() / "data/applications").string());
    EXPECT_EQ(LoadStringFromRegistry(key, "programs", ""), (Root() / "data/applications").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(LoadStringFromRegistry(key, "Programs", ""),
              (Root() / "home/.local/share/applications").string());
    SetEnv("XDG_DATA_HOME", "relative");
    EXPECT_EQ(LoadStringFromRegistry(key, "Programs", ""),
              (Root() / "home/.local/share/applications").string());

    EXPECT_EQ(LoadStringFromRegistry(key, "Desktop", "none"), "none");
    EXPECT_EQ(LoadIntFromRegistry(key, "Startup", 7), 7);
    ExpectError([&] { SaveStringToRegistry(key, "Programs", "/tmp"); },
                "Failed to set data for 'Programs'");
    // Nothing is created for the shell's key, neither settings nor menu folders.
    EXPECT_EQ(Tree(), std::set<std::string>{"home"});
}

class UnwritableFolder : public RegistrySettingsTest,
                         public ::testing::WithParamInterface<const char*> {};

// A file stands where a folder must be made, which stops root as well.
TEST_P(UnwritableFolder, ReadsGiveDefaultsAndWritesFail) {
    WriteAll(Root() / GetParam(), "not a folder");
    const auto before = Tree();

    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "width", 539), 539);
    EXPECT_EQ(LoadStringFromRegistry(kSettingsKey, "naslov.naslov", "Title"), "Title");
    // The message names the place that stopped the write and the system's reason.
    const std::string blocked = " (" + (Root() / GetParam()).string() + ": Not a directory)";
    EXPECT_EQ(ExpectError([] { SaveStringToRegistry(kSettingsKey, "host", "h"); },
                          "Failed to set data for 'host'"),
              "Failed to set data for 'host'" + blocked);
    EXPECT_EQ(ExpectError([] { SaveIntToRegistry(kSettingsKey, "FTPtop", 100); },
                          "Failed to set data for 'FTPtop'"),
              "Failed to set data for 'FTPtop'" + blocked);

    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(ReadAll(Root() / GetParam()), "not a folder");
}

// A store on a read-only file system: the message names what refused and why.
TEST_F(RegistrySettingsTest, ReadOnlyMountNamesTheFileAndTheReason) {
    SaveIntToRegistry(kSettingsKey, "left", 10);
    const std::string folder = KeyFolder().string();
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        umount(folder.c_str());
        GTEST_SKIP() << "no read-only mount possible here";
    }
    const std::string message = ExpectError([] { SaveIntToRegistry(kSettingsKey, "left", 11); },
                                            "Failed to set data for 'left'");
    const int mounted = LoadIntFromRegistry(kSettingsKey, "left", 146);
    umount(folder.c_str());
    // The lock beside the file is the first thing a write needs.
    EXPECT_EQ(message, "Failed to set data for 'left' (" +
                           (KeyFolder() / "settings.lock").string() + ": Read-only file system)");
    EXPECT_EQ(mounted, 10);
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableFolder,
                         ::testing::Values("config", "config/Brenvale",
                                           "config/Brenvale/Ardok Folimar"));

TEST_F(RegistrySettingsTest, ReadOnlyFolderKeepsItsValuesReadable) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    SaveIntToRegistry(kSettingsKey, "left", 10);
    std::filesystem::permissions(KeyFolder(), std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_exec);
    const auto before = Tree();

    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 146), 10);
    ExpectError([] { SaveIntToRegistry(kSettingsKey, "left", 11); },
                "Failed to set data for 'left'");
    EXPECT_EQ(LoadIntFromRegistry(kSettingsKey, "left", 146), 10);
    EXPECT_EQ(Tree(), before);
}

} // namespace
} // namespace ardok
