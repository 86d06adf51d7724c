#include "demo-service/DemoCatalogue.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/Carousel.h"
#include "toolkit/TryAgainPanel.h"
#include "ui/classic/Home.h"
#include "ui/classic/NavigationWidget.h"
#include "ui/classic/SlideWidget.h"
#include "ui/classic/Splash.h"
#include "widget/CardBase.h"
#include "widget/CardRow.h"
#include "widget/ClassicRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::classic {
namespace {

// The real classic home and intro against the demo catalogue; the screens
// they open are stand-ins named after what they were opened with.
class ClassicHome : public test::ScreenTest
{
protected:
    // Answers share a busy fixture server with the pictures it draws: wait generously.
    bool waitLong(const std::function<bool()> &condition) { return waitFor(condition, 20000); }
    void SetUp() override
    {
        ClassicRoutes::Builders b;
        b.movie = [this](const QColor &, const Poster &p) { return stand("Movie " + p.title.value_or("")); };
        b.serie = [this](const QColor &, const Poster &p) { return stand("Serie " + p.title.value_or("")); };
        b.channel = [this](const Channel &c) { return stand("ChannelDetail " + c.title.value_or("")); };
        b.launcher = [this] { return stand("Launcher"); };
        b.home = [this](const QColor &c) {
            opened << "Home " + c.name();
            return new Home(c);
        };
        b.movies = [this](const QColor &) { return stand("Movies"); };
        b.series = [this](const QColor &) { return stand("Series"); };
        b.search = [this](const QColor &) { return stand("Search"); };
        previous = ClassicRoutes::install(b);
    }
    void TearDown() override { ClassicRoutes::install(previous); }

    QWidget *stand(const QString &name)
    {
        opened << name;
        auto *screen = new QWidget;
        screen->setObjectName(name);
        return screen;
    }
    Home *openHome()
    {
        auto *home = new Home(QColor(0x20, 0x30, 0x40));
        push(home, "/classic");
        advance(0);
        EXPECT_TRUE(waitLong([&] { return home->isDataShown() || home->isError(); }));
        return home;
    }
    QStringList restRequests() const
    {
        QStringList lines = apiRequests();
        lines.removeIf([](const QString &line) { return line.startsWith("GET /images/"); });
        return lines;
    }

    QStringList opened;
    ClassicRoutes::Builders previous;
};

TEST_F(ClassicHome, LoadsOneRequestIntoAChannelRowAndOneRowPerGenre)
{
    Home *home = openHome();
    ASSERT_TRUE(home->isDataShown());
    EXPECT_EQ(restRequests(), QStringList({ "GET /first/" }));
    EXPECT_TRUE(home->hasChannelRow());
    EXPECT_GT(home->rowCount(), 2);
    EXPECT_EQ(static_cast<CardRow *>(home->row(0))->title(), "TV channels");
    EXPECT_EQ(home->posY(), -2);
    EXPECT_EQ(home->posX(), 1);
    EXPECT_TRUE(home->menuBar()->isPillFocused(1));
    // The backdrop follows the current slide while the cursor is on the bars.
    ASSERT_FALSE(home->slides().isEmpty());
    EXPECT_EQ(home->backdropAddress(), home->slides().first().image.value_or(""));
}

TEST_F(ClassicHome, CursorMovesAndRemembersEachRowsColumn)
{
    Home *home = openHome();
    struct Step
    {
        Qt::Key key;
        int times;
        int posY;
        int posX;
    };
    const Step steps[] = {
        { Qt::Key_Up, 1, -2, 1 }, // bound
        { Qt::Key_Right, 9, -2, 7 }, // past the pills to position 7
        { Qt::Key_Down, 1, -1, 7 }, // the carousel keeps the column
        { Qt::Key_Up, 1, -2, 1 }, // back on "Home"
        { Qt::Key_Down, 2, 0, 0 }, // the channel row
        { Qt::Key_Right, 2, 0, 2 }, { Qt::Key_Down, 1, 1, 0 }, { Qt::Key_Right, 1, 1, 1 },
        { Qt::Key_Down, 1, 2, 0 }, { Qt::Key_Up, 1, 1, 1 }, // row 1's own column
        { Qt::Key_Up, 1, 0, 2 }, // row 0's own column
        { Qt::Key_Up, 1, -1, 0 }, // the carousel at column 0
        { Qt::Key_Down, 1, 0, 2 }, { Qt::Key_Left, 5, 0, 0 }, // bound at 0
    };
    for (const Step &step : steps) {
        press(step.key, step.times);
        EXPECT_EQ(home->posY(), step.posY) << step.key;
        EXPECT_EQ(home->posX(), step.posX) << step.key;
    }
    EXPECT_EQ(home->focusedChannel()->title, static_cast<CardRow *>(home->row(0))->card(0)->toolTip());
    EXPECT_TRUE(home->slideWidget()->showsSummary());
    EXPECT_TRUE(home->menuBar()->isHiddenAway());
    press(Qt::Key_Down, home->rowCount() + 2);
    EXPECT_EQ(home->posY(), home->rowCount() - 1);
}

TEST_F(ClassicHome, SelectOpensTheFocusedItemAndTheMenuPages)
{
    Home *home = openHome();
    press(Qt::Key_Down, 3);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    const Poster poster = *home->focusedPoster();
    EXPECT_EQ(opened, QStringList({ QString(poster.isSerie() ? "Serie " : "Movie ") + *poster.title }));
    navigator.pop();
    settle();
    opened.clear();
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "ChannelDetail " + *home->focusedChannel()->title }));
    navigator.pop();
    settle();
    opened.clear();

    // Menu: positions without a pill do nothing; "Movie" replaces the home.
    press(Qt::Key_Up, 2);
    press(Qt::Key_Right, 4);
    press(Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    press(Qt::Key_Left, 3);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "Movies" }));
    EXPECT_EQ(routeNames().size(), 1);
}

