#include "SkinScreenTest.h"
#include "demo-service/DemoCatalogue.h"
#include "model/ContinueWatchingList.h"
#include "skins/common/ContinueWatchingRow.h"
#include "skins/common/PosterRow.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "skins/common/SlidePage.h"
#include "skins/common/UpHint.h"
#include "skins/common/WatchButton.h"
#include "skins/nomix/ChannelDetailsScreen.h"
#include "skins/olvani/GridPages.h"
#include "skins/olvani/Home.h"
#include "skins/olvani/MovieDetailScreen.h"
#include "skins/olvani/OlvaniValues.h"
#include "skins/olvani/SlideItemWidget.h"
#include "skins/olvani/TVDetailScreen.h"
#include "skins/varnel/GridPage.h"
#include "skins/varnel/Home.h"
#include "skins/varnel/MovieDetailScreen.h"
#include "skins/varnel/NavigationWidget.h"
#include "skins/varnel/SlideItemWidget.h"
#include "skins/varnel/SlideWidget.h"
#include "skins/varnel/VarnelValues.h"
#include "support/CarouselLayout.h"
#include "support/ConsoleCapture.h"
#include "toolkit/Carousel.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "widget/ChannelsWidget.h"
#include "widget/ClassicRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <atomic>
#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

struct SkinCase
{
    const char *name;
    std::function<varnel::Home *(const QColor &)> makeHome;
    const char *movieDetail; // class names the home opens
    const char *channelDetail;
    const char *listKey;
    const char *otherListKey;
    int searchColumn;
    std::function<QWidget *(const QColor &)> makeGrid; // the movies page
    std::function<QWidget *(const QColor &)> makeSeries;
    const skins::SkinValues &(*values)();
    const char *moviesClass; // the grids the bar opens
    const char *seriesClass;
    const char *searchClass;
    const char *serieDetail;
};

std::ostream &operator<<(std::ostream &out, const SkinCase &c)
{
    return out << c.name;
}

const SkinCase varnelCase { "Varnel", [](const QColor &c) { return new varnel::Home(c); },
    "corvane::varnel::MovieDetailScreen", "corvane::nomix::ChannelDetailsScreen", "varnel_continue_watching",
    "olvaniplus_continue_watching", 4, [](const QColor &c) -> QWidget * { return new varnel::Movies(c); },
    [](const QColor &c) -> QWidget * { return new varnel::Series(c); }, &varnel::values,
    "corvane::varnel::Movies", "corvane::varnel::Series", "corvane::varnel::Search",
    "corvane::varnel::Serie" };
const SkinCase olvaniCase { "Olvani", [](const QColor &c) -> varnel::Home * { return new olvani::Home(c); },
    "corvane::olvani::MovieDetailScreen", "corvane::olvani::TVDetailScreen", "olvaniplus_continue_watching",
    "varnel_continue_watching", 5, [](const QColor &c) -> QWidget * { return new olvani::Movies(c); },
    [](const QColor &c) -> QWidget * { return new olvani::Series(c); }, &olvani::values,
    "corvane::olvani::Movies", "corvane::olvani::Series", "corvane::olvani::Search",
    "corvane::olvani::Serie" };

