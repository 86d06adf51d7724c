#include "core/Navigator.h"
#include "core/RemoteNavigation.h"
#include "core/RemoteRouteObserver.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace corvane;

namespace {

// A page without a focus of its own, holding the named children that can
// take the focus, in order.
QWidget *page(const QStringList &children)
{
    auto *screen = new QWidget;
    for (const QString &name : children) {
        auto *child = new QWidget(screen);
        child->setObjectName(name);
        child->setFocusPolicy(Qt::StrongFocus);
    }
    return screen;
}

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList list;
    for (QWidget *widget : widgets)
        list << widget->objectName();
    return list;
}

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

class RemoteFocus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        navigator = new Navigator;
        navigator->resize(400, 300);
        navigator->addObserver(&observer);
        navigator->show();
        navigator->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator));
    }
    void TearDown() override { delete navigator.data(); }
    // The frame after the push.
    void nextFrame() { QCoreApplication::processEvents(); }

    RemoteRouteObserver observer;
    QPointer<Navigator> navigator;
};

TEST_F(RemoteFocus, APushedNamedPageIsRegisteredAndGivenAFocusWhenItHasNone)
{
    enum How { Push, PushUnnamed, Replace };
    struct Case
    {
        const char *route;
        How how;
        QStringList children;
        QString focusedFirst; // the page's own listener took this focus already
        QString disabled; // a child that cannot take the focus
        std::optional<QStringList> registered;
        std::optional<QString> focusAfter; // none: the observer's affair no more
    };
    const Case cases[] = {
        // The first screen: its nodes in tree order, the first one focused.
        { "/", Push, { "a", "b" }, {}, {}, QStringList { "a", "b" }, "a" },
        // A page whose listener holds the focus keeps it.
        { "/held", Push, { "a", "b" }, "b", {}, QStringList { "a", "b" }, "b" },
        // A first node that cannot take the focus: registered, nothing changes.
        { "/disabled", Push, { "a", "b" }, {}, "a", QStringList { "a", "b" }, QString() },
        // A page without nodes: an empty list, no focus.
        { "/bare", Push, {}, {}, {}, QStringList {}, QString() },
        // Replacements and unnamed routes are not the observer's.
        { "/replaced", Replace, { "a" }, {}, {}, std::nullopt, std::nullopt },
        { "", PushUnnamed, { "a" }, {}, {}, std::nullopt, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.route);
        TearDown();
        SetUp();
        QWidget *screen = page(c.children);
        if (!c.disabled.isEmpty())
            screen->findChild<QWidget *>(c.disabled)->setEnabled(false);
        if (c.how == Replace) {
            navigator->push(page({}), Route::Transition::None, QStringLiteral("/base"));
            nextFrame();
            navigator->pushReplacement(screen, Route::Transition::None, QString::fromLatin1(c.route));
        } else {
            navigator->push(screen, Route::Transition::None, QString::fromLatin1(c.route));
        }
        if (!c.focusedFirst.isEmpty())
            screen->findChild<QWidget *>(c.focusedFirst)->setFocus();
        nextFrame();
        const QList<QWidget *> stored
            = RemoteNavigation::instance().pageFocusNodes(QString::fromLatin1(c.route));
        if (c.registered) {
            EXPECT_EQ(names(stored), *c.registered);
        } else {
            EXPECT_TRUE(stored.isEmpty());
        }
        if (c.focusAfter) {
            EXPECT_EQ(focusName(), *c.focusAfter);
        }
    }
}

TEST_F(RemoteFocus, TheSameNameAgainReplacesItsListAndAGoneNavigatorRegistersNothing)
{
    navigator->push(page({ "first" }), Route::Transition::None, QStringLiteral("/twice"));
    nextFrame();
    EXPECT_EQ(names(RemoteNavigation::instance().pageFocusNodes("/twice")), QStringList({ "first" }));
    // The walk covers every route the navigator still holds, once each.
    navigator->push(page({ "second" }), Route::Transition::None, QStringLiteral("/twice"));
    nextFrame();
    EXPECT_EQ(
        names(RemoteNavigation::instance().pageFocusNodes("/twice")), QStringList({ "first", "second" }));

    navigator->push(page({ "late" }), Route::Transition::None, QStringLiteral("/gone"));
    delete navigator.data();
    nextFrame();
    EXPECT_TRUE(RemoteNavigation::instance().pageFocusNodes("/gone").isEmpty());
}

} // namespace
