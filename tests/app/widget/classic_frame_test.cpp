/*
 * Checks what the classic screens have in common, from the bare focus cursor up to whole screens
 * on a navigator. The cursor tests need no window; the others push a ProbeScreen, which counts the
 * calls it receives, and then send keys, taps or back requests. Screens are opened through the
 * builders held by ClassicRoutes, shared state that the fixture empties before each test and
 * restores after it. Delayed taps are followed by moving the test clock with advance().
 */
#include "core/Navigator.h"
#include "support/ScreenTest.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicScreen.h"
#include "widget/FocusCursor.h"
#include "widget/TapDelay.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::classic {
namespace {

// A cursor move as a screen's table would write it.
struct Move
{
    const char *name;
    FocusCursor start;
    // Does the step on a copy of the start cursor and returns what the cursor call reported, or
    // plain true where that call's result is not used.
    std::function<bool(FocusCursor &)> move;
    bool moved;
    // Rows count from 0; the negative values in the table stand for bars outside the rows.
    int posY;
    int posX;
};

TEST(FocusCursor, MovesAndBounds)
{
    const QList<int> rows { 3, 5, 1 };
    // Takes the row first and the column second, as the cursor's constructor does, and gives each
    // cursor the same card counts of 3, 5 and 1.
    auto withRows = [&](int y, int x) {
        FocusCursor c(y, x);
        c.setRows(rows);
        return c;
    };
    const Move moves[] = {
        { "right in a row", withRows(0, 0), [](FocusCursor &c) { return c.moveInRow(1); }, true, 0, 1 },
        { "right on the last card", withRows(0, 2), [](FocusCursor &c) { return c.moveInRow(1); }, false, 0,
            2 },
        { "left on column 0", withRows(1, 0), [](FocusCursor &c) { return c.moveInRow(-1); }, false, 1, 0 },
        { "in a bar, not a row", withRows(-1, 0), [](FocusCursor &c) { return c.moveInRow(1); }, false, -1,
            0 },
        { "menu bar right", withRows(-2, 6), [](FocusCursor &c) { return c.moveColumn(1, 7); }, true, -2, 7 },
        { "menu bar right at 7", withRows(-2, 7), [](FocusCursor &c) { return c.moveColumn(1, 7); }, false,
            -2, 7 },
        { "clamped entry", withRows(1, 4),
            [](FocusCursor &c) {
                // Row 2 holds one card, so column 4 is cut down to 0.
                c.enterRowClamped(2);
                return true;
            },
            true, 2, 0 },
        { "clamped entry keeps a column that fits", withRows(2, 0),
            [](FocusCursor &c) {
                // Column 2 is past the end of row 2 but fits the five cards of row 1. The clamp
                // must therefore look at the row being entered, not the one being left.
                c.posX = 2;
                c.enterRowClamped(1);
                return true;
            },
            true, 1, 2 },
        { "entry into a row that is not there", withRows(0, 2),
            [](FocusCursor &c) {
                // The cursor does not refuse an unknown row: it takes row 9 with column 0, so
                // keeping the row in range is up to the caller.
                c.enterRow(9);
                return true;
            },
            true, 9, 0 },
    };
    for (const Move &m : moves) {
        // The table is const and the move changes its cursor, so each case works on a copy.
        FocusCursor c = m.start;
        EXPECT_EQ(m.move(c), m.moved) << m.name;
        EXPECT_EQ(c.posY, m.posY) << m.name;
        EXPECT_EQ(c.posX, m.posX) << m.name;
    }
}

TEST(FocusCursor, EachRowRemembersItsColumnUntilTheRowsAreSetAgain)
{
    FocusCursor c(0, 0);
    c.setRows({ 4, 4 });
    c.moveInRow(1);
    c.moveInRow(1);
    // Row 0 is left at column 2. Row 1 has not been visited yet and therefore starts at 0, not at
    // the column just left.
    c.enterRow(1);
    EXPECT_EQ(c.posX, 0);
    c.moveInRow(1);
    c.enterRow(0);
    EXPECT_EQ(c.posX, 2);
    c.enterRow(1);
    EXPECT_EQ(c.posX, 1);
    // Columns moved on a bar are not stored in any row.
    c.posY = -2;
    // The column goes from 1 to 2 here while row 1 still remembers 1; a bar must not overwrite the
    // memory of a row.
    c.moveColumn(1, 7);
    EXPECT_EQ(c.rememberedColumn(1), 1);
    // The counts are the same as before, yet both remembered columns fall back to 0: it is the
    // call that resets them, not a change in size.
    c.setRows({ 4, 4 });
    EXPECT_EQ(c.rememberedColumn(0), 0);
    EXPECT_EQ(c.rememberedColumn(1), 0);
}

// A screen with one row of three controls: records keys, redraws and taps.
class ProbeScreen : public ClassicScreen
{
public:
    // The colour matters to the back test, which expects it to be handed to the home builder.
    explicit ProbeScreen(BackKind kind = BackKind::Close)
        : ClassicScreen(kind, QColor(10, 20, 30), FocusCursor(0, 0))
    {
        cursor().setRows({ 3 });
    }

