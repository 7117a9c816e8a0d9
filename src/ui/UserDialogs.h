#pragma once

#include <QColor>
#include <QString>

#include <exception>
#include <optional>

class QWidget;

namespace ardok {

// Every message box, input box and file or colour dialog goes through this, so
// tests answer them without a person.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Title "Error", error icon, OK.
    virtual void ErrorBox(QWidget* parent, const QString& text) = 0;
    // Title "Information", information icon, OK.
    virtual void InformationBox(QWidget* parent, const QString& text) = 0;
    // No icon, title "Ardok Folimar", OK.
    virtual void MessageBox(QWidget* parent, const QString& text) = 0;
    // The general error display: title "Ardok Folimar", error icon, text as given
    // (callers pass it through GeneralErrorText()).
    virtual void GeneralErrorBox(QWidget* parent, const QString& text) = 0;
    // Yes / No question, plain kind; true for Yes.
    virtual bool QuestionBox(QWidget* parent, const QString& text) = 0;
    // OK / Cancel box, plain kind; true for OK.
    virtual bool ConfirmBox(QWidget* parent, const QString& text) = 0;
    // OK / Cancel box, title "Information", information icon; true for OK.
    virtual bool InformationConfirmBox(QWidget* parent, const QString& text) = 0;
    // Title "Ardok Folimar", warning icon, two buttons of the captions given;
    // true for the first, false for the second (the default, taken by Enter)
    // or when closed.
    virtual bool ChoiceBox(QWidget* parent, const QString& text, const QString& first,
                           const QString& second) = 0;

    // A colour dialog with its custom-colour part open, starting at initial.
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
    // The picture-open dialog (title "Ardok Folimar", the three picture filters);
    // the chosen file's full path.
    virtual std::optional<QString> OpenPicture(QWidget* parent) = 0;
    // An input box with a caption, a prompt and a start value; nothing on Cancel.
    virtual std::optional<QString> InputBox(QWidget* parent, const QString& caption,
                                            const QString& prompt, const QString& value) = 0;
    // An input box whose answer is not shown (a password, a key's passphrase);
    // nothing on Cancel.
    virtual std::optional<QString> SecretInputBox(QWidget* parent, const QString& caption,
                                                  const QString& prompt) {
        (void)parent, (void)caption, (void)prompt;
        return std::nullopt;
    }
    // A folder chooser; nothing on Cancel.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption,
                                                const QString& start) = 0;
};

// The general error display's text: a full stop is added unless the text already
// ends in a character that sorts at or below ".".
QString GeneralErrorText(const QString& text);
// The same for a failure that came as an exception: the user's wording of it,
// never the library's text meant for programmers.
QString GeneralErrorText(const std::exception& failure);

} // namespace ardok