TEST_F(ClassicHome, ATappedCardOpensLaterWithoutMovingTheHomesCursor)
{
    Home *home = openHome();
    auto *row = static_cast<CardRow *>(home->row(1));
    click(row->card(2));
    EXPECT_EQ(home->posY(), -2);
    EXPECT_TRUE(row->card(2)->isFocused());
    advance(250);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(home->posY(), -2);
}

TEST_F(ClassicHome, AFailedOrUndecodableLoadShowsTryAgainAndTryAgainReloads)
{
    for (const auto &answer : { test::FixtureResponse::text("down", 500),
             test::FixtureResponse::text("<html>maintenance</html>") }) {
        server.routePrefix("/api/first/", answer);
        Home *home = openHome();
        ASSERT_TRUE(home->isError());
        EXPECT_TRUE(home->tryAgainPanel()->isVisible());
        EXPECT_EQ(home->tryAgainPanel()->message(), "Check your Internet connection and try again!");
        press(Qt::Key_Down);
        EXPECT_TRUE(home->tryAgainPanel()->isButtonFocused());
        press(Qt::Key_Down);
        EXPECT_EQ(home->posY(), -1); // bound
        press(Qt::Key_Up);
        EXPECT_EQ(home->posX(), 0); // "Search"
        navigator.pop();
        settle();
    }
    server.routePrefix("/api/first/", test::FixtureResponse::text("down", 500));
    Home *home = openHome();
    server.routePrefix("/api/first/", test::FixtureResponse::json(demo.catalogue().get({ "first" }).body));
    QTest::mouseClick(
        home->tryAgainPanel(), Qt::LeftButton, {}, home->tryAgainPanel()->buttonRect().center());
    settle();
    EXPECT_EQ(home->posY(), -1);
    advance(100);
    ASSERT_TRUE(waitLong([&] { return home->isDataShown(); }));
    EXPECT_FALSE(home->tryAgainPanel()->isVisible());
}

TEST_F(ClassicHome, BackAlwaysLeadsToTheLauncher)
{
    openHome();
    press(Qt::Key_Down, 2);
    navigator.requestBack();
    settle();
    EXPECT_EQ(opened, QStringList({ "Launcher" }));
    EXPECT_EQ(navigator.routes().size(), 1);
}

TEST_F(ClassicHome, WithoutSlidesTheCarouselNeitherTurnsNorDividesByZero)
{
    QJsonObject page = QJsonDocument::fromJson(demo.catalogue().get({ "first" }).body).object();
    page.remove("slides");
    page.remove("channels");
    server.routePrefix("/api/first/", test::FixtureResponse::json(QJsonDocument(page).toJson()));
    Home *home = openHome();
    ASSERT_TRUE(home->isDataShown());
    EXPECT_FALSE(home->hasChannelRow());
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    advance(10000);
    EXPECT_EQ(home->slideIndex(), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(home->backdropAddress().isEmpty());
}

class ClassicIntro : public ClassicHome
{
protected:
    QJsonObject checkAnswer(const QJsonArray &values) { return QJsonObject { { "values", values } }; }
};

TEST_F(ClassicIntro, LeavesAtTheLaterOfTheCheckAndFiveSeconds)
{
    // A fast check: the home comes at 5 s.
    push(new Splash, "/splash");
    advance(0);
    ASSERT_TRUE(waitLong([&] { return restRequests().contains("GET /version/check/0/0/"); }));
    test::spin(100);
    advance(4999);
    EXPECT_EQ(qobject_cast<Splash *>(top())->stepsShown(), 10);
    EXPECT_TRUE(opened.isEmpty());
    advance(1);
    EXPECT_EQ(opened.value(0), "Home #000000");
    ASSERT_TRUE(waitLong([&] { return qobject_cast<Home *>(top()); }));
    EXPECT_EQ(navigator.routes().size(), 1);

    // A slow check: the home comes when the answer does.
    opened.clear();
    server.routePrefix("/api/version/check/", test::FixtureResponse::json("{}").withDelay(800));
    push(new Splash, "/splash");
    advance(6000);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(waitLong([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first(), "Home #000000");
}

TEST_F(ClassicIntro, StoresThePremiumStateAndSignsOutOn403)
{
    preferences().setBool(SessionKeys::loggedUser, true);
    preferences().setInt(SessionKeys::idUser, 7);
    preferences().setString(SessionKeys::nameUser, "Demo");
    server.routePrefix("/api/version/check/",
        test::FixtureResponse::json(QJsonDocument(
            checkAnswer(QJsonArray { QJsonObject { { "name", "subscription" }, { "value", "TRUE" } },
                QJsonObject { { "name", "user" }, { "value", 403 } } }))
                                        .toJson()));
    push(new Splash, "/splash");
    advance(0);
    ASSERT_TRUE(waitLong([&] { return !preferences().contains(SessionKeys::loggedUser); }));
    EXPECT_TRUE(restRequests().contains("GET /version/check/0/7/"));
    EXPECT_EQ(preferences().getString(SessionKeys::newSubscribeEnabled), "TRUE");
    EXPECT_FALSE(preferences().contains(SessionKeys::nameUser));
    EXPECT_FALSE(preferences().contains(SessionKeys::idUser));
    // Subtitle defaults are written as the launcher writes them.
    EXPECT_EQ(preferences().getInt(SessionKeys::subtitleSize), SessionKeys::defaultSubtitleSize);
}

} // namespace
} // namespace corvane::classic
