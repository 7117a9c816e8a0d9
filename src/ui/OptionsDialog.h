#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QGroupBox;

namespace ardok {

class ColorDialog;
class LanguageTexts;
struct GallerySettings;

// The Options dialog (border width, columns, table colour, keywords, thumbnails,
// web copies, pages for phones and keyboards). It writes BorderWidth, Columns,
// the thumbnail, web copy and page form choices of style on OK, TableColor at
// once; the keywords are read from KeywordsEdit by each Create.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(GallerySettings& style, ColorDialog& colorDialog, QWidget* parent = nullptr);

    // Texts 549 (caption), 701-705, the thumbnails' two and the page form's three.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    std::string KeywordsText() const;
    // Sets the thumbnail controls to what style holds (the stored choice at start).
    void ShowThumbnailChoice();
    // The same for pages for phones and keyboards, their captions and UTF-8.
    void ShowPageFormChoice();
    // The same for the web copies, their size and the originals.
    void ShowWebCopyChoice();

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
    QCheckBox* ThumbnailsCheck;
    QLabel* ThumbnailSizeLabel;
    QSpinBox* ThumbnailSizeSpin;
    QCheckBox* WebCopiesCheck;
    QLabel* WebCopySizeLabel; // these three only with WebCopiesCheck
    QSpinBox* WebCopySizeSpin;
    QCheckBox* PublishOriginalsCheck;
    QCheckBox* ModernPagesCheck;
    QCheckBox* CaptionsCheck; // these two only with ModernPagesCheck
    QCheckBox* Utf8PagesCheck;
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
