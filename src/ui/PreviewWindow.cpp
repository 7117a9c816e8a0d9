#include "PreviewWindow.h"

#include "BackgroundPictureLoader.h"
#include "PictureFormat.h"
#include "PictureLoader.h"
#include "PreviewSize.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ardok {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::SetImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
}

void PictureView::mouseReleaseEvent(QMouseEvent* e) {
    if (rect().contains(e->position().toPoint()))
        emit MouseReleased(e->button());
    QWidget::mouseReleaseEvent(e);
}

PreviewWindow::PreviewWindow(int& divisor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      divisor_(divisor) {
    // Clicks here change the scale; the keyboard stays with the file list.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle("Preview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    View = new PictureView;
    View->setObjectName(QStringLiteral("PictureView"));
    layout->addWidget(View);
    connect(View, &PictureView::MouseReleased, this, &PreviewWindow::HandlePictureClick);
    move(kDesignLeft, kDesignTop);
    SetOuterSize(QSize(kDesignWidth, kDesignHeight));
    loader_ = std::make_unique<BackgroundPictureLoader>(
        this, [this](int serial, const QString& path, std::optional<LoadedPicture> picture) {
            Loaded(serial, path, std::move(picture));
        });
}

PreviewWindow::~PreviewWindow() = default;

bool PreviewWindow::Loading() const {
    return loader_->Busy();
}

void PreviewWindow::ShowPicture(const QString& path) {
    // What cannot load fails here at once, without a trip to the loader.
    if (path.isEmpty() || PictureFormatOf(path.toStdString()) == PictureFormat::Unknown) {
        emit LoadFailed();
        return;
    }
    loader_->Request(path, std::max(divisor_, 1));
}

void PreviewWindow::Loaded(int serial, const QString& path, std::optional<LoadedPicture> picture) {
    // Answers come in request order; one older than the picture on show (a
    // sharper copy asked for before a newer picture arrived) is dropped.
    if (!picture) {
        emit LoadFailed();
        return;
    }
    if (serial <= appliedSerial_)
        return;
    appliedSerial_ = serial;
    picturePath_ = path;
    View->SetImage(picture->Image);
    pictureSize_ = picture->FullSize;
    ResizeToPicture();
    emit PictureShown();
    SharpenIfNeeded();
}

void PreviewWindow::ResizeToPicture() {
    const QRect before(frameGeometry().topLeft(), outerSize_);
    SetOuterSize(PreviewOuterSize(pictureSize_, divisor_, AvailableArea().size()));
    if (!isVisible() || anchor_ == nullptr)
        return;
    const QRect now(before.topLeft(), outerSize_);
    const QRect anchor = anchor_->frameGeometry();
    if (!AvailableArea().contains(now) || now.intersects(anchor))
        PlaceBesideAnchor();
}

void PreviewWindow::PlaceBesideAnchor() {
    if (anchor_ == nullptr)
        return;
    move(PlaceBeside(anchor_->frameGeometry(), outerSize_, AvailableArea(), frameGeometry().y())
             .topLeft());
}

QRect PreviewWindow::AvailableArea() const {
    const QScreen* on = anchor_ != nullptr ? anchor_->screen() : screen();
    return on != nullptr ? on->availableGeometry() : QRect();
}

void PreviewWindow::HandlePictureClick(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        divisor_ -= 1;
    else if (button == Qt::RightButton || button == Qt::MiddleButton)
        divisor_ += 1;
    else
        return;
    if (divisor_ <= 0)
        divisor_ = 1;
    ResizeToPicture();
    SharpenIfNeeded();
}

void PreviewWindow::SharpenIfNeeded() {
    // A reduced copy smaller than the window now needs is decoded again at the
    // scale the new size needs, so an enlarged preview is sharp.
    const QImage& shown = View->Image();
    if (shown.isNull() || shown.size() == pictureSize_ || picturePath_.isEmpty())
        return;
    const QSize needed = outerSize_;
    if (shown.width() >= needed.width() && shown.height() >= needed.height())
        return;
    loader_->Request(picturePath_, DecodeDivisorFor(pictureSize_, needed));
}

void PreviewWindow::SetOuterSize(QSize outer) {
    outerSize_ = outer;
    // The frame is known only once the window is on screen; until then the
    // outer size is taken as the client size and set again on showing.
    frame_ = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    // A window without width or height would not be shown at all; like the
    // window system does with a too small window, it gets the least size.
    resize((outer - frame_).expandedTo(QSize(1, 1)));
}

void PreviewWindow::RefitToFrame() {
    if (isVisible() && frameGeometry().size() - geometry().size() != frame_)
        SetOuterSize(outerSize_);
}

void PreviewWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    RefitToFrame();
}

void PreviewWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    SetOuterSize(outerSize_);
    // A window manager adds its frame a little after the window appears, and
    // the window learns its size without always being told by an event; the
    // outer size is set again once it is known.
    for (int ms : {50, 200, 600})
        QTimer::singleShot(ms, this, &PreviewWindow::RefitToFrame);
}

bool PreviewWindow::event(QEvent* e) {
    // A window system that activates the preview anyway (when it is shown or
    // clicked) gets the main window activated again, which gives the keyboard
    // back to the file list.
    if (e->type() == QEvent::WindowActivate && anchor_ != nullptr && anchor_->isVisible())
        QTimer::singleShot(0, anchor_, [anchor = anchor_] { anchor->activateWindow(); });
    return QWidget::event(e);
}

void PreviewWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    emit CloseRequested();
}

} // namespace ardok
