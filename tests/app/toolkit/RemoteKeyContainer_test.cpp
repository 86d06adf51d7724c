/*
 * Sends key events to a button inside the container and to one beside it, counting how often the
 * container's handler runs. Only pressing Select with the focus inside may raise the count.
 */
#include "toolkit/RemoteKeyContainer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace corvane {
namespace {

class RemoteKeyContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        auto *layout = new QVBoxLayout(&window);
        // Created without a parent; adding it to the layout makes the window its owner, which
        // deletes it with the fixture.
        container = new RemoteKeyContainer;
        inner = new QPushButton(QStringLiteral("Watch TV"));
        container->setChild(inner);
        container->setOnClick([this] { ++clicks; });
        outside = new QPushButton(QStringLiteral("Other"));
        layout->addWidget(container);
        layout->addWidget(outside);
        window.show();
        // Without an active window focusWidget() stays null, and the focus checks would fail.
        QApplication::setActiveWindow(&window);
    }
    QWidget window;
    RemoteKeyContainer *container = nullptr;
    QPushButton *inner = nullptr;
    QPushButton *outside = nullptr;
    int clicks = 0;
};

TEST_F(RemoteKeyContainerTest, SelectWithFocusInsideCallsTheHandlerOnce)
{
    inner->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), inner);
    // A click is a press and a release, so a count of one shows that the release adds nothing.
    QTest::keyClick(inner, Qt::Key_Select);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RemoteKeyContainerTest, EnterOtherKeysAndFocusOutsideDoNothing)
{
    inner->setFocus();
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Right })
        QTest::keyClick(inner, key);
    EXPECT_EQ(clicks, 0);
    outside->setFocus();
    QTest::keyClick(outside, Qt::Key_Select);
    EXPECT_EQ(clicks, 0);
    // A key release alone is not a key-down.
    inner->setFocus();
    QTest::keyRelease(inner, Qt::Key_Select);
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace corvane
