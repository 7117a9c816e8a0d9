#include "SettingsTable.h"

#include "AsciiCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardok {
namespace {

using setting::Check;
using setting::IntSetting;

TEST(SettingsTableTest, EveryCheckMakesAStoredValueFitForUse) {
    const struct {
        IntSetting Row;
        std::int32_t Stored, Used;
    } cases[] = {
        {{"n", 5}, -7, -7},
        {{"n", 0, Check::Switch}, 1, 1},
        {{"n", 0, Check::Switch}, 7, 0},
        {{"n", 1, Check::Switch}, -1, 0},
        {{"n", 160, Check::Clamp, 64, 640}, 3, 64},
        {{"n", 160, Check::Clamp, 64, 640}, 5000, 640},
        {{"n", 160, Check::Clamp, 64, 640}, 333, 333},
        {{"n", 2, Check::Clamp, 1}, -4, 1},
        {{"n", 2, Check::ZeroIsDefault}, 0, 2},
        {{"n", 2, Check::ZeroIsDefault}, 9, 9},
        {{"n", 1, Check::InRange, 0, 3}, 3, 3},
        {{"n", 1, Check::InRange, 0, 3}, 4, 1},
        {{"n", 1, Check::InRange, 0, 3}, -1, 1},
        {{"n", 1, Check::NonZeroIsOn}, 0, 0},
        {{"n", 1, Check::NonZeroIsOn}, 7, 1},
        {{"n", 1, Check::NonZeroIsOn}, -1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Row.Fit(c.Stored), c.Used) << static_cast<int>(c.Row.Rule) << " " << c.Stored;
}

// The store compares names without regard to case, so two rows whose names
// differ only so would share one value; and a default must pass its own check.
TEST(SettingsTableTest, RowsHaveNamesOfTheirOwnAndDefaultsTheirChecksKeep) {
    std::vector<std::string> names;
    for (const IntSetting* row : setting::kIntSettings) {
        names.push_back(row->Name);
        EXPECT_EQ(row->Fit(row->Default), row->Default) << row->Name;
    }
    for (const setting::TextSetting* row : setting::kTextSettings)
        names.push_back(row->Name);
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(settings_internal::AsciiEqualsIgnoreCase(names[i], names[j]))
                << names[i] << " and " << names[j];
}

} // namespace
} // namespace ardok
