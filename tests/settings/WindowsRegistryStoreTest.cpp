// The settings helpers over the Windows registry. The values are looked at
// through the registry's own interfaces, as other programs see them: the wide
// one shows what the registry holds, the ANSI one what older programs (and
// this one's earlier versions) wrote and read.
#include "RegistrySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <windows.h>

using namespace std::string_literals;

namespace ardok {
namespace {

struct RawValue {
    DWORD Type = REG_NONE;
    std::string Data;
    friend bool operator==(const RawValue& a, const RawValue& b) {
        return a.Type == b.Type && a.Data == b.Data;
    }
};

// The bytes of UTF-16 text as the registry keeps them (little-endian).
std::string Bytes(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

void PrintTo(const RawValue& v, std::ostream* os) {
    *os << "type " << v.Type << ", bytes";
    for (unsigned char c : v.Data) {
        static const char digits[] = "0123456789ABCDEF";
        *os << ' ' << digits[c >> 4] << digits[c & 15];
    }
}

// A key of its own under HKEY_CURRENT_USER for each test, removed afterwards;
// the tests run in a throwaway Wine prefix, and never touch the program's key.
class WindowsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        key_ = "Software\\Brenvale\\Ardok Folimar tests " + std::to_string(GetCurrentProcessId()) +
               "\\" + info->test_suite_name() + "." + info->name();
        for (char& c : key_)
            if (c == '/')
                c = '_';
        RegDeleteTreeA(HKEY_CURRENT_USER, Parent().c_str());
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, Parent().c_str()); }

    const std::string& Key() const { return key_; }
    std::string Parent() const { return key_.substr(0, key_.rfind('\\')); }

    bool KeyExists() const {
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return false;
        RegCloseKey(handle);
        return true;
    }

