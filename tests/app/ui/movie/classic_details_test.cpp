#include "demo-service/DemoCatalogue.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "support/UrlCatcher.h"
#include "toolkit/NetworkImageView.h"
#include "ui/actor/ActorDetail.h"
#include "ui/channel/ChannelDetail.h"
#include "ui/dialogs/SourcesDialog.h"
#include "ui/dialogs/SubscribeDialog.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButton.h"
#include "ui/movie/Movie.h"
#include "ui/movie/PosterHeader.h"
#include "ui/serie/EpisodeCard.h"
#include "ui/serie/SeasonChip.h"
#include "ui/serie/Serie.h"
#include "widget/CardBase.h"
#include "widget/CastWidget.h"
#include "widget/ChannelsWidget.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicScreen.h"
#include "widget/MoviesWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace corvane::classic {
namespace {

Source source(const QString &type, const QString &url, const QString &premium = QStringLiteral("1"))
{
    Source s;
    s.type = type;
    s.url = url;
    s.premium = premium;
    s.title = type;
    return s;
}

// The real detail screens against the demo catalogue; the player, the web
// player and the account screens are stand-ins that record how they were
// opened.
class ClassicDetails : public test::ScreenTest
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
        b.actor
            = [this](const Actor &a, const QColor &) { return stand("ActorDetail " + a.name.value_or("")); };
        b.home = [this](const QColor &c) { return stand("Home " + c.name()); };
        b.player = [this](QWidget *, const PlayRequest &r) {
            played << r;
            return stand("VideoPlayer2");
        };
        b.webPlayer = [this](const QList<Source> &s) {
            webPlayed << s;
            return stand("CustomPlayerFragment");
        };
        b.login = [this] { return stand("Login"); };
        b.comments = [this](const CommunityItem &i) { return stand("Comments " + i.kind + ' ' + i.title); };
        b.reviews = [this](const CommunityItem &i) { return stand("Reviews " + i.kind + ' ' + i.title); };
        b.reviewAdd = [this](const CommunityItem &i) { return stand("ReviewAdd " + i.kind + ' ' + i.image); };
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
    // The names of the screens over the first one, bottom up.
    QStringList stack() const
    {
        QStringList names;
        for (const Route *route : navigator.routes())
            names << (route->screen() ? route->screen()->objectName() : QString());
        return names.mid(1);
    }
    void backToFirst()
    {
        while (navigator.routes().size() > 1)
            navigator.pop();
        settle();
    }

    Poster demoPoster(int id)
    {
        for (int page = 0; page < 6; ++page) {
            for (const char *kind : { "movie", "serie" }) {
                const QJsonArray all = QJsonDocument::fromJson(
                    demo.catalogue()
                        .get({ kind, "by", "filtres", "0", "created", QString::number(page) })
                        .body)
                                           .array();
                for (const QJsonValue &value : all) {
                    if (value.toObject()["id"].toInt() == id)
                        return Poster::fromJson(value).value();
                }
            }
        }
        ADD_FAILURE() << "no demo poster " << id;
        return Poster();
    }
    Channel demoChannel(int id)
    {
        const QJsonArray all
            = QJsonDocument::fromJson(demo.catalogue().get({ "first" }).body).object()["channels"].toArray();
        for (const QJsonValue &value : all) {
            if (value.toObject()["id"].toInt() == id)
                return Channel::fromJson(value).value();
        }
        ADD_FAILURE() << "no demo channel " << id;
        return Channel();
    }
    // The REST requests, without the pictures.
    QStringList restRequests() const
    {
        QStringList lines = apiRequests();
        lines.removeIf([](const QString &line) { return line.startsWith("GET /images/"); });
        return lines;
    }
    template <class T> T *open(T *screen)
    {
        push(screen, "first");
        advance(0);
        return screen;
    }

    QList<PlayRequest> played;
    QList<QList<Source>> webPlayed;
    QStringList opened;
    test::UrlCatcher browser;
    ClassicRoutes::Builders previous;
};

