#pragma once

#include "UserDialogs.h"

namespace ardok {

// The real boxes and dialogs, built from Qt's standard ones. A box whose text is
// a heading over a long list of items shows the heading over a scrolling list of
// bounded height, so its buttons always stay on the screen.
class QtUserDialogs : public UserDialogs {
public:
    void ErrorBox(QWidget* parent, const QString& text) override;
    void InformationBox(QWidget* parent, const QString& text) override;
    void MessageBox(QWidget* parent, const QString& text) override;
    void GeneralErrorBox(QWidget* parent, const QString& text) override;
    bool QuestionBox(QWidget* parent, const QString& text) override;
    bool ConfirmBox(QWidget* parent, const QString& text) override;
    bool InformationConfirmBox(QWidget* parent, const QString& text) override;
    bool ChoiceBox(QWidget* parent, const QString& text, const QString& first,
                   const QString& second) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QString> OpenPicture(QWidget* parent) override;
    std::optional<QString> InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                    const QString& value) override;
    std::optional<QString> SecretInputBox(QWidget* parent, const QString& caption,
                                          const QString& prompt) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption,
                                        const QString& start) override;
};

} // namespace ardok
