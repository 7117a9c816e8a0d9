#include "OptionsDialog.h"

#include "ColorDialog.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"
#include "RGB2HTML.h"
#include "SettingsTable.h"
#include "TextNumbers.h"
#include "ThumbnailNaming.h"
#include "WebCopyNaming.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace ardok {

namespace {

// A spin box that accepts only digits, "+" and "-" and, when its text is taken,
// puts a value outside the range on the nearest bound and a text that is no
// number on the lower bound.
class BoundedSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (!c.isDigit() && c != u'+' && c != u'-')
                return QValidator::Invalid;
        bool ok = false;
        const int v = input.toInt(&ok);
        return ok && v >= minimum() && v <= maximum() ? QValidator::Acceptable
                                                      : QValidator::Intermediate;
    }

    void fixup(QString& input) const override { input = QString::number(Bounded(input)); }

    int valueFromText(const QString& text) const override { return Bounded(text); }

private:
    int Bounded(const QString& text) const {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (!ok)
            return minimum();
        return static_cast<int>(std::clamp<qlonglong>(v, minimum(), maximum()));
    }
};

QString Text(const LanguageTexts& texts, int n) {
    return QString::fromStdString(texts[n]);
}

// The caption is the menu item's text, whose dots say that the item opens a
// dialog; the dialog's own title has none.
QString TitleOfMenuItem(QString item) {
    for (const QString& dots : {QStringLiteral("..."), QStringLiteral("\u2026")})
        if (item.endsWith(dots))
            item.chop(dots.size());
    return item.trimmed();
}

void SetSampleColor(QLineEdit* sample, const QColor& color) {
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Base, color);
    sample->setPalette(palette);
}

} // namespace

