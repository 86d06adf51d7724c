/*
 * Drives a Navigator through pushes, replacements, pops and key presses, then compares the route
 * stack, the visible top screen and the observer's event log. Screens are identified by object
 * name throughout, which lets whole stacks and event sequences be compared as string lists. A test
 * gives a screen behaviour by assigning its onKey or onBack function. Removed screens are
 * destroyed later from the event loop, so tests that follow their lifetime hold a QPointer and use
 * deletedSoon(). Transitions are checked frame by frame from grabbed pixels under a manual clock.
 */
#include "core/BackHandler.h"
#include "core/Navigator.h"
#include "core/RouteObserver.h"
#include "core/RouteReturnListener.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "toolkit/ClockAnimation.h"

#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// A page that counts the notifications it gets from the navigator and leaves key and Back handling
// to the test.
class Screen : public QWidget, public RouteReturnListener, public BackHandler
{
public:
    explicit Screen(const QString &name)
    {
        // This name is what Log and the fixture's stack() report.
        setObjectName(name);
        // A plain QWidget takes no focus by default, and setFocus() would then have no effect.
        setFocusPolicy(Qt::StrongFocus);
    }

    std::function<void(QKeyEvent *)> onKey;
    std::function<bool()> onBack;
    int poppedNext = 0;
    int foreground = 0;

    void didPopNext() override { ++poppedNext; }
    void didReturnToForeground() override { ++foreground; }
    // True means the screen dealt with Back itself. False, the result when no onBack is set,
    // leaves the navigator to pop the route.
    bool handleBack() override { return onBack ? onBack() : false; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // With onKey set the event stays accepted and goes no further, whatever the function does.
        // Otherwise QWidget's own handler ignores it and Qt offers it to the parent widget.
        if (onKey)
            onKey(event);
        else
            QWidget::keyPressEvent(event);
    }
};

// Writes each observer call as one line, the affected route first and the other one second, so
// order and arguments are checked together.
class Log : public RouteObserver
{
public:
    QStringList events;
    // A missing route is written as "-": the first push onto an empty navigator logs "push a -".
    static QString n(Route *r) { return r ? r->screen()->objectName() : QStringLiteral("-"); }
    void didPush(Route *route, Route *previous) override { events << "push " + n(route) + " " + n(previous); }
    void didPop(Route *route, Route *previous) override { events << "pop " + n(route) + " " + n(previous); }
    void didReplace(Route *newRoute, Route *oldRoute) override
    {
        events << "replace " + n(newRoute) + " " + n(oldRoute);
    }
    void didRemove(Route *route, Route *previous) override
    {
        events << "remove " + n(route) + " " + n(previous);
    }
};

// deleteLater runs only from an event loop; the test drives the loop by hand.
bool deletedSoon(const QPointer<QWidget> &widget)
{
    return test::waitUntil([&] {
        // Delivers pending deletions for whatever object they belong to. The QPointer turns null
        // once the widget is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return widget.isNull();
    });
}

class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        navigator = new Navigator;
        // The pixel positions in the transition test depend on this size: (399, 299) is the last
        // pixel and (200, 150) the centre.
        navigator->resize(400, 300);
        // Registered before the first push, so the log holds the complete history.
        navigator->addObserver(&log);
        navigator->show();
        navigator->activateWindow();
        // Visibility, focus and key delivery need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator));
    }
    // Runs before the fixture's members are destroyed, so the observer is still alive while the
    // navigator goes.
    void TearDown() override { delete navigator; }

    // Bottom route first, top route last.
    QStringList stack() const
    {
        QStringList names;
        for (Route *route : navigator->routes())
            names << route->screen()->objectName();
        return names;
    }
    // Empty both when there is no route and when the top screen exists but is not visible, so a
    // match proves that the screen is really shown.
    QString shown() const
    {
        Route *top = navigator->currentRoute();
        return top && top->screen()->isVisible() ? top->screen()->objectName() : QString();
    }

    Navigator *navigator = nullptr;
    Log log;
};

