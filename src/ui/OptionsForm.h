#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QGroupBox;

namespace ardok {

class ColorDialog;
class LanguageTexts;
struct GallerySettings;

// The Options dialog (border width, columns, table colour, keywords). It writes
// BorderWidth and Columns of style on OK, TableColor at once; the keywords are
// read from Edit1 by each Create.
class OptionsForm : public QDialog {
    Q_OBJECT
public:
    OptionsForm(GallerySettings& style, ColorDialog& color2, QWidget* parent = nullptr);

    // Texts 549 (caption), 701-705.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    std::string KeywordsText() const;

    // Controls, named as in the window design; public for the tests.
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QSpinBox* Spin1;
    QSpinBox* Spin2;
    QLineEdit* Edit2;
    QPushButton* Button3;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Edit2Click();
    void Button3Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GallerySettings& style_;
    ColorDialog& color2_;
};

} // namespace ardok
