#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace ardok {

class LanguageTexts;
class Shell;

// Shown after a gallery was written: view it in the browser, upload it, or
// nothing. Only the third button and the close box end it.
class FinishedDialog : public QDialog {
    Q_OBJECT
public:
    // galleryPath: the index page written last, read at each click.
    // showUpload: opens the upload window modally over this dialog.
    FinishedDialog(Shell& shell, std::function<QString()> galleryPath,
                   std::function<void()> showUpload, QWidget* parent = nullptr);

    // Publish changes: shows the upload window, which publishes the gallery
    // folder once it is connected.
    void SetPublish(std::function<void()> showPublish) { showPublish_ = std::move(showPublish); }

    // Texts 111, 790-793 and 880; the caption stays "Ardok Folimar".
    void ApplyLanguageTexts(const LanguageTexts& texts);

    void ViewGallery();
    void UploadGallery();
    void PublishGallery();
    void CloseDialog();

    QLabel* HeadingLabel;
    QLabel* QuestionLabel;
    QPushButton* ViewButton;
    QPushButton* UploadButton;
    QPushButton* PublishButton;
    QPushButton* NothingButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Shell& shell_;
    std::function<QString()> galleryPath_;
    std::function<void()> showUpload_;
    std::function<void()> showPublish_;
};

} // namespace ardok
