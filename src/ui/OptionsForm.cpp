#include "OptionsForm.h"

#include "ColorDialog.h"
#include "GallerySettings.h"
#include "LanguageTexts.h"
#include "RGB2HTML.h"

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
#include <QVBoxLayout>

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

void SetSampleColor(QLineEdit* sample, const QColor& color) {
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Base, color);
    sample->setPalette(palette);
}

} // namespace

OptionsForm::OptionsForm(GallerySettings& style, ColorDialog& color2, QWidget* parent)
    : QDialog(parent), style_(style), color2_(color2) {
    setObjectName(QStringLiteral("OptionsForm"));
    // Only a close box; closing by it is Cancel, as QDialog's reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Settings..."));

    GroupBox1 = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("Table border size"), GroupBox1);
    Label3 = new QLabel(QStringLiteral("Number of table columns"), GroupBox1);
    Label4 = new QLabel(QStringLiteral("Text and table background color"), GroupBox1);
    Label2 = new QLabel(QStringLiteral("Keywords (used by internet search engines)"), GroupBox1);

    Spin1 = new BoundedSpinBox(GroupBox1);
    Spin1->setRange(0, 100);
    Spin1->setValue(1);
    Spin2 = new BoundedSpinBox(GroupBox1);
    Spin2->setRange(1, 20);
    Spin2->setValue(4);
    for (QSpinBox* spin : {Spin1, Spin2}) {
        spin->setMinimumWidth(70);
        spin->setSingleStep(1);
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setReadOnly(true);
    Edit2->setCursor(Qt::PointingHandCursor);
    Edit2->installEventFilter(this);
    Button3 = new QPushButton(QStringLiteral("Transparent"), GroupBox1);
    Button3->setAutoDefault(false);
    Edit1 = new QLineEdit(GroupBox1);

    Label1->setBuddy(Spin1);
    Label3->setBuddy(Spin2);
    Label2->setBuddy(Edit1);
    for (QLabel* label : {Label1, Label3, Label4})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Spin1, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Spin2, 1, 1, Qt::AlignLeft);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(Button3, 2, 2);
    grid->addWidget(Label2, 3, 0, 1, 3);
    grid->addWidget(Edit1, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button3, &QPushButton::clicked, this, &OptionsForm::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &OptionsForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsForm::ApplyLanguageTexts(const LanguageTexts& texts) {
    setWindowTitle(Text(texts, 549));
    Label1->setText(Text(texts, 701));
    Label2->setText(Text(texts, 702));
    Label3->setText(Text(texts, 703));
    Label4->setText(Text(texts, 704));
    Button3->setText(Text(texts, 705));
}

std::string OptionsForm::KeywordsText() const {
    return Edit1->text().toStdString();
}

void OptionsForm::Edit2Click() {
    const std::optional<QColor> chosen = color2_.Execute(this);
    if (!chosen)
        return;
    style_.TableColor = "#" + RGB2HTML(ColorValue(*chosen));
    SetSampleColor(Edit2, *chosen);
}

void OptionsForm::Button3Click() {
    style_.TableColor.clear();
    SetSampleColor(Edit2, Qt::white);
}

void OptionsForm::Button1Click() {
    // The focus leaves the spin boxes first, so what they show is put in range
    // before it is applied.
    Button1->setFocus();
    Spin1->interpretText();
    Spin2->interpretText();
    style_.BorderWidth = Spin1->value();
    style_.Columns = Spin2->value();
    accept();
}

void OptionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool OptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        Edit2->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Edit2Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ardok
