#include "ColorDialog.h"

#include "FakeUserDialogs.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

TEST(ColorValueTest, RedInLowByteThenGreenThenBlue) {
    EXPECT_EQ(ColorValue(QColor(0, 0, 0)), 0u);
    EXPECT_EQ(ColorValue(QColor(255, 0, 0)), 255u);
    EXPECT_EQ(ColorValue(QColor(0, 0, 255)), 0xFF0000u);
    EXPECT_EQ(ColorValue(QColor(0x56, 0x34, 0x12)), 0x123456u);
    EXPECT_EQ(ColorValue(QColor(0xFF, 0xFF, 0xB3)), 11796479u);
}

TEST(ColorDialogTest, OpensAtTheColourLastConfirmed) {
    test::FakeUserDialogs dialogs;
    ColorDialog dialog(dialogs, QColor(0xFF, 0xFF, 0xB3));

    dialogs.Colors.push_back(QColor(Qt::green));
    EXPECT_EQ(dialog.Execute(nullptr), QColor(Qt::green));
    EXPECT_EQ(dialogs.LastColorInitial, QColor(0xFF, 0xFF, 0xB3));

    EXPECT_FALSE(dialog.Execute(nullptr)); // cancelled
    EXPECT_EQ(dialogs.LastColorInitial, QColor(Qt::green));
    EXPECT_EQ(dialog.LastConfirmed(), QColor(Qt::green));

    dialog.Execute(nullptr);
    EXPECT_EQ(dialogs.LastColorInitial, QColor(Qt::green));
}

} // namespace
} // namespace ardok