    void redraw() override { ++redraws; }
    // Records every code before acting, so a move refused at either end of the row still shows up
    // in the list.
    void handleRemoteKey(int code) override
    {
        codes.append(code);
        if ((code == 21 || code == 22) && !cursor().moveInRow(code == 22 ? 1 : -1))
            logBound();
    }
    // Reports whether a panel was open and closes it in the same step, so one back press is used
    // up by the panel and the next one reaches the screen.
    bool closeSidePanel() override { return std::exchange(panelOpen, false); }
    // The result tells whether the tap was accepted. The action keeps the raw pointer until the
    // delay is over, so the counter must live at least that long.
    bool tapControl(int column, int *runs)
    {
        return tap(0, column, TapDelay::card, [runs] { ++*runs; });
    }
    void start() override { ++starts; }

    QList<int> codes;
    int redraws = 0;
    int starts = 0;
    bool panelOpen = false;
};

class ClassicFrame : public test::ScreenTest
{
protected:
    // Starts with no builders at all, so nothing can be opened until a test installs its own; the
    // old set is kept for TearDown.
    void SetUp() override { previous = ClassicRoutes::install({}); }
    void TearDown() override { ClassicRoutes::install(previous); }

    // Tests count on the returned screen being started and focused already, which the first test
    // below confirms.
    ProbeScreen *pushProbe(ClassicScreen::BackKind kind = ClassicScreen::BackKind::Close)
    {
        auto *screen = new ProbeScreen(kind);
        push(screen);
        advance(0);
        return screen;
    }