TEST_F(ClassicDetails, TheActorPageLoadsTheFilmographyAndShowsTheFullPicture)
{
    Actor actor;
    actor.id = 8;
    actor.name = "Ines Vale";
    actor.image = server.url("/images/uploads/cache/actor_thumb/actor-8.png").toString();
    auto *page = open(new ActorDetail(actor, Qt::darkRed));
    EXPECT_EQ(ActorDetail::fullPicture(*actor.image), server.url("/images/actor-8.png").toString());
    EXPECT_EQ(
        ActorDetail::fullPicture("http://h/a/uploads/cache/actor_thumb/uploads/cache/actor_thumb/x.png"),
        "http://h/a/x.png");
    ASSERT_TRUE(waitLong([&] { return !page->isLoadingFilms(); }));
    EXPECT_EQ(restRequests(), QStringList({ "GET /movie/by/actor/8/" }));
    // The page asks for the full picture, never the thumbnail.
    EXPECT_TRUE(waitLong([&] { return apiRequests().contains("GET /images/actor-8.png"); }));
    EXPECT_FALSE(apiRequests().contains("GET /images/uploads/cache/actor_thumb/actor-8.png"));
    ASSERT_NE(page->filmsRow(), nullptr);
    EXPECT_EQ(page->filmsRow()->title(), "Filmography");
    ASSERT_GT(page->films().size(), 1);
    EXPECT_TRUE(page->filmsRow()->card(0)->isFocused());

    // Right past the last film does nothing; select opens the focused film.
    press(Qt::Key_Right, int(page->films().size()) + 2);
    EXPECT_EQ(page->posX(), page->films().size() - 1);
    press(Qt::Key_Down);
    EXPECT_EQ(page->posY(), 1);
    press(Qt::Key_Up);
    EXPECT_TRUE(page->filmsRow()->card(page->posX())->isFocused() == false);
    press(Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    const Poster last = page->films().last();
    EXPECT_EQ(opened, QStringList({ QString(last.isSerie() ? "Serie " : "Movie ") + *last.title }));
}

TEST_F(ClassicDetails, AFailedOrUndecodableFilmographyLeavesTheRowEmpty)
{
    for (const auto &answer : { test::FixtureResponse::text("boom", 500),
             test::FixtureResponse::json("{\"a\":1}"), test::FixtureResponse::json("[1, 2]") }) {
        server.routePrefix("/api/movie/by/actor/", answer);
        Actor actor;
        actor.id = 3;
        auto *page = open(new ActorDetail(actor, Qt::black));
        ASSERT_TRUE(waitLong([&] { return !page->isLoadingFilms(); }));
        EXPECT_TRUE(page->films().isEmpty());
        ASSERT_NE(page->filmsRow(), nullptr);
        EXPECT_EQ(page->filmsRow()->count(), 0);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        EXPECT_TRUE(opened.isEmpty());
        backToFirst();
        navigator.pop();
    }
}

TEST_F(ClassicDetails, TheMovieHeaderTexts)
{
    Poster p;
    p.year = 2021;
    p.classification = "PG-13";
    p.duration = "1h 52m";
    Genre action;
    action.id = 3;
    action.title = "Action";
    Genre drama;
    drama.id = 7;
    drama.title = "Drama";
    p.genres = { action, drama };
    Movie movie(Qt::black, p);
    EXPECT_EQ(movie.genreText(), " \u2022 Action \u2022 Drama");
    EXPECT_EQ(movie.genreIdText(), "3,7");
    EXPECT_EQ(PosterHeader::metaLine(p, movie.genreText()),
        "2021 \u2022 PG-13 \u2022 1h 52m  \u2022 Action \u2022 Drama");
    Movie bare(Qt::black, Poster());
    EXPECT_EQ(bare.genreText(), "");
    EXPECT_EQ(bare.genreIdText(), "");
}

TEST_F(ClassicDetails, TheMoviePlaysByTheRuleOfItsFirstSource)
{
    const QString a = server.url("/a.m3u8").toString();
    const QString b = server.url("/b").toString();
    const QString c = server.url("/c.mp4").toString();
    const struct
    {
        const char *name;
        QList<Source> sources;
        QStringList playedTypes; // empty: nothing played
        QString browsed;
    } cases[] = {
        { "stream, youtube, stream", { source("m3u8", a), source("youtube", b), source("mp4", c) },
            { "m3u8", "mp4" }, {} },
        { "youtube first", { source("youtube", b), source("m3u8", a) }, {}, b },
        { "embed first", { source("embed", b), source("m3u8", a) }, {}, b },
        { "embed after a stream", { source("m3u8", a), source("embed", b) }, { "m3u8", "embed" }, {} },
        { "no sources", {}, {}, {} },
    };
    for (const auto &test : cases) {
        played.clear();
        browser.opened.clear();
        Poster poster;
        poster.id = 9;
        poster.title = "Night Train";
        poster.sources = test.sources;
        open(new Movie(Qt::black, poster));
        press(Qt::Key_Return);
        if (test.playedTypes.isEmpty()) {
            EXPECT_TRUE(played.isEmpty()) << test.name;
        } else {
            ASSERT_EQ(played.size(), 1) << test.name;
            QStringList types;
            for (const Source &s : played.first().sources)
                types << s.type.value_or("");
            EXPECT_EQ(types, test.playedTypes) << test.name;
            EXPECT_EQ(played.first().startIndex, 0);
            EXPECT_EQ(played.first().videoId, "Night Train");
            EXPECT_EQ(played.first().poster->id, 9);
            EXPECT_FALSE(played.first().episode.has_value());
        }
        EXPECT_EQ(
            browser.opened, test.browsed.isEmpty() ? QList<QUrl>() : QList<QUrl>({ QUrl(test.browsed) }))
            << test.name;
        backToFirst();
        navigator.pop();
    }

    // An address the opener refuses reaches the console without its user
    // info, query and fragment, which may carry tokens.
    Poster poster;
    poster.id = 9;
    poster.title = "Night Train";
    poster.sources = { source("embed", "ftp://viewer:s3cret@127.0.0.1/clip?token=abc123#start") };
    test::ConsoleCapture console;
    open(new Movie(Qt::black, poster));
    press(Qt::Key_Return);
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_EQ(
        console.lines().filter("Could not launch"), QStringList({ "Could not launch ftp://127.0.0.1/clip" }));
    for (const QString &line : console.lines())
        EXPECT_FALSE(line.contains("s3cret") || line.contains("abc123")) << line.toStdString();
}

TEST_F(ClassicDetails, TheMovieButtonRowAndItsHiddenPositions)
{
    Poster poster = demoPoster(1);
    auto *movie = open(new Movie(Qt::darkBlue, poster));
    const struct
    {
        int rights;
        bool signedIn;
        QString opens;
    } cases[] = {
        { 2, false, "Login" },
        { 3, false, "Login" },
        { 3, true, "ReviewAdd movie " + poster.image.value_or("") },
        { 4, false, "Comments movie " + *poster.title },
        { 5, false, "Reviews movie " + *poster.title },
        { 9, false, "Reviews movie " + *poster.title },
    };
    for (const auto &c : cases) {
        opened.clear();
        preferences().setBool(SessionKeys::loggedUser, c.signedIn);
        press(Qt::Key_Up); // back to column 0
        press(Qt::Key_Right, c.rights);
        EXPECT_EQ(movie->posX(), std::min(c.rights, 5));
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(movie->button(i)->isFocused()) << c.rights;
        press(Qt::Key_Return);
        EXPECT_EQ(opened, QStringList({ c.opens })) << c.rights;
        navigator.pop();
        settle();
    }
    // Up and down put the column back to 0, also at a bound.
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    EXPECT_EQ(movie->posX(), 0);
    EXPECT_TRUE(movie->button(0)->isFocused());
}

TEST_F(ClassicDetails, TheMovieOpensItsCastAndRelatedTitlesAndBackRestartsAtHome)
{
    auto *movie = open(new Movie(Qt::darkBlue, demoPoster(1)));
    ASSERT_TRUE(waitLong([&] { return !movie->isCastLoading() && !movie->isRelatedLoading(); }));
    // Both go out at once, so either may reach the server first.
    QStringList firstTwo = restRequests().mid(0, 2);
    firstTwo.sort();
    EXPECT_EQ(firstTwo,
        QStringList({ "GET /movie/random/" + movie->genreIdText() + "/", "GET /role/by/poster/1/" }));
    ASSERT_GT(movie->cast().size(), 1);
    click(movie->castStrip()->member(1));
    EXPECT_TRUE(movie->castStrip()->member(1)->isFocused());
    advance(199);
    EXPECT_TRUE(opened.isEmpty());
    advance(1);
    EXPECT_EQ(opened, QStringList({ "ActorDetail " + *movie->cast()[1].name }));
    navigator.pop();
    settle();

    opened.clear();
    press(Qt::Key_Down, 2);
    ASSERT_NE(movie->relatedRow(), nullptr);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    const Poster related = movie->related()[1];
    EXPECT_EQ(opened, QStringList({ QString(related.isSerie() ? "Serie " : "Movie ") + *related.title }));
    navigator.pop();
    settle();

    navigator.requestBack();
    settle();
    EXPECT_EQ(navigator.routes().size(), 1);
    EXPECT_EQ(top()->objectName(), QColor(Qt::darkBlue).name().prepend("Home "));
}

TEST_F(ClassicDetails, TheSeriesPlaysTheChosenSeasonAndWaitsForThePlayer)
{
    auto *serie = open(new Serie(Qt::darkGreen, demoPoster(102)));
    ASSERT_TRUE(waitLong([&] { return !serie->isSeasonsLoading(); }));
    ASSERT_GE(serie->seasons().size(), 2);
    EXPECT_EQ(serie->button(0)->label(), "Season 1 | Episode 1");
    EXPECT_TRUE(serie->button(0)->isVisible());

    // Choose the second season; the button keeps its label and plays that season.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_EQ(serie->selectedSeason(), 1);
    EXPECT_EQ(serie->button(0)->label(), "Season 1 | Episode 1");
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0].videoId, "102");
    EXPECT_EQ(played[0].episode, 0);
    EXPECT_EQ(played[0].season, 1);
    EXPECT_EQ(played[0].seasons.size(), serie->seasons().size());
    EXPECT_EQ(played[0].sources.first().url, serie->seasons()[1].episodes[0].sources.first().url);
    EXPECT_TRUE(serie->isPlayBusy());

    // While the player is open nothing else plays; closing it frees the screen.
    serie->pressRemoteKey(23);
    EXPECT_EQ(played.size(), 1);
    navigator.pop();
    settle();
    EXPECT_FALSE(serie->isPlayBusy());

    // Three cards right, up, down again: the first card, and select plays it.
    press(Qt::Key_Down, 2);
    press(Qt::Key_Right, 3);
    EXPECT_EQ(serie->selectedEpisode(), 3);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    EXPECT_EQ(serie->posX(), 0);
    press(Qt::Key_Return);
    ASSERT_EQ(played.size(), 2);
    EXPECT_EQ(played[1].episode, 0);
    navigator.pop();
    settle();

    // Two taps on an episode card within its delay open one player.
    click(serie->episodeCard(2));
    click(serie->episodeCard(2));
    advance(250);
    ASSERT_EQ(played.size(), 3);
    EXPECT_EQ(played[2].episode, 2);
}

