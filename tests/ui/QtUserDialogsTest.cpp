#include "QtUserDialogs.h"

#include "QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace ardok {
namespace {

// Runs answer on the modal window as soon as it is up.
template <typename Window> void WhenShown(std::function<void(Window*)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        answer(window);
    });
}

QStringList ButtonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

QAbstractButton* ButtonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

struct BoxCase {
    const char* Name;
    void (QtUserDialogs::*Show)(QWidget*, const QString&);
    const char* Title;
    QMessageBox::Icon Icon;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.Name;
}

class MessageBoxKindTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxKindTest, HasItsTitleIconAndOneOkButton) {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        icon = box->icon();
        buttons = ButtonTexts(box);
        text = box->text();
        box->buttons().first()->click();
    });
    QtUserDialogs dialogs;
    (dialogs.*GetParam().Show)(nullptr, "Something happened.");
    EXPECT_EQ(title, GetParam().Title);
    EXPECT_EQ(icon, GetParam().Icon);
    EXPECT_EQ(buttons, QStringList({"OK"}));
    EXPECT_EQ(text, "Something happened.");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxKindTest,
    ::testing::Values(BoxCase{"Error", &QtUserDialogs::ErrorBox, "Error", QMessageBox::Critical},
                      BoxCase{"Information", &QtUserDialogs::InformationBox, "Information",
                              QMessageBox::Information},
                      BoxCase{"Plain", &QtUserDialogs::MessageBox, "Ardok Folimar",
                              QMessageBox::NoIcon},
                      BoxCase{"GeneralError", &QtUserDialogs::GeneralErrorBox, "Ardok Folimar",
                              QMessageBox::Critical}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.Name; });

// A heading over hundreds of lines (the pictures that gave no thumbnail) once
// made a box taller than the screen, its OK out of reach.
TEST(QtUserDialogsTest, LongListsScrollInsideABoxThatStaysOnTheScreen) {
    QString text = "No thumbnail could be made of these pictures:";
    for (int i = 0; i < 300; ++i)
        text += QString("\npicture-%1.jpg (not a JPEG file)").arg(i, 3, 10, QChar('0'));
    const struct {
        const char* Name;
        std::function<bool(QtUserDialogs&)> Show;
        QString Title;
        QString Press;
        bool Expected;
    } cases[] = {
        {"error",
         [&](QtUserDialogs& d) {
             d.ErrorBox(nullptr, text);
             return true;
         },
         "Error", "OK", true},
        {"information",
         [&](QtUserDialogs& d) {
             d.InformationBox(nullptr, text);
             return true;
         },
         "Information", "OK", true},
        {"question", [&](QtUserDialogs& d) { return d.QuestionBox(nullptr, text); },
         "Ardok Folimar", "No", false},
        {"confirm", [&](QtUserDialogs& d) { return d.ConfirmBox(nullptr, text); }, "Ardok Folimar",
         "OK", true},
    };
    for (const auto& c : cases) {
        bool answered = false;
        WhenShown<QDialog>([&](QDialog* box) {
            answered = true;
            EXPECT_EQ(box->windowTitle(), c.Title) << c.Name;
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->frameGeometry().height(), screen.height()) << c.Name;
            EXPECT_LE(box->frameGeometry().width(), screen.width()) << c.Name;
            auto* heading = box->findChild<QLabel*>(QStringLiteral("Heading"));
            auto* list = box->findChild<QPlainTextEdit*>(QStringLiteral("ItemList"));
            ASSERT_NE(heading, nullptr) << c.Name;
            ASSERT_NE(list, nullptr) << c.Name;
            EXPECT_EQ(heading->text(), "No thumbnail could be made of these pictures:");
            EXPECT_EQ(list->blockCount(), 300);
            EXPECT_TRUE(list->document()->toPlainText().startsWith("picture-000.jpg ("));
            EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the list scrolls";
            QPushButton* press = nullptr;
            for (QPushButton* button : box->findChildren<QPushButton*>()) {
                if (button->text() == c.Press)
                    press = button;
                // Every button lies inside the box.
                EXPECT_TRUE(
                    box->rect().contains(QRect(button->mapTo(box, QPoint(0, 0)), button->size())))
                    << c.Name << " " << button->text().toStdString();
            }
            ASSERT_NE(press, nullptr) << c.Name;
            press->click();
        });
        QtUserDialogs dialogs;
        EXPECT_EQ(c.Show(dialogs), c.Expected) << c.Name;
        EXPECT_TRUE(answered) << c.Name;
    }

    // A text of a few lines, such as the About box, stays a plain message box.
    QString about = "Ardok Folimar version 0.9";
    for (int i = 0; i < 16; ++i)
        about += "\nline";
    bool plain = false;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        plain = box->text() == about;
        box->buttons().first()->click();
    });
    QtUserDialogs dialogs;
    dialogs.InformationBox(nullptr, about);
    EXPECT_TRUE(plain);
}