class SkinHomeTest : public SkinScreenTest, public ::testing::WithParamInterface<SkinCase>
{
protected:
    varnel::Home *openHome()
    {
        push(GetParam().makeHome(QColor(0xFF112233)), QStringLiteral("home"));
        varnel::Home *home = screen<varnel::Home>();
        EXPECT_TRUE(waitFor([home] { return home->isDataShown() || home->isTryAgainShown(); }));
        return home;
    }
    void tapTryAgain(varnel::Home *home)
    {
        skins::SkinTryAgainPanel *panel = home->tryAgainPanel();
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->buttonRect().center());
        settle();
    }
    QString topClass() const { return QString::fromLatin1(top()->metaObject()->className()); }
    // The carousel page standing in the middle.
    skins::SlidePage *middlePage(varnel::Home *home)
    {
        Carousel *carousel = home->slideWidget()->carousel();
        for (QWidget *page : carousel->builtPages()) {
            if (qAbs(page->geometry().center().x() - carousel->width() / 2) < 2)
                return qobject_cast<skins::SlidePage *>(page);
        }
        return nullptr;
    }
    // A click on the page's watch button, through the window as a real one comes.
    void tapWatch(skins::SlidePage *page)
    {
        QRect button;
        if (auto *varnelItem = qobject_cast<varnel::SlideItemWidget *>(page))
            button = varnelItem->watchRect();
        else if (auto *olvaniItem = qobject_cast<olvani::SlideItemWidget *>(page))
            button = olvaniItem->watchButton()->geometry();
        ASSERT_TRUE(button.isValid());
        QWindow *window = engineView.windowHandle();
        QTest::mouseClick(
            window, Qt::LeftButton, {}, window->mapFromGlobal(page->mapToGlobal(button.center())));
        settle();
    }

    // A stored entry for episode 2 of season 1 of series 101, 10 minutes in.
    void storeEntry(const char *key, const QString &videoId)
    {
        const QJsonObject poster { { "id", 101 }, { "title", "Harbour Lights" }, { "type", "serie" },
            { "sources", QJsonArray() } };
        const QJsonObject source { { "type", "m3u8" }, { "url", server.baseUrl() + "/media/e2.m3u8" } };
        const QJsonObject episode { { "id", 101002 }, { "title", "Episode 2" },
            { "sources", QJsonArray { source } } };
        const QJsonObject season { { "id", 1011 }, { "title", "Season 1" },
            { "episodes", QJsonArray { episode, episode } } };
        const QJsonObject entry { { "videoId", videoId }, { "poster", poster },
            { "sources", QJsonArray { source } }, { "position", 600 }, { "duration", 2400 },
            { "episode", episode }, { "season", season }, { "seasons", QJsonArray { season } },
            { "seasonIndex", 0 }, { "episodeIndex", 1 } };
        PreferenceStore().setString(QString::fromLatin1(key),
            QString::fromUtf8(QJsonDocument(QJsonArray { entry }).toJson(QJsonDocument::Compact)));
    }
};

} // namespace

TEST_P(SkinHomeTest, LoadsTheCatalogueIntoTheCarouselAChannelRowAndGenreRows)
{
    varnel::Home *home = openHome();
    ASSERT_TRUE(home->isDataShown());
    EXPECT_EQ(apiRequests().filter("/first/"), QStringList { "GET /first/" });
    EXPECT_EQ(home->slides().size(), 6);
    ASSERT_GE(home->rows().size(), 2);
    EXPECT_FALSE(home->rows().first().has_value()); // the channel row comes first
    ASSERT_NE(home->channelRow(), nullptr);
    EXPECT_EQ(home->channelRow()->title(), "TV channels");
    EXPECT_EQ(home->posterRow(1)->titleLabel()->text(), home->rows().at(1)->title.value());
    // The cursor starts on the bar's Home item.
    EXPECT_EQ(home->cursor().posY, -2);
    EXPECT_EQ(home->cursor().posX, 1);
    EXPECT_TRUE(home->navigation()->isFocused(1));
}

TEST_P(SkinHomeTest, EnterOpensTheChannelAndThePosterOfTheRows)
{
    varnel::Home *home = openHome();
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down }); // carousel, continue-watching place, channel row
    press(Qt::Key_Right);
    EXPECT_EQ(home->cursor().posY, 0);
    EXPECT_EQ(home->cursor().posX, 1);
    EXPECT_TRUE(home->channelRow()->isRowFocused());
    press(Qt::Key_Return);
    ASSERT_EQ(topClass(), GetParam().channelDetail);
    navigator.pop();
    settle();

    press(Qt::Key_Down);
    const QList<Poster> &posters = home->rows().at(1)->posters;
    int column = 0;
    while (posters.at(column).isSerie()) {
        press(Qt::Key_Right);
        ++column;
    }
    EXPECT_EQ(home->posterRow(1)->focusedColumn(), column);
    press(Qt::Key_Return);
    EXPECT_EQ(topClass(), GetParam().movieDetail);
}