TEST_F(ClassicDetails, TheSeriesChipsAndCardsTakeTheToolkitsFocusWhereTheCursorIs)
{
    auto *serie = open(new Serie(Qt::darkGreen, demoPoster(102)));
    ASSERT_TRUE(waitLong([&] { return !serie->isSeasonsLoading(); }));
    ASSERT_GE(serie->seasons().size(), 2);
    ASSERT_GE(serie->seasons()[1].episodes.size(), 3);
    press(Qt::Key_Down);
    EXPECT_TRUE(serie->seasonChip(0)->hasFocus());

    // The toolkit's traversal moves the cursor and chooses the season.
    press(Qt::Key_Tab);
    EXPECT_TRUE(serie->seasonChip(1)->hasFocus());
    EXPECT_EQ(serie->posY(), 1);
    EXPECT_EQ(serie->posX(), 1);
    EXPECT_EQ(serie->selectedSeason(), 1);
    EXPECT_TRUE(serie->seasonChip(1)->isFocused());
    serie->episodeCard(2)->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(serie->posY(), 2);
    EXPECT_EQ(serie->posX(), 2);
    EXPECT_EQ(serie->selectedEpisode(), 2);
    EXPECT_TRUE(serie->episodeCard(2)->isFocused());

    // Keys move the toolkit's focus with the cursor; a key move chooses no season.
    press(Qt::Key_Right);
    EXPECT_TRUE(serie->episodeCard(3)->hasFocus());
    press(Qt::Key_Up);
    EXPECT_TRUE(serie->seasonChip(0)->hasFocus());
    EXPECT_EQ(serie->selectedSeason(), 1);
    press(Qt::Key_Up);
    EXPECT_TRUE(serie->hasFocus());
    press(Qt::Key_Down, 2);
    press(Qt::Key_Return);
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0].season, 1);
    EXPECT_EQ(played[0].episode, 0);
}

