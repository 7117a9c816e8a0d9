#include "PreviewWindow.h"
#include "PreviewSize.h"

#include "PictureFixtures.h"
#include "QtPrinters.h"

#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ardok {
namespace {

TEST(PreviewSizeTest, PictureSideOverDivisorRoundsHalvesToEven) {
    struct Case {
        int Side, Divisor, Expected;
    } cases[] = {
        {1024, 2, 512}, {768, 2, 384},  {75, 2, 38},   {77, 2, 38},   {5, 2, 2},
        {7, 2, 4},      {1024, 5, 205}, {768, 5, 154}, {100, 1, 100}, {0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewSide(c.Side, c.Divisor), c.Expected) << c.Side << " / " << c.Divisor;
}

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        window_ = std::make_unique<PreviewWindow>(divisor_);
    }

    QString Jpeg(const QString& name, int width, int height) {
        const QString path = dir_.filePath(name);
        test::WriteFile(QFile::encodeName(path).toStdString(),
                        test::MakeJpeg(width, height, [width, height](int x, int y) {
                            return test::Quadrants(x, y, width, height);
                        }));
        return path;
    }

    QString Junk(const QString& name) {
        const QString path = dir_.filePath(name);
        test::WriteFile(QFile::encodeName(path).toStdString(), test::Bytes(500, 0x33));
        return path;
    }

    // Shows path and waits for it to be on show.
    void ShowAndWait(const QString& path) {
        QSignalSpy shown(window_.get(), &PreviewWindow::PictureShown);
        window_->ShowPicture(path);
        ASSERT_TRUE(shown.wait(5000)) << path.toStdString();
    }

    void Click(Qt::MouseButton button) { QTest::mouseClick(window_->View, button); }
    // The window's outer size, frame included.
    QSize Outer() const { return window_->frameGeometry().size(); }

    QTemporaryDir dir_;
    int divisor_ = 2;
    std::unique_ptr<PreviewWindow> window_;
};

TEST_F(PreviewWindowTest, StartsHiddenAtItsDesignPlaceAndSize) {
    EXPECT_FALSE(window_->isVisible());
    window_->show();
    EXPECT_EQ(window_->pos(), QPoint(640, 79));
    EXPECT_EQ(Outer(), QSize(162, 277));
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window_->windowFlags() & Qt::Tool);
    EXPECT_TRUE(window_->PictureSize().isEmpty());
}

TEST(PreviewSizeTest, NeverLargerThanTheFreeAreaAndTheDivisorRulesWhereItFits) {
    const QSize desktop(1920, 1050);
    struct Case {
        QSize Picture;
        int Divisor;
        QSize Available;
        QSize Expected;
    } cases[] = {
        {{1024, 768}, 2, desktop, {512, 384}},
        {{3840, 2100}, 2, desktop, {1920, 1050}}, // fits exactly
        {{6000, 4000}, 2, desktop, {1575, 1050}}, // a camera photo: height decides
        {{6000, 4000}, 1, desktop, {1575, 1050}},
        {{6000, 4000}, 4, desktop, {1500, 1000}},
        {{1000, 8000}, 1, desktop, {131, 1050}},
        {{8000, 1000}, 3, desktop, {1920, 240}}, // width decides
        {{0, 0}, 2, desktop, {0, 0}},
        {{640, 480}, 1, {}, {640, 480}}, // no screen known
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewOuterSize(c.Picture, c.Divisor, c.Available), c.Expected)
            << c.Picture.width() << "x" << c.Picture.height() << " / " << c.Divisor;
    // The decode covers what is shown, no more than it must.
    EXPECT_EQ(DecodeDivisorFor({6000, 4000}, {1575, 1050}), 3);
    EXPECT_EQ(DecodeDivisorFor({1024, 768}, {512, 384}), 2);
    EXPECT_EQ(DecodeDivisorFor({75, 50}, {38, 25}), 1);
    EXPECT_EQ(DecodeDivisorFor({75, 50}, {0, 0}), 1);
}

TEST_F(PreviewWindowTest, SizeIsThePictureOverTheDivisorAndClicksChangeIt) {
    window_->show();
    ShowAndWait(Jpeg("photo.jpg", 720, 540));
    EXPECT_EQ(window_->PictureSize(), QSize(720, 540));
    EXPECT_EQ(Outer(), QSize(360, 270));
    // Only what the window needs was decoded.
    EXPECT_EQ(window_->View->Image().size(), QSize(360, 270));

    // Left click: divisor 1, full size, decoded again so it is sharp.
    QSignalSpy sharper(window_.get(), &PreviewWindow::PictureShown);
    Click(Qt::LeftButton);
    EXPECT_EQ(divisor_, 1);
    EXPECT_EQ(Outer(), QSize(720, 540));
    ASSERT_TRUE(sharper.wait(5000));
    EXPECT_EQ(window_->View->Image().size(), QSize(720, 540));

    Click(Qt::LeftButton); // never below 1
    EXPECT_EQ(divisor_, 1);
    EXPECT_EQ(Outer(), QSize(720, 540));

    Click(Qt::RightButton);
    EXPECT_EQ(divisor_, 2);
    for (int i = 0; i < 3; ++i)
        Click(Qt::RightButton);
    EXPECT_EQ(divisor_, 5);
    EXPECT_EQ(Outer(), QSize(144, 108));
    Click(Qt::MiddleButton);
    EXPECT_EQ(divisor_, 6);
    EXPECT_EQ(Outer(), QSize(120, 90));
}

