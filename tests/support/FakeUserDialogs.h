#pragma once

#include "UserDialogs.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace ardok::test {

// Answers every box and dialog from queues and records what was shown, as
// "kind: text" lines in Shown.
class FakeUserDialogs : public UserDialogs {
public:
    QStringList Shown;
    std::deque<bool> Answers;                  // the two-button boxes; true when empty
    std::deque<std::optional<QColor>> Colors;  // ChooseColor; cancel when empty
    std::deque<std::optional<QString>> Paths;  // OpenPicture / ChooseFolder; cancel when empty
    std::deque<std::optional<QString>> Inputs; // InputBox; cancel when empty
    QColor LastColorInitial;
    // Called with each line as it is recorded, while the box would be open.
    std::function<void(const QString&)> OnShown;

    void ErrorBox(QWidget*, const QString& text) override { Record("error: " + text); }
    void InformationBox(QWidget*, const QString& text) override { Record("information: " + text); }
    void MessageBox(QWidget*, const QString& text) override { Record("message: " + text); }
    void GeneralErrorBox(QWidget*, const QString& text) override { Record("general: " + text); }
    bool QuestionBox(QWidget*, const QString& text) override {
        Record("question: " + text);
        return Next(Answers, true);
    }
    bool ConfirmBox(QWidget*, const QString& text) override {
        Record("confirm: " + text);
        return Next(Answers, true);
    }
    bool InformationConfirmBox(QWidget*, const QString& text) override {
        Record("information confirm: " + text);
        return Next(Answers, true);
    }
    bool ChoiceBox(QWidget*, const QString& text, const QString& first,
                   const QString& second) override {
        Record("choice: " + text + " [" + first + " | " + second + "]");
        return Next(Answers, true);
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
        Record("color");
        LastColorInitial = initial;
        return Next(Colors, std::optional<QColor>{});
    }
    std::optional<QString> OpenPicture(QWidget*) override {
        Record("open picture");
        return Next(Paths, std::optional<QString>{});
    }
    std::optional<QString> SecretInputBox(QWidget*, const QString& caption,
                                          const QString& prompt) override {
        Record(QStringLiteral("secret: %1 / %2").arg(caption, prompt));
        return Next(Inputs, std::optional<QString>{});
    }
    std::optional<QString> InputBox(QWidget*, const QString& caption, const QString& prompt,
                                    const QString&) override {
        Record("input: " + caption + " / " + prompt);
        return Next(Inputs, std::optional<QString>{});
    }
    std::optional<QString> ChooseFolder(QWidget*, const QString& caption, const QString&) override {
        Record("folder: " + caption);
        return Next(Paths, std::optional<QString>{});
    }

private:
    void Record(const QString& line) {
        Shown << line;
        if (OnShown)
            OnShown(line);
    }
    template <typename T> static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace ardok::test