TEST_F(NavigatorTest, PushReplacePopAndRemoveUntilKeepTheStackAndDeleteScreensLater)
{
    navigator->push(new Screen("a"), Route::Transition::None, "/");
    navigator->push(new Screen("b"));
    QPointer<QWidget> b = navigator->currentRoute()->screen();
    navigator->pushReplacement(new Screen("c"), Route::Transition::Default);
    EXPECT_EQ(stack(), QStringList({ "a", "c" }));
    EXPECT_EQ(shown(), "c");
    // The replaced screen is hidden at once and deleted later.
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(deletedSoon(b));

    navigator->push(new Screen("d"));
    // Routes are removed from the top down until the predicate accepts one, and that one stays.
    // With a, c, d below the new e, d and c go and a, named "/", is kept.
    navigator->pushAndRemoveUntil(new Screen("e"), [](const Route *r) { return r->name() == "/"; });
    EXPECT_EQ(stack(), QStringList({ "a", "e" }));
    // A predicate that never accepts clears everything beneath the new route.
    navigator->pushAndRemoveUntil(new Screen("f"), [](const Route *) { return false; });
    EXPECT_EQ(stack(), QStringList({ "f" }));
    EXPECT_FALSE(navigator->canPop());
    // A refused pop returns false and adds nothing to the log compared below.
    EXPECT_FALSE(navigator->pop());
    EXPECT_EQ(shown(), "f");

    // In pushAndRemoveUntil the push is announced first, with the old top as its previous route.
    // The removals follow from the top down, each naming the route beneath it: "push e d", "remove
    // d c", "remove c a".
    EXPECT_EQ(log.events,
        QStringList({ "push a -", "push b a", "replace c b", "push d c", "push e d", "remove d c",
            "remove c a", "push f e", "remove e a", "remove a -" }));
}

TEST_F(NavigatorTest, ResultsReachTheWaitingCallerAndTheScreenBelowIsToldOfTheReturn)
{
    auto *home = new Screen("home");
    navigator->push(home, Route::Transition::None, "/");
    // Starts as a valid value, so a callback that never ran cannot be mistaken for one that
    // delivered an empty result.
    QVariant result = "unset";
    int completions = 0;
    Route *detail = navigator->push(new Screen("detail"), Route::Transition::Default, "/detail");
    EXPECT_EQ(detail->name(), "/detail");
    // The first argument ties the callback to that object's lifetime; the last part of this test
    // destroys such an object.
    detail->whenComplete(home, [&](const QVariant &value) {
        result = value;
        ++completions;
    });
    EXPECT_TRUE(detail->isCurrent());
    // The result is checked straight afterwards without running the event loop, so completion has
    // to happen inside pop().
    EXPECT_TRUE(navigator->pop(42));
    EXPECT_EQ(result, QVariant(42));
    EXPECT_EQ(home->poppedNext, 1);
    EXPECT_EQ(shown(), "home");

    // A replaced route completes with no result; the screen below is not "returned to".
    Route *second = navigator->push(new Screen("second"));
    second->whenComplete(home, [&](const QVariant &value) {
        result = value;
        ++completions;
    });
    navigator->pushReplacement(new Screen("third"));
    EXPECT_FALSE(result.isValid());
    // One completion per route: the popped one with 42, the replaced one with an invalid value.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(home->poppedNext, 1);

    // A caller that is gone hears nothing.
    auto *gone = new QObject;
    bool called = false;
    navigator->currentRoute()->whenComplete(gone, [&](const QVariant &) { called = true; });
    delete gone;
    navigator->pop();
    EXPECT_FALSE(called);
    // The screen below is still told of the return, although the waiting caller no longer exists.
    EXPECT_EQ(home->poppedNext, 2);
}