TEST_P(SkinHomeTest, SelectOnTheCarouselOpensTheMiddleSlideAfterFiftyMilliseconds)
{
    varnel::Home *home = openHome();
    press(Qt::Key_Down);
    press(Qt::Key_Right); // the carousel turns; its page-changed report names the slide
    advance(400);
    EXPECT_EQ(home->currentSlide(), 1);
    // On to the first slide whose title is a movie.
    while (!home->slides().at(home->currentSlide()).poster
        || home->slides().at(home->currentSlide()).poster->isSerie()) {
        press(Qt::Key_Right);
        advance(400);
    }
    press(Qt::Key_Return);
    EXPECT_EQ(navigator.routes().size(), 1);
    advance(50);
    ASSERT_EQ(navigator.routes().size(), 2);
    EXPECT_EQ(topClass(), GetParam().movieDetail);
}

// The slide's watch button answers a tap as the window delivers it: press and
// release at the same place, at once, as a quick click on a real screen.
TEST_P(SkinHomeTest, AQuickTapOnTheMiddleSlidesWatchButtonOpensItsTitle)
{
    varnel::Home *home = openHome();
    skins::SlidePage *middle = middlePage(home);
    ASSERT_NE(middle, nullptr);
    ASSERT_TRUE(middle->slide().poster.has_value());
    tapWatch(middle);
    advance(2 * skins::SlidePage::openStepMs);
    ASSERT_EQ(navigator.routes().size(), 2);
    const char *opened = middle->slide().poster->isSerie() ? GetParam().serieDetail : GetParam().movieDetail;
    EXPECT_EQ(topClass(), QString::fromLatin1(opened));
}

// A slide holding a channel and a title: select opens both, the channel's
// detail first and the title's on top of it; its watch button the title only.
TEST_P(SkinHomeTest, ASlideWithAChannelAndATitleOpensBothBySelectAndTheTitleAloneByItsButton)
{
    varnel::Home *home = openHome();
    press(Qt::Key_Down);
    while (
        !home->slides().at(home->currentSlide()).channel || !home->slides().at(home->currentSlide()).poster) {
        ASSERT_LT(home->currentSlide(), home->slides().size() - 1) << "the demo has such a slide";
        press(Qt::Key_Right);
        advance(400);
    }
    ASSERT_FALSE(home->slides().at(home->currentSlide()).poster->isSerie());
    press(Qt::Key_Return);
    advance(50);
    ASSERT_EQ(navigator.routes().size(), 3);
    EXPECT_EQ(QString::fromLatin1(navigator.routes().at(1)->screen()->metaObject()->className()),
        QString::fromLatin1(GetParam().channelDetail));
    EXPECT_EQ(topClass(), QString::fromLatin1(GetParam().movieDetail));
    navigator.pop();
    navigator.pop();
    settle();

    skins::SlidePage *middle = middlePage(home);
    ASSERT_NE(middle, nullptr);
    ASSERT_TRUE(middle->slide().channel.has_value());
    tapWatch(middle);
    advance(2 * skins::SlidePage::openStepMs);
    ASSERT_EQ(navigator.routes().size(), 2);
    EXPECT_EQ(topClass(), QString::fromLatin1(GetParam().movieDetail));
}

TEST_P(SkinHomeTest, TheBarReachesSearchAtTheSkinsColumnAndBackOpensTheLauncher)
{
    varnel::Home *home = openHome();
    press(Qt::Key_Right, 6);
    EXPECT_EQ(home->cursor().posX, GetParam().searchColumn);
    EXPECT_TRUE(home->navigation()->isFocused(GetParam().searchColumn));
    press(Qt::Key_Left);
    EXPECT_EQ(home->cursor().posX, GetParam().searchColumn - 1);
    if (GetParam().searchColumn == 5) {
        // Olvani's column 4 addresses nothing, so nothing is lit.
        for (int column = 0; column <= 5; ++column)
            EXPECT_FALSE(home->navigation()->isFocused(column)) << column;
    }

    press(Qt::Key_Escape);
    EXPECT_EQ(topClass(), "corvane::AndroidTVLauncher2");
    EXPECT_EQ(navigator.routes().size(), 1);
}