TEST_F(ClassicDetails, ASeriesWithoutSeasonsShowsItsTextsAndKeepsTheCursorOnTheTrailer)
{
    server.routePrefix("/api/season/by/serie/", test::FixtureResponse::text("down", 500));
    auto *serie = open(new Serie(Qt::black, demoPoster(101)));
    ASSERT_TRUE(waitLong([&] { return !serie->isSeasonsLoading(); }));
    EXPECT_EQ(serie->seasonsText(), "No Seasons Available");
    EXPECT_EQ(serie->episodesText(), "No Episodes Available");
    EXPECT_FALSE(serie->button(0)->isVisible());
    EXPECT_FALSE(serie->button(0)->isFocused());
    press(Qt::Key_Right);
    EXPECT_TRUE(serie->button(1)->isFocused());
    press(Qt::Key_Left);
    EXPECT_EQ(serie->posX(), 1);
    press(Qt::Key_Down, 2);
    press(Qt::Key_Right);
    EXPECT_EQ(serie->posX(), 0);
    press(Qt::Key_Return);
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(ClassicDetails, TheChannelPlaysTheChosenSourceByItsRule)
{
    const QString a = server.url("/a.m3u8").toString();
    const QString y = server.url("/y").toString();
    const QString c = server.url("/c.mp4").toString();
    const struct
    {
        const char *name;
        QList<Source> sources;
        int choose;
        int startIndex; // -1: no player
        int playedCount;
        bool web;
        QString browsed;
        bool premium;
    } cases[] = {
        { "third of stream, youtube, stream", { source("m3u8", a), source("youtube", y), source("mp4", c) },
            2, 1, 2, false, {}, false },
        { "the youtube one", { source("m3u8", a), source("youtube", y), source("mp4", c) }, 1, -1, 0, false,
            y, false },
        { "embed chosen", { source("m3u8", a), source("embed", y) }, 1, -1, 0, false, y, false },
        { "dash first", { source("dash", a), source("mp4", c) }, 1, -1, 2, true, {}, false },
        { "premium 2", { source("m3u8", a, "2") }, 0, -1, 0, false, {}, true },
        { "premium 3", { source("m3u8", a, "3") }, 0, 0, 1, false, {}, false },
    };
    for (const auto &test : cases) {
        played.clear();
        webPlayed.clear();
        browser.opened.clear();
        Channel channel;
        channel.id = 12;
        channel.title = "Arena";
        channel.sources = test.sources;
        auto *detail = open(new ChannelDetail(channel));
        press(Qt::Key_Return);
        EXPECT_TRUE(detail->isSourcePanelShown()) << test.name;
        press(Qt::Key_Down, test.choose);
        press(Qt::Key_Return);
        EXPECT_FALSE(detail->isSourcePanelShown()) << test.name;
        EXPECT_EQ(detail->isPremiumPanelShown(), test.premium) << test.name;
        if (test.startIndex >= 0) {
            ASSERT_EQ(played.size(), 1) << test.name;
            EXPECT_EQ(played[0].startIndex, test.startIndex) << test.name;
            EXPECT_EQ(played[0].sources.size(), test.playedCount) << test.name;
            EXPECT_EQ(played[0].videoId, "12");
        } else {
            EXPECT_TRUE(played.isEmpty()) << test.name;
        }
        EXPECT_EQ(webPlayed.size(), test.web ? 1 : 0) << test.name;
        if (test.web) {
            EXPECT_EQ(webPlayed[0].size(), test.playedCount);
        }
        EXPECT_EQ(
            browser.opened, test.browsed.isEmpty() ? QList<QUrl>() : QList<QUrl>({ QUrl(test.browsed) }))
            << test.name;
        backToFirst();
        navigator.pop();
    }
}

TEST_F(ClassicDetails, ATapOnASourceLineChoosesItAfterItsDelay)
{
    Channel channel;
    channel.id = 4;
    channel.sources = { source("m3u8", server.url("/a.m3u8").toString()),
        source("mp4", server.url("/b.mp4").toString()) };
    auto *detail = open(new ChannelDetail(channel));
    click(detail->button(0));
    advance(100);
    ASSERT_TRUE(detail->isSourcePanelShown());
    click(reinterpret_cast<QWidget *>(detail->sourcePanel()->row(1)));
    EXPECT_EQ(detail->focusedSource(), 1);
    advance(199);
    EXPECT_TRUE(played.isEmpty());
    advance(1);
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0].startIndex, 1);
}

