#include "SettingsKeyPath.h"
#include "RegistrySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardok {
namespace {

using namespace settings_internal;

using Folders = std::vector<std::string>;

TEST(SettingsKeyPath, MapsSoftwareKeysBelowTheConfigurationFolder) {
    EXPECT_EQ(SettingsKeyFolders(kSettingsKey), (Folders{"Brenvale", "Ardok Folimar"}));
    EXPECT_EQ(SettingsKeyFolders("software\\Vendor"), (Folders{"Vendor"}));
    EXPECT_EQ(SettingsKeyFolders("SOFTWARE\\Vendor\\Product\\Sub key"),
              (Folders{"Vendor", "Product", "Sub key"}));
    EXPECT_EQ(SettingsKeyFolders("Software\\Brenvale\\Čšž ...x"),
              (Folders{"Brenvale", "Čšž ...x"}));
}

// No key may lead outside the configuration folder or onto odd names.
TEST(SettingsKeyPath, RejectsKeysWithoutAPlace) {
    for (const char* key : {
             "",
             "Software",
             "Software\\",
             "\\Software\\Brenvale",
             "Software\\\\Brenvale",
             "Software\\Brenvale\\",
             "Software\\..",
             "Software\\Brenvale\\..\\..\\..\\etc",
             "Software\\.",
             "Software\\Brenvale/../../x",
             "Software\\/etc",
             "Software\\Bren\nvale",
             "Software\\Bren\x7fvale",
             "Control Panel\\Desktop",
             "Softwares\\Brenvale",
             "Brenvale\\Ardok Folimar",
         })
        EXPECT_FALSE(SettingsKeyFolders(key)) << key;
}

TEST(SettingsKeyPath, KnowsTheShellFoldersKey) {
    EXPECT_TRUE(IsShellFoldersKey(kShellFoldersKey));
    EXPECT_TRUE(
        IsShellFoldersKey("software\\microsoft\\windows\\currentversion\\explorer\\shell folders"));
    EXPECT_FALSE(IsShellFoldersKey(
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"));
    EXPECT_FALSE(IsShellFoldersKey(kSettingsKey));
}

} // namespace
} // namespace ardok
