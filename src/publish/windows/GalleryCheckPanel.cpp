#include "GalleryCheckPanel.h"

#include "TextNumbers.h"
#include "GalleryProblemText.h"
#include "GalleryScope.h"
#include "HtaccessCharset.h"
#include "LanguageTexts.h"
#include "UserDialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ardok {

GalleryCheckPanel::GalleryCheckPanel(UserDialogs& dialogs, std::function<QString()> localFolder,
                                     QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), localFolder_(std::move(localFolder)),
      check_(static_cast<GalleryCheckReporter&>(*this)) {
    setObjectName(QStringLiteral("GalleryCheckPanel"));
    WebAddressLabel = new QLabel(QStringLiteral("Web address of the gallery"));
    WebAddressEdit = new QLineEdit;
    WebAddressEdit->setPlaceholderText(QStringLiteral("https://example.org/trips/"));
    WebAddressLabel->setBuddy(WebAddressEdit);
    CheckButton = new QPushButton(QStringLiteral("Check the gallery"));
    CheckButton->setEnabled(false);
    HtaccessButton = new QPushButton(QStringLiteral("Write .htaccess"));
    HtaccessButton->hide();
    ProgressLabel = new QLabel;
    ProgressLabel->hide();
    ResultsView = new QPlainTextEdit;
    ResultsView->setReadOnly(true);
    // Room for a few problems and their remedies; more scroll.
    ResultsView->setFixedHeight(ResultsView->fontMetrics().lineSpacing() * 6 +
                                2 * ResultsView->frameWidth() + 8);
    ResultsView->hide();
    for (QPushButton* button : {CheckButton, HtaccessButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(WebAddressLabel);
    row->addWidget(WebAddressEdit, 1);
    row->addWidget(CheckButton);
    row->addWidget(HtaccessButton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(4);
    column->addLayout(row);
    column->addWidget(ProgressLabel);
    column->addWidget(ResultsView);

    const std::pair<QObject*, const char*> names[] = {
        {WebAddressEdit, "WebAddressEdit"}, {CheckButton, "CheckButton"},
        {HtaccessButton, "HtaccessButton"}, {ProgressLabel, "CheckProgressLabel"},
        {ResultsView, "CheckResultsView"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    connect(WebAddressEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { CheckButton->setEnabled(IsCheckableAddress(text)); });
    connect(CheckButton, &QPushButton::clicked, this, [this] { StartCheck(); });
    connect(HtaccessButton, &QPushButton::clicked, this, &GalleryCheckPanel::WriteHtaccess);
}

void GalleryCheckPanel::ApplyLanguageTexts(const LanguageTexts& texts) {
    texts_ = &texts;
    WebAddressLabel->setText(QString::fromStdString(texts[text::kWebAddressLabel]));
    CheckButton->setText(QString::fromStdString(texts[text::kCheckGallery]));
    HtaccessButton->setText(QString::fromStdString(texts[text::kWriteHtaccess]));
    if (!report_.isEmpty())
        ShowReport(); // what is listed follows the language too
}

const LanguageTexts& GalleryCheckPanel::Texts() const {
    if (texts_)
        return *texts_;
    static const LanguageTexts english = [] {
        LanguageTexts texts;
        LoadLanguageTexts(texts, English);
        return texts;
    }();
    return english;
}

QString GalleryCheckPanel::Text(int number) const {
    return QString::fromStdString(Texts()[number]);
}

bool GalleryCheckPanel::StartCheck() {
    Cancel();
    const GalleryToCheck gallery =
        FindGalleryToCheck(WebAddressEdit->text(), lastGallery_ ? lastGallery_() : QString(),
                           localFolder_ ? localFolder_() : QString());
    if (gallery.IndexPage.isEmpty())
        return false;
    Clear();
    checked_ = gallery;
    if (!check_.Start(gallery.IndexPage, gallery.LocalFolder))
        return false;
    ProgressLabel->setText(Text(text::kCheckProgress).arg(0).arg(1));
    ProgressLabel->show();
    return true;
}

void GalleryCheckPanel::CheckAfterPublish() {
    // Not for an upload that ends after the window was closed.
    if (isVisible() && IsCheckableAddress(WebAddressEdit->text()))
        StartCheck();
}

void GalleryCheckPanel::Cancel() {
    if (!check_.IsRunning())
        return;
    check_.Cancel(); // its Finished clears what was shown
}

void GalleryCheckPanel::Clear() {
    problems_.clear();
    report_.clear();
    htaccessCharset_.clear();
    ProgressLabel->clear();
    ProgressLabel->hide();
    ResultsView->clear();
    ResultsView->hide();
    HtaccessButton->hide();
}

void GalleryCheckPanel::Progress(int checked, int known) {
    ProgressLabel->setText(Text(text::kCheckProgress).arg(checked).arg(known));
}

void GalleryCheckPanel::Problem(const GalleryProblem& problem) {
    problems_.append(problem);
}

void GalleryCheckPanel::Finished(const GalleryCheckSummary& summary) {
    if (summary.Cancelled) {
        Clear();
        return;
    }
    summary_ = summary;
    ShowReport();
    htaccessCharset_ = summary.HtaccessCharset;
    HtaccessButton->setVisible(!htaccessCharset_.isEmpty());
}

void GalleryCheckPanel::ShowReport() {
    report_ = CheckReport(problems_, summary_, GalleryScope(checked_.IndexPage).Folder(), Texts());
    // The summary under the address; the problems and remedies below it.
    ProgressLabel->setText(report_.last());
    ProgressLabel->show();
    const QStringList listed = report_.mid(0, report_.size() - 1);
    ResultsView->setPlainText(listed.join(QLatin1Char('\n')).trimmed());
    ResultsView->setVisible(!listed.isEmpty());
}

void GalleryCheckPanel::WriteHtaccess() {
    if (htaccessCharset_.isEmpty())
        return;
    const QString folder =
        checked_.LocalFolder.isEmpty() && localFolder_ ? localFolder_() : checked_.LocalFolder;
    const HtaccessWritten written = WriteHtaccessCharset(folder, htaccessCharset_);
    if (!written.Ok) {
        dialogs_.ErrorBox(this, QDir::toNativeSeparators(written.Path) + QStringLiteral(": ") +
                                    written.Error);
        return;
    }
    dialogs_.InformationBox(
        this, Text(text::kHtaccessWritten).arg(HtaccessCharsetLine(htaccessCharset_)));
    HtaccessButton->hide(); // the next upload sends it, the check after it tells
}

} // namespace ardok
