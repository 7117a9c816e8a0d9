#include "HelpViewer.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace ardok {
namespace {

class HelpViewerTest : public ::testing::TestWithParam<const char*> {
protected:
    QString File() const { return QStringLiteral(ARDOK_HELP_DIR "/") + GetParam(); }
    int Scrolled() const { return viewer_.Browser->verticalScrollBar()->value(); }

    HelpViewer viewer_;
};

TEST_P(HelpViewerTest, OpensContentsAndTheNumberedTopics) {
    viewer_.resize(500, 300);
    ASSERT_TRUE(viewer_.ShowTopic(File(), 12));
    EXPECT_TRUE(viewer_.isVisible());
    EXPECT_EQ(viewer_.CurrentTopic(), 12);
    const int at12 = Scrolled();

    ASSERT_TRUE(viewer_.ShowContents(File()));
    EXPECT_EQ(viewer_.CurrentTopic(), 0);
    EXPECT_EQ(Scrolled(), 0);
    EXPECT_FALSE(viewer_.Browser->documentTitle().isEmpty());

    ASSERT_TRUE(viewer_.ShowTopic(File(), 11));
    EXPECT_EQ(viewer_.CurrentTopic(), 11);
    EXPECT_EQ(viewer_.CurrentFile(), QFileInfo(File()).absoluteFilePath());
    const int at11 = Scrolled();
    EXPECT_GT(at11, 0);
    EXPECT_GT(at12, at11);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpViewerTest,
                         ::testing::Values("qz_slo.hlp", "qz_eng.hlp", "qz_deu.hlp"));

TEST(HelpViewerMissingTest, MissingFileIsRefused) {
    HelpViewer viewer;
    EXPECT_FALSE(viewer.ShowContents(QStringLiteral(ARDOK_HELP_DIR "/none.hlp")));
    EXPECT_FALSE(viewer.ShowTopic(QStringLiteral(ARDOK_HELP_DIR "/none.hlp"), 11));
    EXPECT_TRUE(viewer.CurrentFile().isEmpty());
    EXPECT_FALSE(viewer.isVisible());
}

} // namespace
} // namespace ardok