TEST_F(NavigatorTest, AScreenReplacesItselfFromInsideItsOwnKeyHandler)
{
    auto *first = new Screen("first");
    navigator->push(first, Route::Transition::None, "/");
    // The replacement runs while the screen's own keyPressEvent is on the call stack. Deleting the
    // screen at once would make the rest of this function, and the event's return path, use a
    // destroyed object.
    first->onKey = [first](QKeyEvent *event) {
        if (event->key() == Qt::Key_Return) {
            Navigator::of(first)->pushReplacement(new Screen("next"), Route::Transition::Default);
            // Still alive here: deletion waits for the event loop.
            first->setProperty("stillHere", true);
        }
    };
    QPointer<QWidget> watch(first);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    // Checked before the loop is driven: the key press has finished, yet the deletion is still
    // pending.
    ASSERT_TRUE(watch);
    EXPECT_TRUE(watch->property("stillHere").toBool());
    EXPECT_EQ(stack(), QStringList({ "next" }));
    EXPECT_TRUE(deletedSoon(watch));
    EXPECT_EQ(shown(), "next");
}

TEST_F(NavigatorTest, BackAndEscapeReachTheTopRoute)
{
    auto *home = new Screen("home");
    navigator->push(home, Route::Transition::None, "/");
    auto *detail = new Screen("detail");
    navigator->push(detail);
    // A child control holding focus does not swallow Back.
    auto *button = new QWidget(detail);
    button->setFocusPolicy(Qt::StrongFocus);
    button->show();
    button->setFocus();
    // Sent to the child rather than the screen, to show that the key finds its way up to the
    // navigator.
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_EQ(stack(), QStringList({ "home" }));

    // The last route never pops.
    QTest::keyClick(home, Qt::Key_Back);
    EXPECT_EQ(stack(), QStringList({ "home" }));

    // A screen with its own Back decides.
    auto *skin = new Screen("skin");
    // Returns true after replacing itself. If the navigator popped as well, the launcher would be
    // gone and the stack would be just "home".
    skin->onBack = [skin] {
        Navigator::of(skin)->pushReplacement(new Screen("launcher"));
        return true;
    };
    navigator->push(skin);
    QTest::keyClick(skin, Qt::Key_Back);
    EXPECT_EQ(stack(), QStringList({ "home", "launcher" }));
    // Held Back does not empty the stack.
    QTest::keyClick(navigator->currentRoute()->screen(), Qt::Key_Escape, Qt::NoModifier, -1);
    // The last argument marks the event as auto-repeat. The real press above took the launcher
    // off; this repeat must leave the newly pushed "x" in place.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    navigator->push(new Screen("x"));
    QApplication::sendEvent(navigator->currentRoute()->screen(), &repeat);
    EXPECT_EQ(stack(), QStringList({ "home", "x" }));
}

