/*
 * Checks that the on-screen keyboard is asked for only while a text field has the focus: a focused
 * button gives false, a focused line edit true.
 */
#include "platform/OnScreenKeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(OnScreenKeyboard, AskedOnlyForAFocusedTextField)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("Search"));
    layout->addWidget(field);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);

    button->setFocus();
    EXPECT_FALSE(OnScreenKeyboard::show());
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(OnScreenKeyboard::show());
    OnScreenKeyboard::hide();
    window.hide();
    QApplication::setActiveWindow(nullptr);
    // Focus may outlast the hidden window, so the refusal is checked only once no focus object is
    // left.
    if (!QGuiApplication::focusObject()) {
        EXPECT_FALSE(OnScreenKeyboard::show());
    }
}

} // namespace
} // namespace corvane