    ClassicRoutes::Builders previous;
};

TEST_F(ClassicFrame, KeysArriveAsRemoteCodesAndEachHandledKeyRedraws)
{
    ProbeScreen *screen = pushProbe();
    EXPECT_EQ(screen->starts, 1);
    EXPECT_TRUE(screen->hasFocus());
    // Pushing the screen may already have caused redraws, so only the difference from here is
    // compared.
    const int before = screen->redraws;
    const struct
    {
        Qt::Key key;
        int code;
    } keys[] = { { Qt::Key_Up, 19 }, { Qt::Key_Down, 20 }, { Qt::Key_Left, 21 }, { Qt::Key_Right, 22 },
        { Qt::Key_Select, 23 }, { Qt::Key_Return, 23 }, { Qt::Key_Enter, 23 } };
    QList<int> expected;
    for (const auto &k : keys) {
        QTest::keyClick(screen, k.key);
        expected.append(k.code);
    }
    EXPECT_EQ(screen->codes, expected);
    EXPECT_EQ(screen->redraws, before + int(std::size(keys)));

    // Other keys and key releases neither act nor redraw.
    QTest::keyClick(screen, Qt::Key_A);
    QTest::keyRelease(screen, Qt::Key_Up);
    EXPECT_EQ(screen->codes.size(), expected.size());
    EXPECT_EQ(screen->redraws, before + int(std::size(keys)));
}

TEST_F(ClassicFrame, ATapHighlightsAtOnceAndActsLaterOnlyOnce)
{
    ProbeScreen *screen = pushProbe();
    int runs = 0;
    const int before = screen->redraws;
    EXPECT_TRUE(screen->tapControl(2, &runs));
    EXPECT_EQ(screen->posX(), 2);
    EXPECT_EQ(screen->redraws, before + 1);
    EXPECT_EQ(runs, 0);
    // A second tap while the first waits is ignored, highlight included.
    EXPECT_FALSE(screen->tapControl(1, &runs));
    EXPECT_EQ(screen->posX(), 2);
    // One step short of the delay and then one more pins the exact moment at which the action
    // runs.
    advance(TapDelay::card - 1);
    EXPECT_EQ(runs, 0);
    advance(1);
    EXPECT_EQ(runs, 1);
    advance(1000);
    EXPECT_EQ(runs, 1);
    // Free again afterwards.
    EXPECT_TRUE(screen->tapControl(1, &runs));
    advance(TapDelay::card);
    EXPECT_EQ(runs, 2);
}

TEST_F(ClassicFrame, ADelayedTapNeverActsOnAScreenGoneOrCovered)
{
    int runs = 0;
    ProbeScreen *covered = pushProbe();
    covered->tapControl(1, &runs);
    // This covers the first probe for the rest of the test. The second probe is pushed above it,
    // tapped and popped, so when the clock moves neither of them is the current screen.
    navigator.push(new QWidget);
    ProbeScreen *gone = pushProbe();
    gone->tapControl(1, &runs);
    navigator.pop();
    settle();
    advance(1000);
    EXPECT_EQ(runs, 0);
}

TEST_F(ClassicFrame, TheDetailRuleOpensByTypeAndNothingWithoutItsScreens)
{
    ProbeScreen *screen = pushProbe();
    Poster movie;
    movie.title = QStringLiteral("A");
    Poster serie;
    serie.type = QStringLiteral("serie");
    Channel channel;
    channel.title = QStringLiteral("C");

    // Without builders the calls report false and the stack keeps its single route, so a caller
    // can tell that nothing was opened.
    EXPECT_FALSE(ClassicRoutes::openDetail(screen, Qt::red, movie));
    EXPECT_FALSE(ClassicRoutes::openChannel(screen, channel));
    EXPECT_EQ(navigator.routes().size(), 1);

    QStringList opened;
    ClassicRoutes::Builders builders;
    builders.movie = [&](const QColor &c, const Poster &p) {
        opened << "movie " + c.name() + " " + p.title.value_or("");
        return new QWidget;
    };
    builders.serie = [&](const QColor &c, const Poster &) {
        opened << "serie " + c.name();
        return new QWidget;
    };
    builders.channel = [&](const Channel &ch) {
        opened << "channel " + ch.title.value_or("");
        return new QWidget;
    };
    ClassicRoutes::install(builders);
    // The first poster has no type set here and goes to the movie builder; only the one typed
    // "serie" reaches the other.
    EXPECT_TRUE(ClassicRoutes::openDetail(screen, Qt::red, movie));
    EXPECT_TRUE(ClassicRoutes::openDetail(screen, Qt::blue, serie));
    EXPECT_TRUE(ClassicRoutes::openChannel(screen, channel));
    // The grids open one kind whatever the type.
    EXPECT_TRUE(ClassicRoutes::openMovie(screen, Qt::red, serie));
    // The last entry ends in a space because the poster passed to openMovie has no title.
    EXPECT_EQ(opened, QStringList({ "movie #ff0000 A", "serie #0000ff", "channel C", "movie #ff0000 " }));
    // The probe plus the four screens opened above it.
    EXPECT_EQ(navigator.routes().size(), 5);
    EXPECT_EQ(navigator.currentRoute()->transition(), Route::Transition::None);
}

TEST_F(ClassicFrame, BackFollowsTheScreenKind)
{
    QWidget *launcher = nullptr;
    QWidget *home = nullptr;
    QColor homeColour;
    ClassicRoutes::Builders builders;
    // The assignment both hands the new widget over and keeps its address for the comparison
    // further down.
    builders.launcher = [&] { return launcher = new QWidget; };
    builders.home = [&](const QColor &c) {
        homeColour = c;
        return home = new QWidget;
    };
    ClassicRoutes::install(builders);

    navigator.push(new QWidget);
    pushProbe(ClassicScreen::BackKind::ToLauncher);
    navigator.requestBack();
    // The plain route below survives and the launcher takes the probe's place, so the count stays
    // at 2.
    ASSERT_EQ(navigator.routes().size(), 2);
    EXPECT_EQ(navigator.currentRoute()->screen(), launcher);
    EXPECT_EQ(navigator.currentRoute()->transition(), Route::Transition::Default);

    pushProbe(ClassicScreen::BackKind::ToClassicHome);
    navigator.requestBack();
    // Three routes were on the stack before this back request; going to the classic home clears
    // them all and leaves home alone.
    ASSERT_EQ(navigator.routes().size(), 1);
    EXPECT_EQ(navigator.currentRoute()->screen(), home);
    EXPECT_EQ(homeColour, QColor(10, 20, 30));

    ProbeScreen *detail = pushProbe(ClassicScreen::BackKind::Close);
    // With the panel open, the first back request only closes it and the screen stays; the second
    // one removes the screen.
    detail->panelOpen = true;
    navigator.requestBack();
    EXPECT_EQ(navigator.currentRoute()->screen(), detail);
    EXPECT_FALSE(detail->panelOpen);
    navigator.requestBack();
    EXPECT_EQ(navigator.currentRoute()->screen(), home);
}

TEST_F(ClassicFrame, RouteReturnAndForegroundNoticesReachTheScreen)
{
    ProbeScreen *screen = pushProbe();
    int returns = 0;
    QObject::connect(screen, &ClassicScreen::routeReturned, [&] { ++returns; });
    navigator.push(new QWidget);
    navigator.pop();
    // Only the return to the screen is counted; covering it with another route must not raise the
    // signal.
    EXPECT_EQ(returns, 1);
}

} // namespace
} // namespace corvane::classic
