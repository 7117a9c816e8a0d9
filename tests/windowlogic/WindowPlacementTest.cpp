#include "WindowPlacement.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

struct PlacementCase {
    const char* Name;
    QRect Anchor;
    QSize Size;
    QRect Screen;
    QRect Expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.Name;
}

class PlaceBesideTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceBesideTest, GoesBesideTheWindowAndStaysWholeOnTheScreen) {
    const PlacementCase& c = GetParam();
    const QRect placed = PlaceBeside(c.Anchor, c.Size, c.Screen);
    EXPECT_EQ(placed, c.Expected);
    EXPECT_TRUE(c.Screen.contains(placed)) << placed.x() << "," << placed.y();
}

const QRect kScreen(0, 0, 1280, 1024);

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceBesideTest,
    ::testing::Values(
        PlacementCase{
            "right of the window", {146, 46, 539, 502}, {560, 600}, kScreen, {685, 46, 560, 600}},
        PlacementCase{"left when the right has no room",
                      {700, 46, 539, 502},
                      {560, 600},
                      kScreen,
                      {140, 46, 560, 600}},
        PlacementCase{"against the right edge when neither side has room",
                      {300, 46, 700, 502},
                      {560, 600},
                      kScreen,
                      {720, 46, 560, 600}},
        PlacementCase{"raised to end above the bottom",
                      {146, 800, 539, 502},
                      {560, 600},
                      kScreen,
                      {685, 424, 560, 600}},
        PlacementCase{"taller than the screen: cut to it",
                      {146, 46, 539, 502},
                      {560, 1500},
                      kScreen,
                      {685, 0, 560, 1024}},
        PlacementCase{"window above the screen's top",
                      {146, -30, 539, 502},
                      {560, 600},
                      kScreen,
                      {685, 0, 560, 600}},
        PlacementCase{"second screen, right of the first",
                      {1400, 100, 539, 502},
                      {560, 600},
                      {1280, 0, 1920, 1080},
                      {1939, 100, 560, 600}}));

} // namespace
} // namespace ardok
