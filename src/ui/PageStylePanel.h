#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ardok {

class ColorDialog;
class LanguageTexts;
class UserDialogs;
struct GallerySettings;

// The lower half of the main window: the progress bar of Create, the page style
// (title size and face, bold, italic, colours, background picture, mp3), the title,
// the base name, Create, and the preview check box. The style the controls set
// is kept in style, which the options dialog writes its table values to as well.
class PageStylePanel : public QWidget {
    Q_OBJECT
public:
    // textColors and backgroundColors open at the colours the sample starts with.
    PageStylePanel(GallerySettings& style, ColorDialog& textColors, ColorDialog& backgroundColors,
                   UserDialogs& dialogs, QWidget* parent = nullptr);

    // Texts 101-110 and 113-115 on the controls; the title and the base name
    // fields get texts 351 and 352 when they are empty or still hold the
    // previously applied language's default.
    void ApplyLanguageTexts(const LanguageTexts& texts);
    // Puts the run's own values into run: base name, title, title size and face,
    // background picture and mp3 flags.
    void FillRun(GallerySettings& run) const;

    // What the controls do.
    void TitleKeyReleased(int key);
    void BaseNameKeyReleased(int key);
    void PickTextColor();
    void PickBackgroundColor();
    void TextColorTyped();
    void BoldToggled();
    void ItalicToggled();
    void PickBackgroundPicture();

    // Controls; public for the tests.
    QProgressBar* CreateProgress;
    QLabel* BaseNameLabel;
    QLabel* TitleLabel;
    QLabel* ColorsLabel;
    QLabel* TitleSizeLabel;
    QLabel* TitleFaceLabel;
    QComboBox* TitleSizeBox;
    QComboBox* TitleFaceBox;
    QCheckBox* BoldCheck;
    QCheckBox* ItalicCheck;
    QCheckBox* BackgroundPictureCheck;
    QCheckBox* Mp3Check;
    QCheckBox* PreviewCheck;
    QLineEdit* BaseNameEdit;
    QLineEdit* TitleEdit;
    QLineEdit* ColorSample;
    QLineEdit* BackgroundPictureEdit;
    QPushButton* CreateButton;
    QPushButton* TextColorButton;
    QPushButton* BackgroundColorButton;

signals:
    // Create was pressed, or Enter in the base name field.
    void CreateRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetTabOrder();
    void NameObjects();
    void SetSampleColors(const QColor& text, const QColor& background);
    void SetSampleFont();

    GallerySettings& style_;
    ColorDialog& textColors_;
    ColorDialog& backgroundColors_;
    UserDialogs& dialogs_;
    // The defaults the last language put into the title and base name fields.
    QString titleDefault_;
    QString baseNameDefault_;
};

} // namespace ardok