TEST_P(SkinHomeTest, AContinueWatchingCardReopensThePlayerForItsEntry)
{
    storeEntry(GetParam().listKey, "101");
    storeEntry(GetParam().otherListKey, "other skin");
    varnel::Home *home = openHome();
    ASSERT_EQ(home->continueWatching().size(), 1);
    EXPECT_TRUE(home->continueRow()->isVisible());
    skins::ContinueWatchingCard *card = home->continueRow()->card(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->episodeText(), "Season 1 • Episode 2");
    EXPECT_DOUBLE_EQ(card->progress(), 0.25);

    press({ Qt::Key_Down, Qt::Key_Down });
    EXPECT_EQ(home->cursor().posY, -3);
    EXPECT_TRUE(card->isFocused());
    press(Qt::Key_Return);
    VideoPlayer2 *played = player();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->videoId(), "101");
    EXPECT_EQ(played->sourceIndex(), 0);
    EXPECT_EQ(played->episode(), 1);
    EXPECT_EQ(played->season(), 0);
    EXPECT_EQ(played->seasons().size(), 1);
    ASSERT_TRUE(played->poster().has_value());
    EXPECT_EQ(played->poster()->title, "Harbour Lights");
}

TEST_P(SkinHomeTest, AFailedLoadShowsTryAgainAndARetryFillsTheRowsOnce)
{
    // Down, then an answer that is no JSON, then the catalogue.
    const QByteArray catalogue = demo.catalogue().get({ "first" }).body;
    auto mode = std::make_shared<std::atomic<int>>(0);
    server.routeHandler("/api/first/", [mode, catalogue](const FixtureRequest &) {
        switch (mode->load()) {
        case 0:
            return FixtureResponse::text("down", 503);
        case 1:
            return FixtureResponse::text("{ not json", 200);
        default:
            // Slow enough that a second retry starts before it arrives.
            return FixtureResponse::json(catalogue).withDelay(300);
        }
    });
    varnel::Home *home = openHome();
    ASSERT_TRUE(home->isTryAgainShown());
    EXPECT_TRUE(home->tryAgainPanel()->isVisible());
    press(Qt::Key_Down); // arrows do nothing while the panel shows
    EXPECT_EQ(home->cursor().posY, -2);

    mode->store(1);
    tapTryAgain(home);
    EXPECT_EQ(home->cursor().posY, -1);
    advance(100);
    ASSERT_TRUE(waitFor([&] { return apiRequests().filter("/first/").size() == 2; }));
    // An answer that cannot be read is a failure too.
    ASSERT_TRUE(waitFor([&] { return home->cursor().posY == -2; }));
    settle();
    EXPECT_TRUE(home->isTryAgainShown());

    mode->store(2);
    tapTryAgain(home);
    advance(100);
    tapTryAgain(home); // a second retry before the first has answered
    advance(100);
    ASSERT_TRUE(waitFor([&] { return home->isDataShown(); }));
    ASSERT_TRUE(waitFor([&] { return apiRequests().filter("/first/").size() == 4; }));
    settle();
    EXPECT_EQ(home->slides().size(), 6);
    EXPECT_EQ(home->rows().size(), home->cursor().rowLengths.size());
    int channelRows = 0;
    for (const auto &row : home->rows())
        channelRows += row.has_value() ? 0 : 1;
    EXPECT_EQ(channelRows, 1);
}

