#include "PlatformTranslations.h"
#include "QtPrinters.h"
#include "QtUserDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ardok {
namespace {

class PlatformTranslationsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (translator_) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
        }
    }
    QTranslator* translator_ = nullptr;
};

TEST_F(PlatformTranslationsTest, QtsDialogsSpeakTheDesktopsLanguageOurBoxesKeepTheirWords) {
    translator_ = InstallPlatformTranslations(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_NE(translator_, nullptr) << "Qt's German translations are not installed";

    // The colour dialog's own texts are German now.
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Basic colors"), "Grundfar&ben");
    QColorDialog colours;
    const auto buttons = colours.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Abbrechen");

    // The program's own boxes keep "OK" and "Cancel".
    QtUserDialogs dialogs;
    auto seen = std::make_shared<QStringList>();
    auto readButtons = [seen] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        QStringList texts;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (!button->text().isEmpty())
                texts << button->text();
        texts.sort();
        *seen << texts.join('|');
        qobject_cast<QDialog*>(window)->reject();
    };
    QTimer::singleShot(0, readButtons);
    dialogs.ErrorBox(nullptr, "Write error!");
    QTimer::singleShot(0, readButtons);
    dialogs.ConfirmBox(nullptr, "Go on?");
    QTimer::singleShot(0, readButtons);
    dialogs.InputBox(nullptr, "Make folder", "Name", "");
    EXPECT_EQ(*seen, QStringList({"OK", "Cancel|OK", "Cancel|OK"}));
}

TEST_F(PlatformTranslationsTest, LanguageWithoutQtTranslationsLoadsNothing) {
    translator_ = InstallPlatformTranslations(QLocale(QLocale::Welsh));
    EXPECT_EQ(translator_, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Basic colors"), "&Basic colors");
}

} // namespace
} // namespace ardok