TEST_F(ClassicDetails, ATapOnAButtonOrChipMovesTheCursorAtOnceAndActsAfterItsOwnDelay)
{
    Poster movie;
    movie.id = 9;
    movie.title = "Night Train";
    movie.sources = { source("m3u8", server.url("/a.m3u8").toString()) };
    movie.trailer = source("youtube", "http://127.0.0.1/trailer");
    const Channel channel = demoChannel(1);
    const QString channelTitle = channel.title.value_or("");
    const auto openMovie = [&] { return open(new Movie(Qt::black, movie)); };
    const auto openChannel = [&] { return open(new ChannelDetail(channel)); };
    const auto openSerie = [&]() -> ClassicScreen * {
        auto *serie = open(new Serie(Qt::black, demoPoster(102)));
        EXPECT_TRUE(waitLong([&] { return !serie->isSeasonsLoading(); }));
        return serie;
    };
    const struct
    {
        const char *name;
        std::function<ClassicScreen *()> open;
        std::function<QWidget *(ClassicScreen *)> control;
        int posY;
        int posX;
        int delayMs; // 0: at once
        std::function<bool(ClassicScreen *)> acted;
    } cases[] = {
        { "Play movie", openMovie, [](ClassicScreen *s) { return static_cast<Movie *>(s)->button(0); }, 0, 0,
            100, [&](ClassicScreen *) { return played.size() == 1; } },
        { "Watch the trailer", openMovie, [](ClassicScreen *s) { return static_cast<Movie *>(s)->button(1); },
            0, 1, 100,
            [&](ClassicScreen *) {
                return browser.opened == QList<QUrl>({ QUrl("http://127.0.0.1/trailer") });
            } },
        { "season chip", openSerie, [](ClassicScreen *s) { return static_cast<Serie *>(s)->seasonChip(1); },
            1, 1, 200, [](ClassicScreen *s) { return static_cast<Serie *>(s)->selectedSeason() == 1; } },
        { "Comments", openChannel,
            [](ClassicScreen *s) { return static_cast<ChannelDetail *>(s)->button(4); }, 0, 4, 250,
            [&](ClassicScreen *) { return opened == QStringList({ "Comments channel " + channelTitle }); } },
        { "Reviews", openChannel, [](ClassicScreen *s) { return static_cast<ChannelDetail *>(s)->button(5); },
            0, 5, 250,
            [&](ClassicScreen *) { return opened == QStringList({ "Reviews channel " + channelTitle }); } },
        { "Add to My List", openChannel,
            [](ClassicScreen *s) { return static_cast<ChannelDetail *>(s)->button(2); }, 0, 2, 0,
            [&](ClassicScreen *) { return opened == QStringList({ "Login" }); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        opened.clear();
        browser.opened.clear();
        ClassicScreen *screen = c.open();
        // The cursor starts elsewhere: on a header column without a button.
        press(Qt::Key_Right, 3);
        QWidget *control = c.control(screen);
        ASSERT_NE(control, nullptr);
        click(control);
        EXPECT_EQ(screen->posY(), c.posY);
        EXPECT_EQ(screen->posX(), c.posX);
        if (c.delayMs > 0) {
            advance(c.delayMs - 1);
            EXPECT_FALSE(c.acted(screen));
            advance(1);
        }
        EXPECT_TRUE(c.acted(screen));
        backToFirst();
        navigator.pop();
        settle();
    }
}

TEST_F(ClassicDetails, ThePersonalListFollowsTheAnswersAndIgnoresASecondPressInFlight)
{
    Channel channel = demoChannel(1);
    auto *detail = open(new ChannelDetail(channel));
    press(Qt::Key_Right, 2);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "Login" }));
    navigator.pop();
    settle();

    preferences().setBool(SessionKeys::loggedUser, true);
    preferences().setInt(SessionKeys::idUser, 7);
    CredentialStore::instance().write(SessionKeys::tokenUser, "tok");
    server.routePrefix("/api/add/mylist/", test::FixtureResponse::text("200").withDelay(200));
    press(Qt::Key_Return);
    EXPECT_TRUE(detail->isMyListBusy());
    ASSERT_TRUE(waitLong([&] { return detail->button(2)->label() == "Loading ..."; }));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitLong([&] { return !detail->isMyListBusy(); }));
    EXPECT_EQ(detail->button(2)->label(), "Remove from List");
    QList<test::FixtureRequest> posts;
    for (const auto &request : server.requests())
        if (request.method == "POST")
            posts << request;
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].body, "key=tok&user=7&id=1&type=channel");

    server.routePrefix("/api/add/mylist/", test::FixtureResponse::text("202"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitLong([&] { return !detail->isMyListBusy(); }));
    EXPECT_EQ(detail->button(2)->label(), "Add to My List");
    server.routePrefix("/api/add/mylist/", test::FixtureResponse::text("200", 500));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitLong([&] { return !detail->isMyListBusy(); }));
    EXPECT_EQ(detail->button(2)->label(), "Add to My List");
}

