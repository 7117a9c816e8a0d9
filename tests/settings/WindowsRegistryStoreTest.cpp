// The settings helpers over the Windows registry. The values are looked at
// through the registry's own ANSI interface, as other programs see them.
#include "RegistrySettings.h"

#include <gtest/gtest.h>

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

// Texts are stored in the ANSI code page: on a Central European system (code
// page 1250, which the test run asks Wine for) the Slovene letters are one byte each.
TEST_F(WindowsRegistryTest, CentralEuropeanLettersSurviveInTheAnsiCodePage) {
    if (GetACP() != 1250)
        GTEST_SKIP() << "the ANSI code page here is " << GetACP();
    SaveStringToRegistry(Key(), "naslov.naslov", "Dogodivščine čšž ČŠŽ");
    EXPECT_EQ(Raw("naslov.naslov"),
              (RawValue{REG_SZ, "Dogodiv\x9A\xE8ine \xE8\x9A\x9E \xC8\x8A\x8E\0\0"s}));
    EXPECT_EQ(LoadStringFromRegistry(Key(), "naslov.naslov", ""), "Dogodivščine čšž ČŠŽ");
    Put("startdir", REG_SZ, "C:\\Slike\\\x8Eivali\0"s);
    EXPECT_EQ(LoadStringFromRegistry(Key(), "startdir", ""), "C:\\Slike\\Živali");
}

TEST_F(WindowsRegistryTest, ProgramsFolderComesFromTheShellFolders) {
    const std::string programs = LoadStringFromRegistry(kShellFoldersKey, kProgramsFolderValue, "");
    ASSERT_FALSE(programs.empty());
    EXPECT_EQ(programs.substr(programs.size() - 9), "\\Programs") << programs;
}

} // namespace
} // namespace ardok