// A camera photo once opened a window far larger than the screen, its close
// box out of reach, and a left click made it larger still.
TEST_F(PreviewWindowTest, APictureLargerThanTheScreenGetsTheScreensFreeAreaAtMost) {
    window_->show();
    const QRect screen = window_->screen()->availableGeometry();
    const int width = screen.width() * 5 / 2; // 2.5 screens wide, 1.25 high
    const int height = screen.height() * 5 / 4;
    const QSize fitted = PreviewOuterSize({width, height}, 1, screen.size());
    ASSERT_LE(fitted.width(), screen.width());
    ASSERT_LE(fitted.height(), screen.height());
    ShowAndWait(Jpeg("camera.jpg", width, height));
    EXPECT_EQ(Outer(), fitted);
    Click(Qt::LeftButton);
    EXPECT_EQ(divisor_, 1);
    EXPECT_EQ(Outer(), fitted);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Loading(), 10000);
    // Decoded no larger than the window needs at divisor 2.
    EXPECT_LE(window_->View->Image().width(), (width + 1) / 2);
    for (int i = 0; i < 2; ++i)
        Click(Qt::RightButton);
    EXPECT_EQ(divisor_, 3); // now it fits: the divisor rules
    EXPECT_EQ(Outer(), QSize(PreviewSide(width, 3), PreviewSide(height, 3)));
}

TEST_F(PreviewWindowTest, WhatFailsToLoadKeepsThePreviousPictureAndSize) {
    window_->show();
    const QString photo = Jpeg("photo.jpg", 300, 200);
    ShowAndWait(photo);
    const QImage before = window_->View->Image();
    const QString cut = dir_.filePath("cut.jpg");
    {
        QFile source(photo), target(cut);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly));
        target.write(source.readAll().left(400));
    }
    QFile::copy(photo, dir_.filePath("photo.png"));
    const QString failing[] = {
        QString(),        dir_.filePath("missing.jpg"), cut, Junk("junk.gif"),
        Junk("junk.emf"), dir_.filePath("photo.png")};
    for (const QString& path : failing) {
        QSignalSpy failed(window_.get(), &PreviewWindow::LoadFailed);
        window_->ShowPicture(path);
        EXPECT_TRUE(failed.count() == 1 || failed.wait(5000)) << path.toStdString();
        EXPECT_EQ(window_->PicturePath(), photo);
        EXPECT_EQ(Outer(), QSize(150, 100));
        EXPECT_EQ(window_->View->Image(), before);
    }
    // A ".jpe" file is a JPEG picture like any other.
    const QString jpe = Jpeg("other.jpe", 100, 60);
    ShowAndWait(jpe);
    EXPECT_EQ(Outer(), QSize(50, 30));
}

TEST_F(PreviewWindowTest, OnlyTheNewestOfManyQuickRequestsIsLeftOnShow) {
    window_->show();
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << Jpeg(QString("p%1.jpg").arg(i), 1200 + 8 * i, 800);
    QSignalSpy shown(window_.get(), &PreviewWindow::PictureShown);
    for (const QString& path : paths)
        window_->ShowPicture(path);
    QTRY_COMPARE_WITH_TIMEOUT(window_->PicturePath(), paths.last(), 10000);
    // Once every answer has arrived, none older came after the newest.
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Loading(), 10000);
    EXPECT_EQ(window_->PicturePath(), paths.last());
    EXPECT_EQ(window_->PictureSize(), QSize(1200 + 8 * 11, 800));
    EXPECT_LT(shown.count(), paths.size()); // waiting requests were replaced, not decoded
}

TEST_F(PreviewWindowTest, TooSmallASizeStillLeavesAWindowOnShow) {
    window_->show();
    Click(Qt::LeftButton); // no picture yet: the size becomes 0 × 0
    EXPECT_EQ(divisor_, 1);
    EXPECT_FALSE(window_->testAttribute(Qt::WA_OutsideWSRange));
    EXPECT_GE(window_->width(), 1);
    EXPECT_GE(window_->height(), 1);

    divisor_ = 40; // a tiny picture over a large divisor: smaller than any frame
    ShowAndWait(Jpeg("tiny.jpg", 24, 16));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->testAttribute(Qt::WA_OutsideWSRange));
    EXPECT_GE(window_->height(), 1);
}

TEST_F(PreviewWindowTest, CloseBoxAsksToCloseAndHides) {
    window_->show();
    QSignalSpy asked(window_.get(), &PreviewWindow::CloseRequested);
    window_->close();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(window_->isVisible());
}

} // namespace
} // namespace ardok