TEST_P(SkinHomeTest, ATappedPosterLightsInItsRowAndOpensAfterTheCardDelay)
{
    varnel::Home *home = openHome();
    skins::PosterRow *row = home->posterRow(1);
    ASSERT_NE(row, nullptr);
    int column = 0;
    while (row->posters().at(column).isSerie())
        ++column;
    row->list()->jumpToIndex(column);
    settle();
    click(row->card(column));
    EXPECT_EQ(row->focusedColumn(), column);
    EXPECT_EQ(home->cursor().posY, -2); // the home's cursor stays
    // The ring comes in over 200 ms on the clock.
    advance(100);
    EXPECT_GT(row->card(column)->focusAmount(), 0.0);
    EXPECT_LT(row->card(column)->focusAmount(), 1.0);
    advance(149);
    EXPECT_EQ(row->card(column)->focusAmount(), 1.0);
    EXPECT_EQ(navigator.routes().size(), 1);
    advance(1);
    EXPECT_EQ(topClass(), GetParam().movieDetail);

    // Back on the home, its next redraw shows the cursor's highlight alone.
    navigator.pop();
    settle();
    press(Qt::Key_Right);
    EXPECT_EQ(row->focusedColumn(), -1);
    EXPECT_FALSE(row->card(column)->isFocused());
    advance(250);
    EXPECT_EQ(row->card(column)->focusAmount(), 0.0);
}

// Every item of the home's bar answers a tap 200 ms later: a grid of the
// skin in place of the home, search on top of it, "Home" itself nothing.
TEST_P(SkinHomeTest, EveryBarItemOpensItsPageByTap)
{
    using Action = skins::NavItem::Action;
    for (const skins::NavItem &item : GetParam().values().navigation) {
        if (item.action == Action::None)
            continue;
        varnel::Home *home = openHome();
        varnel::NavigationWidget *bar = home->navigation();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(item.column).center());
        settle();
        advance(varnel::NavigationWidget::tapDelayMs - 1);
        EXPECT_EQ(top(), home);
        advance(1);
        if (item.action == Action::Home) {
            EXPECT_EQ(top(), home);
        } else {
            const char *expected = item.action == Action::Movies ? GetParam().moviesClass
                : item.action == Action::Series                  ? GetParam().seriesClass
                                                                 : GetParam().searchClass;
            EXPECT_EQ(topClass(), QString::fromLatin1(expected)) << item.column;
        }
        while (navigator.canPop())
            navigator.pop();
        settle();
    }
}

// The up arrow fades in over 200 ms when the cursor enters the rows and out
// when it leaves them; a tap on it brings the carousel back.
TEST_P(SkinHomeTest, TheUpArrowFadesWithTheCursorAndATapBringsBackTheCarousel)
{
    varnel::Home *home = openHome();
    ASSERT_TRUE(home->isDataShown());
    skins::UpHint *hint = home->upHint();
    EXPECT_EQ(hint->opacity(), 0.0);
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down }); // bar, carousel, continue watching, row 0
    ASSERT_GE(home->cursor().posY, 0);
    advance(100);
    EXPECT_GT(hint->opacity(), 0.0);
    EXPECT_LT(hint->opacity(), 1.0);
    advance(150);
    EXPECT_EQ(hint->opacity(), 1.0);
    click(hint);
    EXPECT_EQ(home->cursor().posY, -1);
    advance(250);
    EXPECT_EQ(hint->opacity(), 0.0);
}