TEST(QtUserDialogsTest, QuestionAndConfirmAnswerByTheButtonPressed) {
    QtUserDialogs dialogs;
    QStringList buttons;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        buttons = ButtonTexts(box);
        ButtonNamed(box, "No")->click();
    });
    EXPECT_FALSE(dialogs.QuestionBox(nullptr, "Go on?"));
    EXPECT_EQ(buttons, QStringList({"No", "Yes"}));

    WhenShown<QMessageBox>([](QMessageBox* box) { ButtonNamed(box, "Yes")->click(); });
    EXPECT_TRUE(dialogs.QuestionBox(nullptr, "Go on?"));

    WhenShown<QMessageBox>([&](QMessageBox* box) {
        buttons = ButtonTexts(box);
        ButtonNamed(box, "OK")->click();
    });
    EXPECT_TRUE(dialogs.ConfirmBox(nullptr, "Sure?"));
    EXPECT_EQ(buttons, QStringList({"Cancel", "OK"}));

    WhenShown<QMessageBox>([](QMessageBox* box) { ButtonNamed(box, "Cancel")->click(); });
    EXPECT_FALSE(dialogs.ConfirmBox(nullptr, "Sure?"));

    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        buttons = ButtonTexts(box);
        title = box->windowTitle();
        icon = box->icon();
        ButtonNamed(box, "Cancel")->click();
    });
    EXPECT_FALSE(dialogs.InformationConfirmBox(nullptr, "Welcome!"));
    EXPECT_EQ(buttons, QStringList({"Cancel", "OK"}));
    EXPECT_EQ(title, "Information");
    EXPECT_EQ(icon, QMessageBox::Information);
    WhenShown<QMessageBox>([](QMessageBox* box) { ButtonNamed(box, "OK")->click(); });
    EXPECT_TRUE(dialogs.InformationConfirmBox(nullptr, "Welcome!"));
}

// A choice box asks before something that cannot be taken back: Enter, the
// reflex answer, takes the second, careful choice, in both forms of the box.
TEST(QtUserDialogsTest, ChoiceBoxAnswersEnterWithTheSecondChoice) {
    const QString list =
        "These originals hold the place where they were taken:\nbeach.jpg\ndunes.webp";
    for (const QString& text : {QString("Send the originals as they are?"), list}) {
        QString defaultText;
        WhenShown<QDialog>([&](QDialog* box) {
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->isDefault())
                    defaultText = button->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QtUserDialogs dialogs;
        EXPECT_FALSE(dialogs.ChoiceBox(nullptr, text, "Send anyway", "Leave those originals out"))
            << text.toStdString();
        EXPECT_EQ(defaultText, "Leave those originals out") << text.toStdString();

        WhenShown<QDialog>([](QDialog* box) {
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->text() == "Send anyway")
                    button->click();
        });
        EXPECT_TRUE(dialogs.ChoiceBox(nullptr, text, "Send anyway", "Leave those originals out"));
    }
}

TEST(QtUserDialogsTest, PictureDialogShowsTheThreeFiltersAndMatchesByThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.gif", "b.jpg", "c.jpeg", "d.png"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);

    QString title;
    QStringList labels;
    QStringList allPatterns;
    QStringList backToAll;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        labels = dialog->nameFilters();
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        allPatterns = model->nameFilters();
        // The user picks the GIF filter and then "All" again.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        for (int index : {1, 0}) {
            types->setCurrentIndex(index);
            emit types->activated(index);
            emit types->textActivated(types->itemText(index));
        }
        backToAll = model->nameFilters();
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.filePath("c.jpeg"));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its accept()
    });
    QtUserDialogs dialogs;
    const std::optional<QString> chosen = dialogs.OpenPicture(nullptr);
    EXPECT_EQ(title, "Ardok Folimar");
    EXPECT_EQ(labels,
              QStringList({"All (*.gif;*.jpg;*.jpeg)", "Graphics Interchange Format (*.gif)",
                           "JPEG Image File (*.jpg)"}));
    EXPECT_EQ(allPatterns, QStringList({"*.gif", "*.jpg", "*.jpeg"}));
    EXPECT_EQ(backToAll, allPatterns);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, dir.filePath("c.jpeg"));

    WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(dialogs.OpenPicture(nullptr));
}

TEST(QtUserDialogsTest, ColourDialogStartsAtTheGivenColour) {
    QColor shown;
    WhenShown<QColorDialog>([&](QColorDialog* dialog) {
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    QtUserDialogs dialogs;
    EXPECT_EQ(dialogs.ChooseColor(nullptr, QColor(0xFF, 0xFF, 0xB3)), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(shown, QColor(0xFF, 0xFF, 0xB3));

    WhenShown<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(dialogs.ChooseColor(nullptr, Qt::red));
}

TEST(QtUserDialogsTest, InputBoxGivesTheTextOrNothingOnCancel) {
    QString label;
    WhenShown<QInputDialog>([&](QInputDialog* dialog) {
        label = dialog->labelText();
        dialog->setTextValue("photos");
        dialog->accept();
    });
    QtUserDialogs dialogs;
    EXPECT_EQ(dialogs.InputBox(nullptr, "Change directory", "Change to", ""), QString("photos"));
    EXPECT_EQ(label, "Change to");

    WhenShown<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(dialogs.InputBox(nullptr, "Change directory", "Change to", ""));
}

} // namespace
} // namespace ardok