TEST_F(ClassicDetails, TheChannelCursorAndBackClosePanelsFirst)
{
    QJsonArray many;
    for (int i = 0; i < 20; ++i)
        many.append(QJsonObject { { "id", 100 + i }, { "title", QString("C%1").arg(i) },
            { "categories", QJsonArray() }, { "countries", QJsonArray() }, { "sources", QJsonArray() } });
    server.routePrefix("/api/channel/random/", test::FixtureResponse::json(QJsonDocument(many).toJson()));
    Channel channel = demoChannel(3);
    Category second;
    second.id = 12;
    channel.categories << second;
    auto *detail = open(new ChannelDetail(channel));
    EXPECT_TRUE(detail->categoryIdText().endsWith(",12"));
    ASSERT_TRUE(waitLong([&] { return !detail->isRelatedLoading(); }));
    EXPECT_EQ(restRequests().first(), "GET /channel/random/" + detail->categoryIdText() + "/");
    press(Qt::Key_Right, 9);
    EXPECT_EQ(detail->posX(), 5);
    press(Qt::Key_Up);
    EXPECT_EQ(detail->posY(), 0);
    EXPECT_EQ(detail->posX(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Right, 19);
    EXPECT_EQ(detail->posX(), ChannelDetail::lastRelatedColumn);
    press(Qt::Key_Down);
    EXPECT_EQ(detail->posX(), 0);

    // Premium source: both panels, closed one by one by Back.
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_TRUE(detail->isPremiumPanelShown());
    press(Qt::Key_Return);
    ASSERT_TRUE(detail->isSourcePanelShown());
    navigator.requestBack();
    EXPECT_FALSE(detail->isPremiumPanelShown());
    EXPECT_TRUE(detail->isSourcePanelShown());
    navigator.requestBack();
    EXPECT_FALSE(detail->isSourcePanelShown());
    EXPECT_EQ(top(), detail);
    navigator.requestBack();
    settle();
    EXPECT_EQ(navigator.routes().size(), 0 + 1);
}

} // namespace
} // namespace corvane::classic