// Growing the window, after the carousel has turned a page, lays the
// carousel out for the new size at once, without waiting for its next turn.
TEST_P(SkinHomeTest, TheCarouselFollowsTheWindowAtOnce)
{
    varnel::Home *home = openHome();
    ASSERT_TRUE(home->isDataShown());
    Carousel *carousel = home->slideWidget()->carousel();
    advance(4000 + 800);
    ASSERT_FALSE(carousel->isAnimating());
    ASSERT_EQ(carousel->currentIndex(), 1);
    expectLaidOut(carousel);
    for (const QSize size : { QSize(1920, 1080), QSize(1024, 640) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        EXPECT_EQ(home->slideWidget()->geometry(), varnel::SlideWidget::boxFor(size, home->cursor().posY));
        EXPECT_EQ(carousel->width(), size.width());
        expectLaidOut(carousel);
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinHomeTest, ::testing::Values(varnelCase, olvaniCase),
    [](const ::testing::TestParamInfo<SkinCase> &info) { return std::string(info.param.name); });

namespace {

// Pages come from a server that draws their pictures too; under a loaded
// sanitizer build that can take far longer than on a quiet machine.
constexpr int pageMs = 60000;

class SkinGridTest : public SkinHomeTest
{
};

} // namespace

TEST_P(SkinGridTest, TheHomesMoviesItemOpensTheGridWhichPagesSortsAndOpensItsPosters)
{
    openHome();
    press(Qt::Key_Right, 2); // the "Movies" pill
    press(Qt::Key_Return);
    auto *grid = screen<varnel::GridPage>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(navigator.routes().size(), 1); // it replaced the home
    ASSERT_TRUE(waitFor([&] { return grid->isDataShown(); }, pageMs));
    EXPECT_TRUE(apiRequests().contains("GET /movie/by/filtres/0/created/0/"));
    EXPECT_TRUE(grid->navigation()->isFocused(3));
    const int firstPage = int(grid->posters().size());
    ASSERT_GT(firstPage, 0);

    // 18 posters make two lines, so entering the filter bar asks for the next page.
    press(Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return grid->page() == 2; }, pageMs));
    EXPECT_TRUE(apiRequests().contains("GET /movie/by/filtres/0/created/1/"));
    EXPECT_GT(grid->posters().size(), firstPage);

    press(Qt::Key_Right, 3); // the hidden "rating" order
    press(Qt::Key_Return);
    EXPECT_EQ(grid->sortOrder(), 3);
    ASSERT_TRUE(waitFor([&] { return apiRequests().contains("GET /movie/by/filtres/0/rating/0/"); }, pageMs));
    ASSERT_TRUE(waitFor([&] { return grid->isDataShown() && grid->page() == 1; }, pageMs));

    press(Qt::Key_Down); // line 0 keeps the filter bar's column
    press(Qt::Key_Right);
    EXPECT_TRUE(grid->card(4)->isFocused());
    press(Qt::Key_Return);
    EXPECT_EQ(topClass(), GetParam().movieDetail);
    navigator.pop();
    settle();

    press(Qt::Key_Escape);
    auto *home = screen<varnel::Home>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->color(), QColor(Qt::black));
}

TEST_P(SkinGridTest, TheGenrePanelChoosesTheGenreThatTheNextLoadSends)
{
    push(GetParam().makeGrid(Qt::red), QStringLiteral("grid"));
    auto *grid = screen<varnel::GridPage>();
    ASSERT_TRUE(waitFor([&] { return grid->isDataShown() && grid->genres().size() > 2; }, pageMs));
    press(Qt::Key_Down);
    press(Qt::Key_Return); // the genre box opens the panel
    ASSERT_TRUE(grid->cursor().genresShown);
    press(Qt::Key_Down, 2);
    press(Qt::Key_Return);
    EXPECT_FALSE(grid->cursor().genresShown);
    EXPECT_EQ(grid->genreIndex(), 2);
    const qint64 id = grid->genres().at(2).id.value();
    ASSERT_TRUE(waitFor([&] {
        return apiRequests().contains(QStringLiteral("GET /movie/by/filtres/%1/created/0/").arg(id));
    }));
    // Back with the panel open closes the panel only.
    press(Qt::Key_Return);
    ASSERT_TRUE(grid->cursor().genresShown);
    press(Qt::Key_Escape);
    EXPECT_FALSE(grid->cursor().genresShown);
    EXPECT_EQ(top(), grid);
}

