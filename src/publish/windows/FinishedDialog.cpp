#include "FinishedDialog.h"

#include "LanguageTexts.h"
#include "Shell.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ardok {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

FinishedDialog::FinishedDialog(Shell& shell, std::function<QString()> galleryPath,
                               std::function<void()> showUpload, QWidget* parent)
    : QDialog(parent), shell_(shell), galleryPath_(std::move(galleryPath)),
      showUpload_(std::move(showUpload)) {
    setObjectName(QStringLiteral("FinishedDialog"));
    setWindowTitle(QStringLiteral("Ardok Folimar"));
    setModal(true);
    // Its designed place on the screen, not centred over the main window.
    move(115, 121);
    resize(381, 265);
    QFont small = font();
    small.setPixelSize(13);
    setFont(small);

    HeadingLabel = new QLabel(QStringLiteral("Končano!"));
    QFont heading = HeadingLabel->font();
    heading.setPixelSize(17);
    HeadingLabel->setFont(heading);
    QuestionLabel = new QLabel(QStringLiteral("Kako želiš nadaljevati?"));
    ViewButton = new QPushButton(QStringLiteral("Ogled galerije v spletnem brskalniku"));
    UploadButton = new QPushButton(QStringLiteral("Naloži galerijo na internet..."));
    PublishButton = new QPushButton(QStringLiteral("Objavi spremembe"));
    NothingButton = new QPushButton(QStringLiteral("Nič"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(HeadingLabel);
    column->addWidget(QuestionLabel);
    column->addSpacing(12);
    for (QPushButton* button : {ViewButton, UploadButton, PublishButton, NothingButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumWidth(329);
        column->addWidget(button);
        column->addSpacing(10);
    }
    column->addStretch(1);
    setTabOrder(ViewButton, UploadButton);
    setTabOrder(UploadButton, PublishButton);
    setTabOrder(PublishButton, NothingButton);

    HeadingLabel->setObjectName(QStringLiteral("HeadingLabel"));
    QuestionLabel->setObjectName(QStringLiteral("QuestionLabel"));
    ViewButton->setObjectName(QStringLiteral("ViewButton"));
    UploadButton->setObjectName(QStringLiteral("UploadButton"));
    PublishButton->setObjectName(QStringLiteral("PublishButton"));
    NothingButton->setObjectName(QStringLiteral("NothingButton"));

    connect(ViewButton, &QPushButton::clicked, this, &FinishedDialog::ViewGallery);
    connect(UploadButton, &QPushButton::clicked, this, &FinishedDialog::UploadGallery);
    connect(PublishButton, &QPushButton::clicked, this, &FinishedDialog::PublishGallery);
    connect(NothingButton, &QPushButton::clicked, this, &FinishedDialog::CloseDialog);
}

void FinishedDialog::ApplyLanguageTexts(const LanguageTexts& texts) {
    HeadingLabel->setText(Q(texts[text::kFinishedCaption]));
    QuestionLabel->setText(Q(texts[text::kWhatNext]));
    ViewButton->setText(Q(texts[text::kViewGalleryChoice]));
    UploadButton->setText(Q(texts[text::kUploadGalleryChoice]));
    PublishButton->setText(Q(texts[text::kPublishChanges]));
    NothingButton->setText(Q(texts[text::kNothingChoice]));
}

void FinishedDialog::ViewGallery() {
    // The shell's answer is not checked; the dialog stays open.
    if (galleryPath_)
        shell_.Open(galleryPath_());
}

void FinishedDialog::UploadGallery() {
    // The upload window points itself at the gallery folder when it comes up.
    if (showUpload_)
        showUpload_();
}

void FinishedDialog::PublishGallery() {
    if (showPublish_)
        showPublish_();
}

void FinishedDialog::CloseDialog() {
    reject();
}

void FinishedDialog::keyPressEvent(QKeyEvent* e) {
    // There is no cancel button, so Esc does not end the dialog.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace ardok
