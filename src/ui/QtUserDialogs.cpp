#include "QtUserDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace ardok {

namespace {

const QString kProgramTitle = QStringLiteral("Ardok Folimar");

void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    // Our own caption, so the box reads "OK" whatever Qt translations are loaded.
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool AskTwoButtons(QWidget* parent, const QString& text, const QString& yesText,
                   const QString& noText, QMessageBox::Icon icon = QMessageBox::NoIcon,
                   const QString& title = kProgramTitle) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(yesText, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(noText, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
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