TEST_P(SkinGridTest, TheUpArrowShowsOnTheLinesAndThePanelGrowsOverTheMotion)
{
    ConsoleCapture console;
    push(GetParam().makeGrid(Qt::red), QStringLiteral("grid"));
    auto *grid = screen<varnel::GridPage>();
    ASSERT_TRUE(waitFor([&] { return grid->isDataShown() && grid->posters().size() > 12; }, 15000));
    skins::UpHint *hint = grid->upHint();
    const int low = 640 / 2 + 200;
    const int high = 640 / 2 + 250;
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->opacity(), 0.0);
    EXPECT_EQ(grid->gridPanel()->height(), low);

    press(Qt::Key_Down, 2); // onto line 0: the panel grows and the arrow fades in
    advance(100);
    EXPECT_GT(grid->gridPanel()->height(), low);
    EXPECT_LT(grid->gridPanel()->height(), high);
    EXPECT_GT(hint->opacity(), 0.0);
    EXPECT_LT(hint->opacity(), 1.0);
    advance(150);
    EXPECT_EQ(grid->gridPanel()->height(), high);
    EXPECT_EQ(grid->gridPanel()->geometry().bottom(), grid->height() - 1);
    EXPECT_EQ(hint->opacity(), 1.0);

    press(Qt::Key_Right);
    press(Qt::Key_Up); // back to the filter bar
    advance(250);
    EXPECT_EQ(grid->gridPanel()->height(), low);
    EXPECT_EQ(hint->opacity(), 0.0);

    // A tap on the transparent arrow brings the cursor to the filter bar, column kept.
    press(Qt::Key_Up);
    ASSERT_EQ(grid->cursor().posY, -2);
    const int column = grid->cursor().posX;
    click(hint);
    EXPECT_EQ(grid->cursor().posY, -1);
    EXPECT_EQ(grid->cursor().posX, column);
    // The movies page writes nothing of its keys on the console.
    EXPECT_FALSE(console.lines().contains(QStringLiteral("Focus Node 0 null")));
}

TEST_P(SkinGridTest, TheMoviesArrowNeedsPostersWhileTheSeriesArrowIsAlwaysThere)
{
    server.routePrefix("/api/movie/by/filtres/", FixtureResponse::json("[]"));
    push(GetParam().makeGrid(Qt::red), QStringLiteral("movies"));
    auto *movies = screen<varnel::GridPage>();
    ASSERT_TRUE(waitFor([&] { return movies->isDataShown(); }));
    EXPECT_FALSE(movies->upHint()->isVisible());
    navigator.pop();
    settle();

    server.routePrefix("/api/serie/by/filtres/", FixtureResponse::text("down", 503));
    push(GetParam().makeSeries(Qt::red), QStringLiteral("series"));
    auto *series = screen<varnel::GridPage>();
    ASSERT_TRUE(waitFor([&] { return series->cursor().tryAgainShown; }));
    EXPECT_TRUE(series->upHint()->isVisible());
    EXPECT_EQ(series->upHint()->opacity(), 0.0);
    click(series->upHint());
    EXPECT_EQ(series->cursor().posY, -1);
}

TEST_P(SkinGridTest, TheSeriesPageWritesItsKeysOnTheConsole)
{
    push(GetParam().makeSeries(Qt::red), QStringLiteral("series"));
    auto *grid = screen<varnel::GridPage>();
    ASSERT_TRUE(waitFor([&] { return grid->isDataShown() && grid->posters().size() > 3; }, 15000));
    ConsoleCapture console;
    press(Qt::Key_Up); // nothing above the bar
    press(Qt::Key_Down, 2);
    press(Qt::Key_Right, 2);
    press(Qt::Key_Up, 2);
    press(Qt::Key_Down);
    press(Qt::Key_Return); // the genre panel opens
    press(Qt::Key_Up); // its first line
    press(Qt::Key_Left);

    const QString node = QStringLiteral("Focus Node 0 null");
    auto focused = [](int poster) { return QStringLiteral("_focused_poster %1").arg(poster); };
    const QStringList expected { node, "playing sound ", focused(0), // Up on the bar
        node, focused(0), node, focused(0), // Down, Down onto line 0
        node, focused(1), node, focused(2), // Right, Right
        node, "go to slide", focused(2), node, "go to menu", focused(2), // Up, Up
        node, focused(2), node, focused(2), // Down, Enter
        node, "play sound", focused(2), // Up at the panel's first line
        node, "playing sound ", focused(2) }; // Left in the panel
    const QSet<QString> known { node, "playing sound ", "play sound", "go to slide", "go to menu" };
    QStringList written;
    for (const QString &line : console.lines()) {
        if (known.contains(line) || line.startsWith(QLatin1String("_focused_poster ")))
            written << line;
    }
    EXPECT_EQ(written, expected);
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinGridTest, ::testing::Values(varnelCase, olvaniCase),
    [](const ::testing::TestParamInfo<SkinCase> &info) { return std::string(info.param.name); });
