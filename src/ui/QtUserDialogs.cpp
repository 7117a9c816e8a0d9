#include "QtUserDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace ardok {

namespace {

const QString kProgramTitle = QStringLiteral("Ardok Folimar");

// A text of more lines than this is a heading over a list of items (pictures,
// files): it is shown as its first line over a scrolling list of the rest, so
// however long the list, the box and its buttons stay on the screen.
constexpr int kMostLinesOfABox = 25;
// The lines the list shows at most; it never takes more than half the screen.
constexpr int kListLinesShown = 15;

bool IsHeadingOverList(const QString& text) {
    return text.count(u'\n') >= kMostLinesOfABox;
}

// The box for a heading over a long list: the icon, the heading, the list and
// the buttons (the first one is the default one, the last one Escape's). Returns
// the index of the button pressed, or the last one's when the box was closed.
int AskWithList(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                const QStringList& buttonTexts, int defaultButton = 0) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("ListBox"));
    box.setWindowTitle(title);
    box.setModal(true);
    const qsizetype firstBreak = text.indexOf(u'\n');
    auto* heading = new QLabel(text.left(firstBreak), &box);
    heading->setObjectName(QStringLiteral("Heading"));
    heading->setWordWrap(true);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* list = new QPlainTextEdit(text.mid(firstBreak + 1), &box);
    list->setObjectName(QStringLiteral("ItemList"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);

    const QRect screen =
        (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QFontMetrics metrics(list->font());
    const int chrome =
        2 * list->frameWidth() + 2 * static_cast<int>(list->document()->documentMargin());
    const int lines = std::min<int>(list->blockCount(), kListLinesShown);
    list->setFixedHeight(std::min(lines * metrics.lineSpacing() + chrome +
                                      list->horizontalScrollBar()->sizeHint().height(),
                                  screen.height() / 2));
    int widest = 0;
    for (const QString& line : text.mid(firstBreak + 1).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    list->setMinimumWidth(std::clamp(widest + chrome +
                                         list->verticalScrollBar()->sizeHint().width() +
                                         2 * metrics.averageCharWidth(),
                                     300, std::max(300, screen.width() * 2 / 3)));

    auto* buttons = new QDialogButtonBox(&box);
    QList<QPushButton*> pushButtons;
    for (const QString& caption : buttonTexts)
        pushButtons << buttons->addButton(caption, QDialogButtonBox::ActionRole);
    int pressed = static_cast<int>(buttonTexts.size()) - 1;
    for (int i = 0; i < pushButtons.size(); ++i)
        QObject::connect(pushButtons[i], &QPushButton::clicked, &box, [&box, &pressed, i] {
            pressed = i;
            box.done(QDialog::Accepted);
        });
    pushButtons[defaultButton]->setDefault(true);

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(heading);
    textColumn->addWidget(list);
    auto* top = new QHBoxLayout;
    if (icon != QMessageBox::NoIcon) {
        auto* iconLabel = new QLabel(&box);
        iconLabel->setPixmap(QMessageBox::standardIcon(icon));
        top->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    top->addLayout(textColumn, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box.exec();
    return pressed;
}

void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    // Our own caption, so the box reads "OK" whatever Qt translations are loaded.
    if (IsHeadingOverList(text)) {
        AskWithList(parent, icon, title, text, {QStringLiteral("OK")});
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

// Enter presses yes unless noIsDefault; Escape and closing always answer no.
bool AskTwoButtons(QWidget* parent, const QString& text, const QString& yesText,
                   const QString& noText, QMessageBox::Icon icon = QMessageBox::NoIcon,
                   const QString& title = kProgramTitle, bool noIsDefault = false) {
    if (IsHeadingOverList(text))
        return AskWithList(parent, icon, title, text, {yesText, noText}, noIsDefault ? 1 : 0) == 0;
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(yesText, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(noText, QMessageBox::RejectRole);
    box.setDefaultButton(noIsDefault ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

struct PictureFilter {
    QString Label;
    QStringList Patterns;
};

const QList<PictureFilter>& PictureFilters() {
    static const QList<PictureFilter> filters = {
        {QStringLiteral("All (*.gif;*.jpg;*.jpeg)"),
         {QStringLiteral("*.gif"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}},
        {QStringLiteral("Graphics Interchange Format (*.gif)"), {QStringLiteral("*.gif")}},
        {QStringLiteral("JPEG Image File (*.jpg)"), {QStringLiteral("*.jpg")}},
    };
    return filters;
}

} // namespace

void QtUserDialogs::ErrorBox(QWidget* parent, const QString& text) {
    ShowOkBox(parent, QMessageBox::Critical, QStringLiteral("Error"), text);
}

void QtUserDialogs::InformationBox(QWidget* parent, const QString& text) {
    ShowOkBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

void QtUserDialogs::MessageBox(QWidget* parent, const QString& text) {
    ShowOkBox(parent, QMessageBox::NoIcon, kProgramTitle, text);
}

void QtUserDialogs::GeneralErrorBox(QWidget* parent, const QString& text) {
    ShowOkBox(parent, QMessageBox::Critical, kProgramTitle, text);
}

bool QtUserDialogs::QuestionBox(QWidget* parent, const QString& text) {
    return AskTwoButtons(parent, text, QStringLiteral("Yes"), QStringLiteral("No"));
}

bool QtUserDialogs::ConfirmBox(QWidget* parent, const QString& text) {
    return AskTwoButtons(parent, text, QStringLiteral("OK"), QStringLiteral("Cancel"));
}

bool QtUserDialogs::InformationConfirmBox(QWidget* parent, const QString& text) {
    return AskTwoButtons(parent, text, QStringLiteral("OK"), QStringLiteral("Cancel"),
                         QMessageBox::Information, QStringLiteral("Information"));
}

bool QtUserDialogs::ChoiceBox(QWidget* parent, const QString& text, const QString& first,
                              const QString& second) {
    // The second choice is the careful one: a reflex Enter must not pick the first.
    return AskTwoButtons(parent, text, first, second, QMessageBox::Warning, kProgramTitle, true);
}

std::optional<QColor> QtUserDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
    // Qt's colour dialog always shows its custom-colour part.
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtUserDialogs::OpenPicture(QWidget* parent) {
    QFileDialog dialog(parent, kProgramTitle);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt reads the patterns of a filter label as separated by blanks; the labels
    // keep their semicolons, so the dialog's own model gets the real patterns.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const PictureFilter& filter : PictureFilters())
        labels << filter.Label;
    dialog.setNameFilters(labels);
    auto applyPatterns = [&dialog](const QString& label) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        if (!model)
            return;
        for (const PictureFilter& filter : PictureFilters())
            if (filter.Label == label)
                model->setNameFilters(filter.Patterns);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyPatterns);
    applyPatterns(labels.first());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || !QFileInfo(files.first()).isFile())
        return std::nullopt;
    return files.first();
}

std::optional<QString> QtUserDialogs::SecretInputBox(QWidget* parent, const QString& caption,
                                                     const QString& prompt) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtUserDialogs::InputBox(QWidget* parent, const QString& caption,
                                               const QString& prompt, const QString& value) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // Our own captions, so the box reads "OK" and "Cancel" whatever Qt translations
    // are loaded.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtUserDialogs::ChooseFolder(QWidget* parent, const QString& caption,
                                                   const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, caption, start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace ardok
