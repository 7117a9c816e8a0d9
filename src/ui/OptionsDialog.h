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
// read from KeywordsEdit by each Create.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(GallerySettings& style, ColorDialog& colorDialog, QWidget* parent = nullptr);

    // Texts 549 (caption), 701-705.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    std::string KeywordsText() const;

    // Controls; public for the tests.
    QGroupBox* TableGroup;
    QLabel* BorderWidthLabel;
    QLabel* KeywordsLabel;
    QLabel* ColumnsLabel;
    QLabel* TableColorLabel;
    QSpinBox* BorderWidthSpin;
    QSpinBox* ColumnsSpin;
    QLineEdit* TableColorSample;
    QPushButton* TransparentButton;
    QLineEdit* KeywordsEdit;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    void PickTableColor();
    void MakeTableTransparent();
    void ApplyOptions();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GallerySettings& style_;
    ColorDialog& colorDialog_;
};

} // namespace ardok
