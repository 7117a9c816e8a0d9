#include "HelpViewer.h"

#include "ColorDialog.h"
#include "FakeUserDialogs.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"
#include "OptionsDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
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

// The preview changes its size on clicks, which nothing on screen tells: the
// main window's topic says what each button does.
TEST(HelpFilesTest, MainWindowTopicTellsWhatTheClicksOnThePreviewDo) {
    const struct {
        const char* File;
        const char* Left;
        const char* Right;
    } cases[] = {
        {"qz_eng.hlp", "left click on the preview makes it larger", "right click makes it smaller"},
        {"qz_slo.hlp", "Levi klik na predogled ga poveča", "desni klik ga pomanjša"},
        {"qz_deu.hlp", "Linksklick auf die Vorschau vergrößert sie", "Rechtsklick verkleinert sie"},
    };
    for (const auto& c : cases) {
        QFile file(QStringLiteral(ARDOK_HELP_DIR "/") + c.File);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.File;
        const QString text = QString::fromUtf8(file.readAll()).simplified();
        const QString mainTopic = text.section(QStringLiteral("<a name=\"12\">"), 0, 0);
        EXPECT_TRUE(mainTopic.contains(QString::fromUtf8(c.Left))) << c.File;
        EXPECT_TRUE(mainTopic.contains(QString::fromUtf8(c.Right))) << c.File;
    }
}

QString HelpText(const char* file) {
    QFile help(QStringLiteral(ARDOK_HELP_DIR "/") + file);
    if (!help.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(help.readAll()).simplified();
}

// The Settings dialog's topic names every choice by the words the dialog shows
// in that help's language, so a reader finds each one there.
TEST(HelpFilesTest, SettingsTopicNamesEveryChoiceOfTheDialog) {
    const struct {
        LanguageNumber Language;
        const char* File;
    } cases[] = {
        {Slovene, "qz_slo.hlp"},
        {English, "qz_eng.hlp"},
        {German, "qz_deu.hlp"},
    };
    for (const auto& c : cases) {
        const QString text = HelpText(c.File);
        ASSERT_FALSE(text.isEmpty()) << c.File;
        const QString topic = text.section(QStringLiteral("<a name=\"11-options\">"), 1, 1)
                                  .section(QStringLiteral("<a name=\"11-languages\">"), 0, 0);
        ASSERT_FALSE(topic.isEmpty()) << c.File;

        LanguageTexts texts;
        LoadLanguageTexts(texts, c.Language);
        GallerySettings style;
        test::FakeUserDialogs dialogs;
        ColorDialog colorDialog(dialogs, Qt::white);
        OptionsDialog options(style, colorDialog);
        options.ApplyLanguageTexts(texts);
        const QString shown[] = {
            options.BorderWidthLabel->text(),      options.ColumnsLabel->text(),
            options.TableColorLabel->text(),       options.TransparentButton->text(),
            options.ThumbnailsCheck->text(),       options.ThumbnailSizeLabel->text(),
            options.WebCopiesCheck->text(),        options.WebCopySizeLabel->text(),
            options.PublishOriginalsCheck->text(), options.ModernPagesCheck->text(),
            options.CaptionsCheck->text(),         options.Utf8PagesCheck->text(),
        };
        for (const QString& words : shown)
            EXPECT_TRUE(topic.contains(QStringLiteral("<b>") + words + QStringLiteral("</b>")))
                << c.File << ": " << words.toStdString();
    }
}

TEST(HelpViewerMissingTest, MissingFileIsRefused) {
    HelpViewer viewer;
    EXPECT_FALSE(viewer.ShowContents(QStringLiteral(ARDOK_HELP_DIR "/none.hlp")));
    EXPECT_FALSE(viewer.ShowTopic(QStringLiteral(ARDOK_HELP_DIR "/none.hlp"), 11));
    EXPECT_TRUE(viewer.CurrentFile().isEmpty());
    EXPECT_FALSE(viewer.isVisible());
}

} // namespace
} // namespace ardok
