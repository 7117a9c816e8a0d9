#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace ardok {

class BackgroundPictureLoader;
struct LoadedPicture;

// The picture area of the preview window: the picture stretched to exactly
// its whole area.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }

signals:
    void MouseReleased(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage image_;
};

// A small tool window that stays on top and shows one picture scaled down by
// the preview divisor, never larger than the screen's free area. It never takes
// the keyboard: the file list keeps it while the user clicks here. Pictures are
// decoded off the user-interface thread; a picture that fails to load leaves
// the previous one and the window's size.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // divisor: the preview divisor, kept by the main window and stored with
    // its settings; clicks change it here.
    explicit PreviewWindow(int& divisor, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Loads the picture at path (format by extension). An empty path, a format
    // the program does not show and a missing or damaged file change nothing.
    void ShowPicture(const QString& path);
    // Sets the outer size, frame included, to the picture's size ÷ divisor, or
    // the largest size of its proportions that fits the screen's free area.
    // A window on show that then no longer fits on the screen, or that covers
    // the window it sits beside, goes beside that window again.
    void ResizeToPicture();
    // The window the preview sits beside (the main window), and puts it there:
    // against its right side when there is room, else against its left side,
    // else against the screen's right edge; the top edge stays where it is as
    // far as the screen allows.
    void SetAnchor(QWidget* anchor) { anchor_ = anchor; }
    void PlaceBesideAnchor();
    // Left button: divisor − 1, never below 1; right or middle: divisor + 1;
    // then the window takes the new size.
    void HandlePictureClick(Qt::MouseButton button);

    // The picture shown: its own size (empty while none), and its pixels.
    QSize PictureSize() const { return pictureSize_; }
    QString PicturePath() const { return picturePath_; }
    // A picture asked for is still being decoded or on its way to the window.
    bool Loading() const;
    PictureView* View;

    // The design place and outer size of the window.
    static constexpr int kDesignLeft = 640;
    static constexpr int kDesignTop = 79;
    static constexpr int kDesignWidth = 162;
    static constexpr int kDesignHeight = 277;

signals:
    // The user closes the window (close box, system menu); the window is hidden.
    void CloseRequested();
    // A new picture (or a sharper copy of it) is on show.
    void PictureShown();
    // A picture asked for did not load; the previous one stays.
    void LoadFailed();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void Loaded(int serial, const QString& path, std::optional<LoadedPicture> picture);
    void SetOuterSize(QSize outer);
    void SharpenIfNeeded();
    void RefitToFrame();
    // The free area of the screen the preview belongs on.
    QRect AvailableArea() const;

    int& divisor_;
    QWidget* anchor_ = nullptr;
    QSize pictureSize_;
    QString picturePath_;
    QSize outerSize_;
    QSize frame_; // decorations the window system added, once known
    int appliedSerial_ = 0;
    int sharpenSerial_ = 0;
    std::unique_ptr<BackgroundPictureLoader> loader_;
};

} // namespace ardok
