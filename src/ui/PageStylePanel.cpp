#include "PageStylePanel.h"

#include <algorithm>

#include "ColorDialog.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"
#include "RGB2HTML.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace ardok {

namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* RightAlignedLabel(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

PageStylePanel::PageStylePanel(GallerySettings& style, ColorDialog& textColors,
                               ColorDialog& backgroundColors, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), style_(style), textColors_(textColors), backgroundColors_(backgroundColors),
      dialogs_(dialogs) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    CreateProgress = new QProgressBar;
    CreateProgress->setRange(0, 100);
    CreateProgress->setTextVisible(false);
    CreateProgress->setFixedHeight(18);
    // Showing the bar during a run must not shift the controls below it.
    QSizePolicy keepPlace = CreateProgress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    CreateProgress->setSizePolicy(keepPlace);
    CreateProgress->hide();
    outer->addWidget(CreateProgress);

    BaseNameLabel = RightAlignedLabel("Name of the files:");
    TitleLabel = RightAlignedLabel("Title on the pages:");
    ColorsLabel = RightAlignedLabel("Colors on the pages:");
    TitleSizeLabel = RightAlignedLabel("Title size:");
    TitleFaceLabel = RightAlignedLabel("Title font:");

    TitleSizeBox = new QComboBox;
    TitleSizeBox->addItems({"-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4"});
    TitleSizeBox->setMaxVisibleItems(9);
    TitleSizeBox->setMinimumWidth(57);
    TitleFaceBox = new QComboBox;
    TitleFaceBox->addItems({"Times", "Arial", "Courier"});
    TitleFaceBox->setMinimumWidth(100);

    BoldCheck = new QCheckBox("Bold");
    ItalicCheck = new QCheckBox("Italic");
    BackgroundPictureCheck = new QCheckBox("Background image");
    Mp3Check =
        new QCheckBox("Add mp3 file with the same name to each page (Works only with MS IE)");
    PreviewCheck = new QCheckBox("Preview images");

    ColorSample = new QLineEdit("000000");
    // Its width must not follow its font: bold or italic would move the
    // controls beside and below it.
    ColorSample->setFixedWidth(std::max(81, ColorSample->sizeHint().width()));
    SetSampleColors(textColors_.LastConfirmed(), backgroundColors_.LastConfirmed());
    BackgroundColorButton = new QPushButton("Background...");
    TextColorButton = new QPushButton("Text...");
    for (QPushButton* button : {TextColorButton, BackgroundColorButton})
        button->setMinimumSize(100, 24);

    // Only the picture dialog fills this field.
    BackgroundPictureEdit = new QLineEdit;
    BackgroundPictureEdit->setReadOnly(true);
    BackgroundPictureEdit->setMinimumWidth(200);

    TitleEdit = new QLineEdit;
    BaseNameEdit = new QLineEdit;
    BaseNameEdit->setMinimumWidth(180);
    CreateButton = new QPushButton("Create!");
    CreateButton->setMinimumSize(100, 24);
    QPalette red = CreateButton->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    CreateButton->setPalette(red);

    // Columns: labels and check boxes; the fields; "Background..."; the face list,
    // "Text..." and Create; a last one that takes up the spare width.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(48, 8, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    grid->addWidget(TitleSizeLabel, 0, 0);
    grid->addWidget(TitleSizeBox, 0, 1, Qt::AlignLeft);
    grid->addWidget(TitleFaceLabel, 0, 2);
    grid->addWidget(TitleFaceBox, 0, 3);
    grid->addWidget(BoldCheck, 1, 1);
    grid->addWidget(ItalicCheck, 1, 3);
    grid->addWidget(ColorsLabel, 2, 0);
    grid->addWidget(ColorSample, 2, 1);
    grid->addWidget(BackgroundColorButton, 2, 2);
    grid->addWidget(TextColorButton, 2, 3);
    grid->addWidget(BackgroundPictureCheck, 3, 0);
    grid->addWidget(BackgroundPictureEdit, 3, 1, 1, 3);
    grid->addWidget(Mp3Check, 4, 0, 1, 4);
    grid->addWidget(TitleLabel, 5, 0);
    grid->addWidget(TitleEdit, 5, 1, 1, 3);
    grid->addWidget(BaseNameLabel, 6, 0);
    grid->addWidget(BaseNameEdit, 6, 1, 1, 2);
    grid->addWidget(CreateButton, 6, 3);
    grid->addWidget(PreviewCheck, 7, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    outer->addLayout(grid);

    connect(CreateButton, &QPushButton::clicked, this, &PageStylePanel::CreateRequested);
    connect(TextColorButton, &QPushButton::clicked, this, &PageStylePanel::PickTextColor);
    connect(BackgroundColorButton, &QPushButton::clicked, this,
            &PageStylePanel::PickBackgroundColor);
    connect(ColorSample, &QLineEdit::textChanged, this, &PageStylePanel::TextColorTyped);
    connect(BoldCheck, &QCheckBox::toggled, this, &PageStylePanel::BoldToggled);
    connect(ItalicCheck, &QCheckBox::toggled, this, &PageStylePanel::ItalicToggled);
    // PreviewCheck drives the preview window once that window exists.
    BaseNameEdit->installEventFilter(this);
    TitleEdit->installEventFilter(this);
    BackgroundPictureEdit->installEventFilter(this);

    SetTabOrder();
    NameObjects();
}

void PageStylePanel::SetTabOrder() {
    const std::vector<QWidget*> chain = {
        TitleEdit,    BaseNameEdit,          CreateButton,
        ColorSample,  BackgroundColorButton, TextColorButton,
        TitleSizeBox, TitleFaceBox,          BoldCheck,
        ItalicCheck,  BackgroundPictureEdit, BackgroundPictureCheck,
        Mp3Check,     PreviewCheck};
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Tests and screenshots find the controls by these names.
void PageStylePanel::NameObjects() {
    const std::pair<QObject*, const char*> names[] = {
        {CreateProgress, "CreateProgress"},
        {BaseNameLabel, "BaseNameLabel"},
        {TitleLabel, "TitleLabel"},
        {ColorsLabel, "ColorsLabel"},
        {TitleSizeLabel, "TitleSizeLabel"},
        {TitleFaceLabel, "TitleFaceLabel"},
        {TitleSizeBox, "TitleSizeBox"},
        {TitleFaceBox, "TitleFaceBox"},
        {BoldCheck, "BoldCheck"},
        {ItalicCheck, "ItalicCheck"},
        {BackgroundPictureCheck, "BackgroundPictureCheck"},
        {Mp3Check, "Mp3Check"},
        {PreviewCheck, "PreviewCheck"},
        {BaseNameEdit, "BaseNameEdit"},
        {TitleEdit, "TitleEdit"},
        {ColorSample, "ColorSample"},
        {BackgroundPictureEdit, "BackgroundPictureEdit"},
        {CreateButton, "CreateButton"},
        {TextColorButton, "TextColorButton"},
        {BackgroundColorButton, "BackgroundColorButton"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

void PageStylePanel::ApplyLanguageTexts(const LanguageTexts& texts) {
    auto t = [&texts](int n) { return Q(texts[n]); };
    BaseNameLabel->setText(t(text::kBaseNameLabel));
    TitleLabel->setText(t(text::kTitleLabel));
    ColorsLabel->setText(t(text::kColorsLabel));
    BackgroundColorButton->setText(t(text::kBackgroundColorButton));
    TextColorButton->setText(t(text::kTextColorButton));
    TitleSizeLabel->setText(t(text::kTitleSizeLabel));
    TitleFaceLabel->setText(t(text::kTitleFaceLabel));
    BoldCheck->setText(t(text::kBoldCheck));
    ItalicCheck->setText(t(text::kItalicCheck));
    CreateButton->setText(t(text::kCreateButton));
    BackgroundPictureCheck->setText(t(text::kBackgroundPictureCheck));
    Mp3Check->setText(t(text::kMp3Check));
    PreviewCheck->setText(t(text::kPreviewCheck));
    // A field still empty or holding the previous language's default takes the
    // new default; what the user typed stays.
    auto replaceDefault = [](QLineEdit* field, QString& shownDefault, const QString& next) {
        if (field->text().isEmpty() || field->text() == shownDefault)
            field->setText(next);
        shownDefault = next;
    };
    replaceDefault(TitleEdit, titleDefault_, t(text::kDefaultTitle));
    replaceDefault(BaseNameEdit, baseNameDefault_, t(text::kDefaultBaseName));
}

void PageStylePanel::FillRun(GallerySettings& run) const {
    run.BaseName = BaseNameEdit->text().toStdString();
    run.Title = TitleEdit->text().toStdString();
    run.TitleSize = TitleSizeBox->currentText().toStdString();
    run.TitleFace = TitleFaceBox->currentText().toStdString();
    run.UseBackgroundPicture = BackgroundPictureCheck->isChecked();
    run.AddMp3 = Mp3Check->isChecked();
}

bool PageStylePanel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!key->isAutoRepeat()) {
            if (watched == BaseNameEdit)
                BaseNameKeyReleased(key->key());
            if (watched == TitleEdit)
                TitleKeyReleased(key->key());
            if (watched == BackgroundPictureEdit &&
                (IsEnter(key->key()) || key->key() == Qt::Key_Space))
                PickBackgroundPicture();
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (watched == BackgroundPictureEdit && mouse->button() == Qt::LeftButton &&
            BackgroundPictureEdit->rect().contains(mouse->position().toPoint()))
            PickBackgroundPicture();
    }
    return QWidget::eventFilter(watched, e);
}

void PageStylePanel::TitleKeyReleased(int key) {
    if (IsEnter(key))
        BaseNameEdit->setFocus();
}

void PageStylePanel::BaseNameKeyReleased(int key) {
    if (!IsEnter(key))
        return;
    emit CreateRequested();
    CreateButton->setFocus();
}

void PageStylePanel::SetSampleColors(const QColor& text, const QColor& background) {
    QPalette sample = ColorSample->palette();
    sample.setColor(QPalette::Text, text);
    sample.setColor(QPalette::Base, background);
    ColorSample->setPalette(sample);
}

void PageStylePanel::SetSampleFont() {
    QFont font = ColorSample->font();
    font.setBold(BoldCheck->isChecked());
    font.setItalic(ItalicCheck->isChecked());
    ColorSample->setFont(font);
}

void PageStylePanel::PickTextColor() {
    const std::optional<QColor> chosen = textColors_.Execute(window());
    if (!chosen)
        return;
    style_.TextColor = RGB2HTML(ColorValue(*chosen));
    ColorSample->setText(Q(style_.TextColor));
    SetSampleColors(*chosen, ColorSample->palette().color(QPalette::Base));
}

void PageStylePanel::PickBackgroundColor() {
    const std::optional<QColor> chosen = backgroundColors_.Execute(window());
    if (!chosen)
        return;
    style_.BackgroundColor = RGB2HTML(ColorValue(*chosen));
    SetSampleColors(ColorSample->palette().color(QPalette::Text), *chosen);
}

void PageStylePanel::TextColorTyped() {
    style_.TextColor = ColorSample->text().toStdString();
}

void PageStylePanel::BoldToggled() {
    const bool on = BoldCheck->isChecked();
    style_.BoldOpen = on ? "<B>" : "";
    style_.BoldClose = on ? "</B>" : "";
    SetSampleFont();
}

void PageStylePanel::ItalicToggled() {
    const bool on = ItalicCheck->isChecked();
    style_.ItalicOpen = on ? "<I>" : "";
    style_.ItalicClose = on ? "</I>" : "";
    SetSampleFont();
}

void PageStylePanel::PickBackgroundPicture() {
    const std::optional<QString> chosen = dialogs_.OpenPicture(window());
    if (!chosen)
        return;
    const QString name = QFileInfo(*chosen).fileName();
    style_.BackgroundPicture = name.toStdString();
    // Where it lies, so that Create can copy a picture from elsewhere into the
    // gallery (in the system's form, as Create's messages show it).
    style_.BackgroundPictureSource = QDir::toNativeSeparators(*chosen).toStdString();
    BackgroundPictureEdit->setText(name);
    BackgroundPictureCheck->setChecked(true);
}

} // namespace ardok
