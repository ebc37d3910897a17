// SPDX-License-Identifier: MIT
// "Добавить закладку": its defaults, the 24-character limit, characters the marks file cannot
// hold, and Enter.
#include "marks/ui/MarkManager.h"
#include "TypeText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kalvor::marksui {
namespace {

using test::typeText;

// Shown builds the dialog with a 62×58 thumbnail and two info lines, shows it and waits until it
// is the active window, because the focus and key checks below only hold for an active window; the
// EXPECT in the constructor records a failure but lets the test go on.
struct Shown {
    TfrmMarkManager dialog{QImage(62, 58, QImage::Format_RGB888), QStringLiteral("Создано: x"),
                           QStringLiteral("Город: y")};
    Shown() {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

// The default name is selected as well as focused, so the first typed text replaces it instead of
// being added to it.
TEST(MarkManager, OpensWithTheDefaultNameFocusedAndSelected) {
    Shown s;
    EXPECT_EQ(s.dialog.windowTitle(), QStringLiteral("Добавить закладку"));
    QLineEdit* name = s.dialog.NameBox();
    EXPECT_EQ(name->text(), QStringLiteral("Новая закладка"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("Новая закладка"));
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(s.dialog.OkButton()->text(), QStringLiteral("ОК"));
    EXPECT_EQ(s.dialog.CancelButton()->text(), QStringLiteral("Отмена"));
}

// The first typeText replaces the selected default name. The Chinese character and the omega are
// dropped, while "№", "«", "»", "Ё" and "€" are kept. The kept name is 13 characters long, so only
// 11 of the 30 x's fit before the 24-character limit.
TEST(MarkManager, TypingReplacesTheNameUpTo24CharactersOfTheMarksCodePage) {
    Shown s;
    QLineEdit* name = s.dialog.NameBox();
    typeText(name, QStringLiteral("Дом"));
    EXPECT_EQ(name->text(), QStringLiteral("Дом"));
    typeText(name, QStringLiteral("中Ω"));        // not in code page 1251: refused
    typeText(name, QStringLiteral(" №5 «Ёж» €")); // all in it
    EXPECT_EQ(name->text(), QStringLiteral("Дом №5 «Ёж» €"));
    typeText(name, QString(30, QLatin1Char('x')));
    EXPECT_EQ(name->text().size(), 24);
    // Title() gives the same text as the box.
    EXPECT_EQ(s.dialog.Title(), name->text());
}

// Each block makes its own dialog, because Enter accepts and hides the first one.
TEST(MarkManager, EnterPressesOkAndEscapeCancels) {
    {
        Shown s;
        QTest::keyClick(s.dialog.NameBox(), Qt::Key_Return);
        EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(s.dialog.isVisible());
    }
    {
        Shown s;
        QTest::keyClick(s.dialog.NameBox(), Qt::Key_Escape);
        EXPECT_EQ(s.dialog.result(), QDialog::Rejected);
    }
}

} // namespace
} // namespace kalvor::marksui