TEST_F(NavigatorTest, NamedRoutesOpenByNameAndUnknownNamesOpenNothing)
{
    // Names map to functions that build a screen, so a new screen is created when the route is
    // opened.
    navigator->setNamedRoutes({ { "/home", [] { return new Screen("launcher"); } } });
    navigator->push(new Screen("splash"), Route::Transition::None, "/");
    EXPECT_EQ(navigator->pushNamed("/nowhere"), nullptr);
    // The result also shows that the failed lookup left no route behind: one pushed by it would
    // have been replaced here, with "splash" still underneath.
    Route *home = navigator->pushReplacementNamed("/home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->name(), "/home");
    EXPECT_EQ(home->transition(), Route::Transition::Default);
    EXPECT_EQ(stack(), QStringList({ "launcher" }));
}

// A page drawn on its own ground: one colour, with a white box in the middle.
Screen *paintedPage(const QString &name, const QColor &ground)
{
    auto *page = new Screen(name);
    // Makes the widget fill itself with its palette's Window colour; otherwise the parent's
    // background would show through.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ground);
    page->setPalette(palette);
    auto *box = new QWidget(page);
    box->setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    // Centred in the 400 by 300 window: 180 + 20 = 200 and 130 + 20 = 150, the point sampled for
    // white.
    box->setGeometry(180, 130, 40, 40);
    return page;
}

TEST_F(NavigatorTest, TheDefaultTransitionDrawsTheIncomingPageFromItsFirstFrameAndNeverTheWindowsGround)
{
    // Time moves only when the test advances it, so each grabbed frame belongs to a known moment
    // of the animation.
    test::ManualClock clock;
    // The window's own light ground, which a page fading in over it would show.
    const QColor ground(0xFA, 0xFA, 0xFA);
    QPalette palette = navigator->palette();
    palette.setColor(QPalette::Window, ground);
    navigator->setPalette(palette);
    navigator->setAutoFillBackground(true);
    const QColor red(200, 0, 0), blue(0, 0, 200);
    navigator->push(paintedPage("launcher", red), Route::Transition::None, "/");
    ASSERT_EQ(navigator->transitionShown(), nullptr);

    struct Case
    {
        const char *name;
        std::function<void()> go;
        QColor incoming, outgoing;
    };
    // The cases share one stack and depend on their order: red launcher replaced by blue home, red
    // detail pushed over it, then popped back to blue home. Each outgoing colour is the previous
    // case's incoming one.
    const QList<Case> cases = {
        { "replace",
            [&] { navigator->pushReplacement(paintedPage("home", blue), Route::Transition::Default); }, blue,
            red },
        { "push", [&] { navigator->push(paintedPage("detail", red), Route::Transition::Default); }, red,
            blue },
        { "pop", [&] { navigator->pop(); }, blue, red },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.go();
        ASSERT_NE(navigator->transitionShown(), nullptr);
        QList<QColor> corners;
        // Ends when the navigator reports that no transition is shown any more; elapsed counts the
        // time advanced so far.
        for (int elapsed = 0; navigator->transitionShown(); elapsed += ClockAnimation::frameMs) {
            SCOPED_TRACE(elapsed);
            const QImage frame = navigator->grab().toImage();
            // The incoming page, its box included, from the first frame on.
            EXPECT_EQ(frame.pixelColor(200, 150), QColor(Qt::white));
            // Just above the white box, whose top edge is at 130, so this samples the incoming
            // page's own colour.
            EXPECT_EQ(frame.pixelColor(200, 110), c.incoming);
            for (const QPoint &at : { QPoint(0, 0), QPoint(399, 299), QPoint(200, 150), QPoint(200, 20) })
                EXPECT_NE(frame.pixelColor(at), ground) << at.x() << "," << at.y();
            corners << frame.pixelColor(1, 1);
            clock.advance(ClockAnimation::frameMs);
            // Also bounds the loop: a transition that never finished would fail here instead of
            // running forever.
            ASSERT_LE(elapsed, navigator->transitionDuration());
        }
        // The outgoing page shows round it at first; then the live page alone.
        ASSERT_GT(corners.size(), 3);
        // The corner still belongs to the outgoing page in the first frame, so the incoming page
        // starts out without covering the whole window.
        EXPECT_EQ(corners.first(), c.outgoing);
        const QImage last = navigator->grab().toImage();
        EXPECT_EQ(last.pixelColor(1, 1), c.incoming);
        EXPECT_EQ(last.pixelColor(200, 150), QColor(Qt::white));
    }
    EXPECT_EQ(stack(), QStringList({ "home" }));
}

TEST_F(NavigatorTest, ReturningToTheForegroundTellsOnlyTheCurrentScreen)
{
    auto *below = new Screen("below");
    auto *top = new Screen("top");
    navigator->push(below, Route::Transition::None, "/");
    navigator->push(top);
    // Emits the application's own signal by name, which avoids depending on the desktop to switch
    // windows. Going inactive first makes the following activation a real change.
    QMetaObject::invokeMethod(
        qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
    QMetaObject::invokeMethod(
        qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
    EXPECT_EQ(top->foreground, 1);
    EXPECT_EQ(below->foreground, 0);
}

} // namespace