    // Puts a value of any type into the key, as another program might.
    void Put(const std::string& name, DWORD type, const std::string& data) {
        HKEY handle;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(handle, name.c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(handle);
    }

    std::optional<RawValue> Raw(const std::string& name) const {
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return std::nullopt;
        RawValue value;
        char buffer[1024];
        DWORD size = sizeof buffer;
        const LONG rc = RegQueryValueExA(handle, name.c_str(), nullptr, &value.Type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(handle);
        if (rc != ERROR_SUCCESS)
            return std::nullopt;
        value.Data.assign(buffer, size);
        return value;
    }

    // What the registry holds, as UTF-16 bytes.
    std::optional<RawValue> RawWide(const std::string& name) const {
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return std::nullopt;
        const std::wstring wideName = Wide(name);
        DWORD size = 0;
        RawValue value;
        LONG rc = RegQueryValueExW(handle, wideName.c_str(), nullptr, &value.Type, nullptr, &size);
        if (rc == ERROR_SUCCESS) {
            value.Data.resize(size);
            rc = RegQueryValueExW(handle, wideName.c_str(), nullptr, &value.Type,
                                  reinterpret_cast<BYTE*>(value.Data.data()), &size);
            value.Data.resize(size);
        }
        RegCloseKey(handle);
        if (rc != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }

    // Puts bytes through the wide interface, as a program that writes UTF-16 might.
    void PutWide(const std::string& name, DWORD type, const std::string& bytes) {
        HKEY handle;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(handle, Wide(name).c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(handle);
    }

    static std::wstring Wide(const std::string& utf8) {
        return std::filesystem::u8path(utf8).wstring();
    }

    // The message starts as given; what may follow it in brackets names the
    // place and the reason. Returns the whole message.
    static std::string ExpectError(const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const SettingsError& error) {
            const std::string what = error.what();
            EXPECT_TRUE(what == message || what.rfind(message + " (", 0) == 0) << what;
            return what;
        }
        return {};
    }

private:
    std::string key_;
};

TEST_F(WindowsRegistryTest, StoresTheKnownByteForms) {
    SaveStringToRegistry(Key(), "prisoten", "ja");
    SaveIntToRegistry(Key(), "left", 146);
    SaveIntToRegistry(Key(), "top", -5);

    EXPECT_EQ(Raw("prisoten"), (RawValue{REG_SZ, "\x6A\x61\x00\x00"s}));
    EXPECT_EQ(Raw("left"), (RawValue{REG_SZ, "\x31\x34\x36\x00"s}));
    EXPECT_EQ(Raw("top"), (RawValue{REG_SZ, "-5\0"s}));
    // What the registry holds is UTF-16 whichever interface wrote it.
    EXPECT_EQ(RawWide("prisoten"), (RawValue{REG_SZ, Bytes(u"ja\0\0"s)}));
    EXPECT_EQ(RawWide("left"), (RawValue{REG_SZ, Bytes(u"146\0"s)}));
    EXPECT_EQ(RawWide("top"), (RawValue{REG_SZ, Bytes(u"-5\0"s)}));
    EXPECT_EQ(LoadStringFromRegistry(Key(), "prisoten", ""), "ja");
    EXPECT_EQ(LoadIntFromRegistry(Key(), "left", 0), 146);
    EXPECT_EQ(LoadIntFromRegistry(Key(), "top", 0), -5);
}

TEST_F(WindowsRegistryTest, ReadsWhatOtherProgramsStored) {
    Put("expand", REG_EXPAND_SZ, "%TEMP%\\x\0"s);
    Put("number", REG_EXPAND_SZ, "42\0"s);
    Put("twice", REG_SZ, "ab\0cd\0"s);
    Put("letters", REG_SZ, "abc\0"s);
    Put("empty", REG_SZ, ""s);

    // Expandable text is read as it stands, not expanded.
    EXPECT_EQ(LoadStringFromRegistry(Key(), "expand", ""), "%TEMP%\\x");
    EXPECT_EQ(LoadIntFromRegistry(Key(), "number", 0), 42);
    EXPECT_EQ(LoadStringFromRegistry(Key(), "twice", ""), "ab");
    EXPECT_EQ(LoadIntFromRegistry(Key(), "letters", 7), 7);
    EXPECT_EQ(LoadStringFromRegistry(Key(), "empty", "x"), "");
    EXPECT_EQ(LoadIntFromRegistry(Key(), "empty", 7), 7);
    EXPECT_EQ(LoadStringFromRegistry(Key(), "absent", "default"), "default");
    EXPECT_EQ(LoadIntFromRegistry(Key(), "absent", 539), 539);
}

TEST_F(WindowsRegistryTest, OtherTypesAreAnError) {
    Put("left", REG_DWORD, "\x92\0\0\0"s);
    Put("naslov.naslov", REG_BINARY, "ja");
    Put("Multi", REG_MULTI_SZ, "a\0\0"s);

    ExpectError([&] { LoadIntFromRegistry(Key(), "left", 146); }, "Invalid data type for 'left'");
    ExpectError([&] { LoadStringFromRegistry(Key(), "naslov.naslov", ""); },
                "Invalid data type for 'naslov.naslov'");
    ExpectError([&] { LoadStringFromRegistry(Key(), "multi", ""); },
                "Invalid data type for 'multi'");
    // A write replaces the value with text.
    SaveIntToRegistry(Key(), "left", 5);
    EXPECT_EQ(Raw("left"), (RawValue{REG_SZ, "5\0"s}));
}

TEST_F(WindowsRegistryTest, NamesIgnoreCase) {
    SaveIntToRegistry(Key(), "FTPleft", 84);
    EXPECT_EQ(LoadIntFromRegistry(Key(), "ftpLEFT", 0), 84);
    SaveIntToRegistry(Key(), "FTPLEFT", 90);
    EXPECT_EQ(LoadIntFromRegistry(Key(), "FTPleft", 0), 90);
    EXPECT_EQ(Raw("ftpleft"), (RawValue{REG_SZ, "90\0"s}));
}

TEST_F(WindowsRegistryTest, AReadCreatesTheMissingKey) {
    ASSERT_FALSE(KeyExists());
    EXPECT_EQ(LoadIntFromRegistry(Key(), "left", 146), 146);
    EXPECT_TRUE(KeyExists());
    EXPECT_EQ(Raw("left"), std::nullopt);
}

TEST_F(WindowsRegistryTest, AKeyThatCannotBeMadeGivesDefaultsAndFailedWrites) {
    const std::string tooLong = Key() + "\\" + std::string(300, 'k');
    EXPECT_EQ(LoadIntFromRegistry(tooLong, "width", 539), 539);
    EXPECT_EQ(LoadStringFromRegistry(tooLong, "host", "none"), "none");
    EXPECT_EQ(ExpectError([&] { SaveIntToRegistry(tooLong, "width", 1); },
                          "Failed to set data for 'width'"),
              "Failed to set data for 'width' (HKEY_CURRENT_USER\\" + tooLong +
                  ": the key cannot be opened or created)");
    ExpectError([&] { SaveStringToRegistry(tooLong, "host", "h"); },
                "Failed to set data for 'host'");
}

// Texts keep every character whatever the system's ANSI code page: letters
// beyond Western (1252) and Central European (1250) ones, and characters
// beyond the 16-bit range (a UTF-16 pair). The tests run in both code pages.
TEST_F(WindowsRegistryTest, TextsOfAnyScriptKeepEveryCharacter) {
    struct Case {
        const char* Name;
        std::string Text;
        std::u16string Stored;
    };
    const Case cases[] = {
        {"naslov.naslov", "Žabe in čmrlji", u"Žabe in čmrlji\0\0"s},
        {"startdir", "C:\\Slike\\✓ 日本", u"C:\\Slike\\✓ 日本\0\0"s},
        {"pisava", "Ελληνικά Кириллица", u"Ελληνικά Кириллица\0\0"s},
        {"host", "🐸.example", u"\xD83D\xDC38.example\0\0"s},
    };
    for (const Case& c : cases) {
        SaveStringToRegistry(Key(), c.Name, c.Text);
        EXPECT_EQ(RawWide(c.Name), (RawValue{REG_SZ, Bytes(c.Stored)})) << c.Name;
        EXPECT_EQ(LoadStringFromRegistry(Key(), c.Name, ""), c.Text) << c.Name;
    }
    // Names and keys too: in an 8-bit code page both names would be "naslov ?".
    SaveStringToRegistry(Key(), "naslov ✓", "yes");
    SaveStringToRegistry(Key(), "naslov ✗", "no");
    EXPECT_EQ(LoadStringFromRegistry(Key(), "naslov ✓", ""), "yes");
    EXPECT_EQ(LoadStringFromRegistry(Key(), "naslov ✗", ""), "no");
    const std::string inner = Key() + "\\Žaba ✓ 日本";
    SaveIntToRegistry(inner, "left", 12);
    EXPECT_EQ(LoadIntFromRegistry(inner, "left", 0), 12);
    EXPECT_EQ(LoadIntFromRegistry(Key() + "\\Žaba ? ??", "left", 0), 0);
}

// What this program's earlier versions (and other programs) stored through the
// ANSI interface reads back the same, and a text written now reads the same
// through that interface: on a Central European system (1250) the Slovene
// letters are one byte each, on a Western one (1252) the French and German.
TEST_F(WindowsRegistryTest, TextsOfTheAnsiInterfaceReadBackTheSame) {
    struct Case {
        UINT CodePage;
        std::string Text;
        std::string Ansi;
    };
    const Case cases[] = {
        {1250, "Dogodivščine čšž ČŠŽ", "Dogodiv\x9A\xE8ine \xE8\x9A\x9E \xC8\x8A\x8E"},
        {1250, "C:\\Slike\\Živali", "C:\\Slike\\\x8Eivali"},
        {1252, "Café Müller œ €", "Caf\xE9 M\xFCller \x9C \x80"},
    };
    bool tried = false;
    for (const Case& c : cases) {
        if (c.CodePage != GetACP())
            continue;
        tried = true;
        SaveStringToRegistry(Key(), "naslov.naslov", c.Text);
        EXPECT_EQ(Raw("naslov.naslov"), (RawValue{REG_SZ, c.Ansi + "\0\0"s})) << c.Text;
        Put("startdir", REG_SZ, c.Ansi + "\0"s);
        EXPECT_EQ(LoadStringFromRegistry(Key(), "startdir", ""), c.Text);
    }
    if (!tried)
        GTEST_SKIP() << "no case for the ANSI code page here, " << GetACP();
}

// Programs that write UTF-16 themselves may leave out the terminating NUL, end
// on half a unit or store half of a pair alone.
TEST_F(WindowsRegistryTest, UnusualTextFromWideWriters) {
    PutWide("bare", REG_SZ, Bytes(u"čšž"s));
    PutWide("odd", REG_SZ, Bytes(u"ab\0"s).substr(0, 5));
    PutWide("half", REG_SZ,
            Bytes(u"a\xD83D"
                  u"b\0"s));
    PutWide("expand", REG_EXPAND_SZ, Bytes(u"%USERPROFILE%\\✓\0"s));

    EXPECT_EQ(LoadStringFromRegistry(Key(), "bare", ""), "čšž");
    EXPECT_EQ(LoadStringFromRegistry(Key(), "odd", ""), "ab");
    EXPECT_EQ(LoadStringFromRegistry(Key(), "half", ""), "a\uFFFDb");
    EXPECT_EQ(LoadStringFromRegistry(Key(), "expand", ""), "%USERPROFILE%\\✓");
}

// The registry counts a value's bytes in UTF-16, the program in UTF-8: long
// texts come back whole whichever form is the longer.
TEST_F(WindowsRegistryTest, LongTextsComeBackWhole) {
    struct Case {
        std::string Text;
        std::size_t Units; // UTF-16 units, the two NULs left out
    };
    std::string checks;
    for (int i = 0; i < 100000; ++i)
        checks += "✓"; // three bytes in UTF-8, one unit
    const Case cases[] = {{checks, 100000}, {std::string(150000, 'a'), 150000}};
    for (const Case& c : cases) {
        SaveStringToRegistry(Key(), "dolgo", c.Text);
        // Compared outside the macro, which would print both texts in full.
        const bool same = LoadStringFromRegistry(Key(), "dolgo", "") == c.Text;
        EXPECT_TRUE(same) << c.Text.size() << " bytes";
        const auto stored = RawWide("dolgo");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Data.size(), 2 * (c.Units + 2));
    }
}

TEST_F(WindowsRegistryTest, ProgramsFolderComesFromTheShellFolders) {
    const std::string programs = LoadStringFromRegistry(kShellFoldersKey, kProgramsFolderValue, "");
    ASSERT_FALSE(programs.empty());
    EXPECT_EQ(programs.substr(programs.size() - 9), "\\Programs") << programs;
}

} // namespace
} // namespace ardok