OptionsDialog::OptionsDialog(GallerySettings& style, ColorDialog& colorDialog, QWidget* parent)
    : QDialog(parent), style_(style), colorDialog_(colorDialog) {
    setObjectName(QStringLiteral("OptionsDialog"));
    // Only a close box; closing by it is Cancel, as QDialog's reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Settings"));

    TableGroup = new QGroupBox(this);
    BorderWidthLabel = new QLabel(QStringLiteral("Table border size"), TableGroup);
    ColumnsLabel = new QLabel(QStringLiteral("Number of table columns"), TableGroup);
    TableColorLabel = new QLabel(QStringLiteral("Text and table background color"), TableGroup);
    KeywordsLabel =
        new QLabel(QStringLiteral("Keywords (used by internet search engines)"), TableGroup);

    BorderWidthSpin = new BoundedSpinBox(TableGroup);
    BorderWidthSpin->setRange(0, 100);
    BorderWidthSpin->setValue(1);
    ColumnsSpin = new BoundedSpinBox(TableGroup);
    ColumnsSpin->setRange(1, 20);
    ColumnsSpin->setValue(4);
    for (QSpinBox* spin : {BorderWidthSpin, ColumnsSpin}) {
        spin->setMinimumWidth(70);
        spin->setSingleStep(1);
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

    TableColorSample = new QLineEdit(TableGroup);
    TableColorSample->setReadOnly(true);
    TableColorSample->setCursor(Qt::PointingHandCursor);
    TableColorSample->installEventFilter(this);
    TransparentButton = new QPushButton(QStringLiteral("Transparent"), TableGroup);
    TransparentButton->setAutoDefault(false);
    KeywordsEdit = new QLineEdit(TableGroup);

    ThumbnailsCheck = new QCheckBox(QStringLiteral("Thumbnails on the index"), TableGroup);
    ThumbnailSizeLabel =
        new QLabel(QStringLiteral("Thumbnail size (longer edge, pixels)"), TableGroup);
    ThumbnailSizeSpin = new BoundedSpinBox(TableGroup);
    ThumbnailSizeSpin->setRange(setting::ThumbnailSize.Min, setting::ThumbnailSize.Max);
    ThumbnailSizeSpin->setValue(setting::ThumbnailSize.Default);
    ThumbnailSizeSpin->setMinimumWidth(70);
    ThumbnailSizeSpin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    ThumbnailSizeLabel->setBuddy(ThumbnailSizeSpin);
    ThumbnailSizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The size means something only with thumbnails.
    ThumbnailSizeSpin->setEnabled(false);
    ThumbnailSizeLabel->setEnabled(false);
    connect(ThumbnailsCheck, &QCheckBox::toggled, ThumbnailSizeSpin, &QWidget::setEnabled);
    connect(ThumbnailsCheck, &QCheckBox::toggled, ThumbnailSizeLabel, &QWidget::setEnabled);

    WebCopiesCheck = new QCheckBox(QStringLiteral("Web copies of the pictures"), TableGroup);
    WebCopySizeLabel =
        new QLabel(QStringLiteral("Longer edge of the web copies (pixels)"), TableGroup);
    WebCopySizeSpin = new BoundedSpinBox(TableGroup);
    WebCopySizeSpin->setRange(kMinWebCopySize, kMaxWebCopySize);
    WebCopySizeSpin->setValue(kDefaultWebCopySize);
    WebCopySizeSpin->setMinimumWidth(70);
    WebCopySizeSpin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    WebCopySizeLabel->setBuddy(WebCopySizeSpin);
    WebCopySizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PublishOriginalsCheck = new QCheckBox(QStringLiteral("Publish the originals"), TableGroup);
    PublishOriginalsCheck->setChecked(true);
    // The size and the originals mean something only with web copies.
    for (QWidget* dependent : std::initializer_list<QWidget*>{WebCopySizeLabel, WebCopySizeSpin,
                                                              PublishOriginalsCheck}) {
        dependent->setEnabled(false);
        connect(WebCopiesCheck, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
    }

    ModernPagesCheck = new QCheckBox(QStringLiteral("Pages for phones and keyboards"), TableGroup);
    CaptionsCheck = new QCheckBox(
        QStringLiteral("Captions from the descriptions and dates stored in the photos"),
        TableGroup);
    Utf8PagesCheck = new QCheckBox(
        QStringLiteral("Pages in UTF-8 (for hosts that label every page UTF-8)"), TableGroup);
    // Captions and UTF-8 change only pages for phones and keyboards.
    for (QCheckBox* dependent : {CaptionsCheck, Utf8PagesCheck}) {
        dependent->setEnabled(false);
        connect(ModernPagesCheck, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
    }

    BorderWidthLabel->setBuddy(BorderWidthSpin);
    ColumnsLabel->setBuddy(ColumnsSpin);
    KeywordsLabel->setBuddy(KeywordsEdit);
    for (QLabel* label : {BorderWidthLabel, ColumnsLabel, TableColorLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* grid = new QGridLayout(TableGroup);
    grid->addWidget(BorderWidthLabel, 0, 0);
    grid->addWidget(BorderWidthSpin, 0, 1, Qt::AlignLeft);
    grid->addWidget(ColumnsLabel, 1, 0);
    grid->addWidget(ColumnsSpin, 1, 1, Qt::AlignLeft);
    grid->addWidget(TableColorLabel, 2, 0);
    grid->addWidget(TableColorSample, 2, 1);
    grid->addWidget(TransparentButton, 2, 2);
    grid->addWidget(KeywordsLabel, 3, 0, 1, 3);
    grid->addWidget(KeywordsEdit, 4, 0, 1, 3);
    grid->addWidget(ThumbnailsCheck, 5, 0, 1, 3);
    grid->addWidget(ThumbnailSizeLabel, 6, 0);
    grid->addWidget(ThumbnailSizeSpin, 6, 1, Qt::AlignLeft);
    grid->addWidget(WebCopiesCheck, 7, 0, 1, 3);
    grid->addWidget(WebCopySizeLabel, 8, 0);
    grid->addWidget(WebCopySizeSpin, 8, 1, Qt::AlignLeft);
    // The dependent choices stand indented under the one they depend on.
    const int indent = this->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    auto* originals = new QVBoxLayout;
    originals->setContentsMargins(indent, 0, 0, 0);
    originals->addWidget(PublishOriginalsCheck);
    grid->addLayout(originals, 9, 0, 1, 3);
    grid->addWidget(ModernPagesCheck, 10, 0, 1, 3);
    auto* dependents = new QVBoxLayout;
    dependents->setContentsMargins(indent, 0, 0, 0);
    dependents->addWidget(CaptionsCheck);
    dependents->addWidget(Utf8PagesCheck);
    grid->addLayout(dependents, 11, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    const std::pair<QObject*, const char*> names[] = {
        {TableGroup, "TableGroup"},
        {BorderWidthLabel, "BorderWidthLabel"},
        {ColumnsLabel, "ColumnsLabel"},
        {TableColorLabel, "TableColorLabel"},
        {KeywordsLabel, "KeywordsLabel"},
        {BorderWidthSpin, "BorderWidthSpin"},
        {ColumnsSpin, "ColumnsSpin"},
        {TableColorSample, "TableColorSample"},
        {TransparentButton, "TransparentButton"},
        {KeywordsEdit, "KeywordsEdit"},
        {ThumbnailsCheck, "ThumbnailsCheck"},
        {ThumbnailSizeLabel, "ThumbnailSizeLabel"},
        {ThumbnailSizeSpin, "ThumbnailSizeSpin"},
        {WebCopiesCheck, "WebCopiesCheck"},
        {WebCopySizeLabel, "WebCopySizeLabel"},
        {WebCopySizeSpin, "WebCopySizeSpin"},
        {PublishOriginalsCheck, "PublishOriginalsCheck"},
        {ModernPagesCheck, "ModernPagesCheck"},
        {CaptionsCheck, "CaptionsCheck"},
        {Utf8PagesCheck, "Utf8PagesCheck"},
        {OkButton, "OkButton"},
        {CancelButton, "CancelButton"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TableGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(TransparentButton, &QPushButton::clicked, this, &OptionsDialog::MakeTableTransparent);
    connect(OkButton, &QPushButton::clicked, this, &OptionsDialog::ApplyOptions);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::ApplyLanguageTexts(const LanguageTexts& texts) {
    setWindowTitle(TitleOfMenuItem(Text(texts, text::kSettingsItem)));
    BorderWidthLabel->setText(Text(texts, text::kBorderWidthLabel));
    KeywordsLabel->setText(Text(texts, text::kKeywordsLabel));
    ColumnsLabel->setText(Text(texts, text::kColumnsLabel));
    TableColorLabel->setText(Text(texts, text::kTableColorLabel));
    TransparentButton->setText(Text(texts, text::kTransparentButton));
    ThumbnailsCheck->setText(Text(texts, text::kThumbnailsOnIndex));
    ThumbnailSizeLabel->setText(Text(texts, text::kThumbnailSizeLabel));
    WebCopiesCheck->setText(Text(texts, text::kWebCopiesOption));
    WebCopySizeLabel->setText(Text(texts, text::kWebCopySizeLabel));
    PublishOriginalsCheck->setText(Text(texts, text::kPublishOriginalsOption));
    ModernPagesCheck->setText(Text(texts, text::kModernPagesOption));
    CaptionsCheck->setText(Text(texts, text::kCaptionsOption));
    Utf8PagesCheck->setText(Text(texts, text::kUtf8PagesOption));
}

void OptionsDialog::ShowThumbnailChoice() {
    ThumbnailsCheck->setChecked(style_.Thumbnails);
    ThumbnailSizeSpin->setValue(style_.ThumbnailSize);
}

void OptionsDialog::ShowPageFormChoice() {
    ModernPagesCheck->setChecked(style_.ModernPages);
    CaptionsCheck->setChecked(style_.Captions);
    Utf8PagesCheck->setChecked(style_.Utf8Pages);
}

void OptionsDialog::ShowWebCopyChoice() {
    WebCopiesCheck->setChecked(style_.WebCopies);
    WebCopySizeSpin->setValue(style_.WebCopySize);
    PublishOriginalsCheck->setChecked(style_.PublishOriginals);
}

std::string OptionsDialog::KeywordsText() const {
    return KeywordsEdit->text().toStdString();
}

void OptionsDialog::PickTableColor() {
    const std::optional<QColor> chosen = colorDialog_.Execute(this);
    if (!chosen)
        return;
    style_.TableColor = "#" + RGB2HTML(ColorValue(*chosen));
    SetSampleColor(TableColorSample, *chosen);
}

void OptionsDialog::MakeTableTransparent() {
    style_.TableColor.clear();
    SetSampleColor(TableColorSample, Qt::white);
}

void OptionsDialog::ApplyOptions() {
    // The focus leaves the spin boxes first, so what they show is put in range
    // before it is applied.
    OkButton->setFocus();
    BorderWidthSpin->interpretText();
    ColumnsSpin->interpretText();
    ThumbnailSizeSpin->interpretText();
    WebCopySizeSpin->interpretText();
    style_.BorderWidth = BorderWidthSpin->value();
    style_.Columns = ColumnsSpin->value();
    style_.Thumbnails = ThumbnailsCheck->isChecked();
    style_.ThumbnailSize = ThumbnailSizeSpin->value();
    style_.WebCopies = WebCopiesCheck->isChecked();
    style_.WebCopySize = WebCopySizeSpin->value();
    style_.PublishOriginals = PublishOriginalsCheck->isChecked();
    style_.ModernPages = ModernPagesCheck->isChecked();
    style_.Captions = CaptionsCheck->isChecked();
    style_.Utf8Pages = Utf8PagesCheck->isChecked();
    accept();
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TableColorSample && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        TableColorSample->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        PickTableColor();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ardok
