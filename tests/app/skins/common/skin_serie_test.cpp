#include "app/orlo/FakeOrloPlugin.h"
#include "app/skins/varnel/SkinScreenTest.h"
#include "corvane/BuildSettings.h"
#include "demo-service/DemoCatalogue.h"
#include "model/ContinueWatchingList.h"
#include "orlo/VideoController.h"
#include "platform/SessionKeys.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/cadrix/GridPage.h"
#include "skins/cadrix/Home.h"
#include "skins/common/SerieHeader.h"
#include "skins/common/SeriePage.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/OlvaniValues.h"
#include "skins/varnel/GridPage.h"
#include "skins/varnel/Home.h"
#include "skins/varnel/VarnelValues.h"
#include "support/ConsoleCapture.h"
#include "support/UrlCatcher.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/StarRatingBar.h"
#include "ui/actor/ActorDetail.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButton.h"
#include "ui/serie/EpisodeCard.h"
#include "ui/serie/SeasonChip.h"
#include "widget/CastWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

// A skin's series detail is its values: the screens they open and what sets
// the skin apart. The rest comes from the values too.
struct SkinCase
{
    const char *name;
    const skins::SkinValues &(*values)();
    // Whether a home or a grid of the skin shows its answer, and the grid's
    // focused poster: the two families' pages answer this differently.
    std::function<bool(QWidget *)> shown;
    std::function<std::optional<Poster>(QWidget *)> gridPoster;
    int columnWhenSeasonsArrive; // from "Watch Trailer"
};

std::ostream &operator<<(std::ostream &out, const SkinCase &c)
{
    return out << c.name;
}

bool varnelShown(QWidget *screen)
{
    if (auto *home = qobject_cast<varnel::Home *>(screen))
        return home->isDataShown();
    auto *grid = qobject_cast<varnel::GridPage *>(screen);
    return grid && grid->isDataShown();
}

std::optional<Poster> varnelGridPoster(QWidget *screen)
{
    auto *grid = qobject_cast<varnel::GridPage *>(screen);
    if (!grid || grid->cursor().posY < 0 || grid->cursor().focusedPoster() >= grid->posters().size())
        return std::nullopt;
    return grid->posters().at(grid->cursor().focusedPoster());
}

bool cadrixShown(QWidget *screen)
{
    if (auto *home = qobject_cast<cadrix::Home *>(screen))
        return home->isDataVisible();
    auto *grid = qobject_cast<cadrix::GridPage *>(screen);
    return grid && grid->isDataVisible();
}

std::optional<Poster> cadrixGridPoster(QWidget *screen)
{
    auto *grid = qobject_cast<cadrix::GridPage *>(screen);
    if (!grid || grid->cursor().posterIndex() < 0 || grid->cursor().posterIndex() >= grid->posters().size())
        return std::nullopt;
    return grid->posters().at(grid->cursor().posterIndex());
}

const std::vector<SkinCase> &skinCases()
{
    static const std::vector<SkinCase> cases = {
        { "Varnel", []() -> const skins::SkinValues & { return varnel::values(); }, varnelShown,
            varnelGridPoster, 0 },
        { "Olvani", []() -> const skins::SkinValues & { return olvani::values(); }, varnelShown,
            varnelGridPoster, 1 },
        { "Cadrix", []() -> const skins::SkinValues & { return cadrix::cadrix(); }, cadrixShown,
            cadrixGridPoster, 1 },
        { "Drumel", []() -> const skins::SkinValues & { return drumel::values(); }, cadrixShown,
            cadrixGridPoster, 1 },
        { "Nomix", []() -> const skins::SkinValues & { return nomix::values(); }, cadrixShown,
            cadrixGridPoster, 1 },
    };
    return cases;
}

QString classOf(QWidget *screen)
{
    const std::unique_ptr<QWidget> owned(screen);
    return owned ? QString::fromLatin1(owned->metaObject()->className()) : QString();
}

QByteArray apiPath(const QByteArray &endpoint)
{
    return "/api" + endpoint + build::apiKey + '/' + build::apiClientKey + '/';
}

QString genreIds(const Poster &poster)
{
    QStringList ids;
    for (const Genre &genre : poster.genres)
        ids << QString::number(genre.id.value_or(0));
    return ids.join(QLatin1Char(','));
}

// One season of five episodes, each started by another branch of the play
// rule; none has a picture.
const char *playRuleSeasons = R"([{"id": 1, "title": "Season 1", "episodes": [
    {"id": 11, "title": "Embedded", "sources": [
        {"id": 1, "type": "embed", "url": "http://127.0.0.1/page"}, {"id": 2, "type": "mp4", "url": "http://127.0.0.1/a.mp4"}]},
    {"id": 12, "title": "Streams", "sources": [
        {"id": 3, "type": "m3u8", "url": "http://127.0.0.1/b.m3u8"}, {"id": 4, "type": "youtube", "url": "http://127.0.0.1/watch"},
        {"id": 5, "type": "mp4", "url": "http://127.0.0.1/b.mp4"}]},
    {"id": 13, "title": "Refused", "sources": [{"id": 6, "type": "youtube", "url": "ftp://127.0.0.1/clip"}]},
    {"id": 14, "title": "Nothing", "sources": []},
    {"id": 15, "title": "Token", "sources": [
        {"id": 7, "type": "embed", "url": "ftp://viewer:s3cret@127.0.0.1/private?token=abc123#start"}]}]}])";

// The series detail of a skin, inside the engine's view with a stand-in
// video plug-in, so that the player really opens.
class SkinSerieTest : public SkinScreenTest, public ::testing::WithParamInterface<SkinCase>
{
protected:
    ~SkinSerieTest() override
    {
        // Players leave while the plug-in they talk to still exists.
        while (navigator.canPop())
            navigator.pop();
        settle();
    }

    const skins::SkinValues &values() const { return GetParam().values(); }
    Poster demoSerie(int id)
    {
        const QJsonArray all = QJsonDocument::fromJson(
            demo.catalogue().get({ "serie", "by", "filtres", "0", "created", "0" }).body)
                                   .array();
        for (const QJsonValue &value : all) {
            if (value.toObject()["id"].toInt() == id)
                return Poster::fromJson(value).value();
        }
        ADD_FAILURE() << "no series " << id;
        return {};
    }
    skins::SeriePage *open(const Poster &poster)
    {
        serie = qobject_cast<skins::SeriePage *>(values().screens.serieDetail(QColor(0xFF334455), poster));
        EXPECT_NE(serie, nullptr);
        push(serie, QStringLiteral("serie"));
        settle();
        return serie;
    }
    bool loaded()
    {
        return waitFor([&] {
            return !serie->isSeasonsLoading() && !serie->isCastLoading() && !serie->isRelatedLoading();
        });
    }
    QString topClass() const { return QString::fromLatin1(top()->metaObject()->className()); }
    // The classes the skin opens for a series and, from the related row, a movie.
    QString serieClass() { return classOf(values().screens.serieDetail(Qt::red, demoSerie(101))); }
    QString relatedMovieClass()
    {
        const skins::SkinScreens &screens = values().screens;
        return classOf(screens.relatedMovieDetail ? screens.relatedMovieDetail(Qt::red, Poster())
                                                  : screens.movieDetail(Poster()));
    }
    QStringList playedTypes() const
    {
        QStringList types;
        for (const Source &s : player()->sources())
            types << s.type.value_or(QString());
        return types;
    }
    // The cursor to episode `index` of the selected season, from the header.
    void toEpisode(int index)
    {
        press({ Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down });
        press(Qt::Key_Right, index);
    }

    // Holds a series' seasons answer at the server until release(), or
    // until the test ends.
    struct SeasonsGate
    {
        std::shared_ptr<QSemaphore> semaphore = std::make_shared<QSemaphore>();
        SeasonsGate() = default;
        SeasonsGate(const SeasonsGate &) = delete;
        SeasonsGate &operator=(const SeasonsGate &) = delete;
        ~SeasonsGate() { release(); }
        void release() { semaphore->release(); }
    };
    void holdSeasons(int serieId, const SeasonsGate &gate)
    {
        const QByteArray seasons
            = demo.catalogue().get({ "season", "by", "serie", QString::number(serieId) }).body;
        server.routeHandler("/api/season/by/serie/" + QByteArray::number(serieId) + "/",
            [semaphore = gate.semaphore, seasons](const FixtureRequest &) {
                semaphore->tryAcquire(1, 20000);
                return FixtureResponse::json(seasons);
            });
    }

    FakeOrloPlugin plugin { *engineView.engine() };
    skins::SeriePage *serie = nullptr;
};

} // namespace

TEST_P(SkinSerieTest, LoadsItsRowsAndPlaysTheEpisodeUnderTheCursorOfTheChosenSeason)
{
    const Poster poster = demoSerie(102); // two seasons, then one without episodes
    // The seasons answer waits at the server until the placeholder was seen.
    SeasonsGate gate;
    holdSeasons(102, gate);
    open(poster);
    EXPECT_TRUE(serie->isSeasonsPlaceholderShown());
    gate.release();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(serie->isSeasonsPlaceholderShown());
    const QStringList requests = apiRequests();
    EXPECT_TRUE(requests.contains("GET /season/by/serie/102/"));
    EXPECT_TRUE(requests.contains("GET /role/by/poster/102/"));
    EXPECT_TRUE(requests.contains("GET /movie/random/" + genreIds(poster) + "/"));
    ASSERT_EQ(serie->seasons().size(), 3);
    // The stars show the series' own rating.
    EXPECT_DOUBLE_EQ(serie->header()->stars()->rating(), poster.rating.value());
    EXPECT_TRUE(serie->header()->ratingText()->text().endsWith("/5"));
    EXPECT_EQ(serie->header()->playButton()->label(), "Season 1 | Episode 1");

    // Enter on the second chip selects it; Play still names the first season.
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Return });
    EXPECT_EQ(serie->selectedSeason(), 1);
    EXPECT_TRUE(serie->seasonChip(1)->isSelected());
    EXPECT_EQ(serie->header()->playButton()->label(), "Season 1 | Episode 1");

    // The third episode of the second season.
    press(Qt::Key_Down);
    press(Qt::Key_Right, 2);
    EXPECT_EQ(serie->posY(), 2);
    EXPECT_EQ(serie->selectedEpisode(), 2);
    press(Qt::Key_Return);
    press(Qt::Key_Select); // a repeated OK opens no second player
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(navigator.routes().size(), 2);
    EXPECT_EQ(player()->videoId(), "102");
    EXPECT_EQ(playedTypes(), QStringList({ "m3u8", "mp4" }));
    EXPECT_EQ(player()->season(), 1);
    EXPECT_EQ(player()->episode(), 2);
    EXPECT_EQ(player()->seasons().size(), 3);
    EXPECT_TRUE(serie->isPlayBusy());
    navigator.pop();
    settle();
    EXPECT_EQ(top(), serie);
    EXPECT_FALSE(serie->isPlayBusy());
    EXPECT_EQ(serie->posY(), 2);
    EXPECT_EQ(serie->posX(), 2);

    // The play button starts the selected season's first episode.
    press({ Qt::Key_Up, Qt::Key_Up, Qt::Key_Return });
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->season(), 1);
    EXPECT_EQ(player()->episode(), 0);
}

TEST_P(SkinSerieTest, WhenTheSeasonsArriveTheCursorKeepsOrLeavesTheTrailerButtonBySkin)
{
    // The seasons answer waits at the server until the cursor has moved.
    SeasonsGate gate;
    holdSeasons(101, gate);
    open(demoSerie(101));
    ASSERT_TRUE(serie->isSeasonsLoading());
    // Before the seasons: only "Watch Trailer", and Play does nothing.
    EXPECT_FALSE(serie->header()->playButton()->isVisibleTo(serie));
    ASSERT_NE(serie->episodesText(), nullptr);
    EXPECT_EQ(serie->episodesText()->text(), "No Episodes Available");
    press(Qt::Key_Return);
    EXPECT_EQ(navigator.routes().size(), 1);

    press(Qt::Key_Right);
    EXPECT_TRUE(serie->header()->trailerButton()->isFocused());
    gate.release();
    ASSERT_TRUE(waitFor([&] { return !serie->isSeasonsLoading(); }));
    const int column = GetParam().columnWhenSeasonsArrive;
    EXPECT_EQ(serie->posX(), column);
    EXPECT_EQ(serie->header()->trailerButton()->isFocused(), column == 1);
    EXPECT_EQ(serie->header()->playButton()->isFocused(), column == 0);
    EXPECT_EQ(serie->selectedSeason(), 0);
    EXPECT_EQ(serie->selectedEpisode(), 0);
}

TEST_P(SkinSerieTest, EnterOnARelatedTitleOpensTheSkinsOwnDetail)
{
    const QString serieScreen = serieClass();
    const QString movieScreen = relatedMovieClass();
    open(demoSerie(102));
    ASSERT_TRUE(loaded());
    const QList<Poster> &related = serie->related();
    const auto serieAt
        = std::find_if(related.begin(), related.end(), [](const Poster &p) { return p.isSerie(); });
    const auto movieAt
        = std::find_if(related.begin(), related.end(), [](const Poster &p) { return !p.isSerie(); });
    ASSERT_NE(serieAt, related.end());
    ASSERT_NE(movieAt, related.end());

    press(Qt::Key_Down, 4);
    press(Qt::Key_Right, int(serieAt - related.begin()));
    press(Qt::Key_Return);
    EXPECT_EQ(topClass(), serieScreen);
    EXPECT_EQ(static_cast<skins::SeriePage *>(top())->poster().id, serieAt->id);
    navigator.pop();
    settle();

    press(Qt::Key_Down); // the last row: back to its first title
    EXPECT_EQ(serie->posX(), 0);
    press(Qt::Key_Right, int(movieAt - related.begin()));
    press(Qt::Key_Return);
    EXPECT_EQ(topClass(), movieScreen);
}

TEST_P(SkinSerieTest, FromTheHomeThroughTheSeriesGridToAnEpisodeInThePlayerAndBack)
{
    const SkinCase &skin = GetParam();
    const QString serieScreen = serieClass();
    // The player keeps the list of the service the launcher stored.
    preferences().setString(SessionKeys::apiName, values().serviceName);
    push(values().screens.home(QColor(0xFF112233)), QStringLiteral("home"));
    advance(0); // the first frame: the home asks for its page
    ASSERT_TRUE(waitFor([&] { return skin.shown(top()); }));
    press(Qt::Key_Right); // the series pill
    press(Qt::Key_Return);
    QWidget *grid = top();
    advance(0);
    ASSERT_TRUE(waitFor([&] { return skin.shown(grid); }));
    press({ Qt::Key_Down, Qt::Key_Down });
    ASSERT_TRUE(skin.gridPoster(grid));
    // A series with seasons (the demo has one without).
    while (skin.gridPoster(grid)->id == 113)
        press(Qt::Key_Right);
    const Poster chosen = *skin.gridPoster(grid);
    press(Qt::Key_Return);
    ASSERT_EQ(topClass(), serieScreen);
    serie = static_cast<skins::SeriePage *>(top());
    EXPECT_EQ(serie->poster().id, chosen.id);
    ASSERT_TRUE(loaded());

    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    ASSERT_NE(player(), nullptr);
    ASSERT_TRUE(waitFor([&] { return plugin.count("open") == 1; }));
    EXPECT_EQ(player()->videoId(), QString::number(chosen.id.value()));
    // The stream reports itself and starts.
    VideoPlayer2 *playing = player();
    ASSERT_TRUE(waitFor([&] { return playing->controller()->id().has_value(); }));
    plugin.event(*playing->controller()->id(),
        mediaInfoEvent(playing->controller()->source()->toStdString(), 2400000));
    ASSERT_TRUE(waitFor([&] { return plugin.count("play") == 1; }));

    press(Qt::Key_Escape);
    EXPECT_EQ(top(), serie);
    EXPECT_FALSE(serie->isPlayBusy());
    // Leaving the player put the series first in the skin's list.
    const QJsonArray list = QJsonDocument::fromJson(
        preferences().getString(values().continueWatchingKey).value_or(QString()).toUtf8())
                                .array();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().toObject()["videoId"].toString(), QString::number(chosen.id.value()));

    press(Qt::Key_Escape);
    EXPECT_EQ(top(), grid);
}

TEST_P(SkinSerieTest, EachBranchOfThePlayRuleAndTheRefusedAddressWithoutItsSecrets)
{
    server.route(apiPath("/season/by/serie/101/"), FixtureResponse::json(playRuleSeasons));
    UrlCatcher browser;
    open(demoSerie(101));
    ASSERT_TRUE(loaded());
    // Episodes without a picture show the generic user picture.
    ASSERT_NE(serie->episodeCard(0), nullptr);
    EXPECT_EQ(serie->episodeCard(0)->picture()->url(), QUrl(QString::fromUtf8(build::noUserImageUrl)));
    ConsoleCapture console;

    toEpisode(0); // an embedded page first: the browser, even with a stream after it
    press(Qt::Key_Return);
    EXPECT_EQ(browser.opened, QList<QUrl>({ QUrl("http://127.0.0.1/page") }));
    EXPECT_EQ(top(), serie);
    EXPECT_FALSE(serie->isPlayBusy());

    toEpisode(1); // streams: the player gets them without the video-sharing one
    press(Qt::Key_Return);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(playedTypes(), QStringList({ "m3u8", "mp4" }));
    EXPECT_EQ(player()->episode(), 1);
    EXPECT_EQ(player()->season(), 0);
    navigator.pop();
    settle();

    toEpisode(2); // an address the opener refuses
    press(Qt::Key_Return);
    EXPECT_TRUE(console.lines().contains("Could not launch ftp://127.0.0.1/clip"));
    EXPECT_EQ(browser.opened.size(), 1);

    toEpisode(3);
    press(Qt::Key_Return);
    EXPECT_TRUE(console.lines().contains("No sources available"));
    EXPECT_EQ(top(), serie);

    // A refused address keeps its user, query and fragment off the console.
    toEpisode(4);
    press(Qt::Key_Return);
    EXPECT_TRUE(console.lines().contains("Could not launch ftp://127.0.0.1/private"));
    for (const QString &line : console.lines()) {
        EXPECT_FALSE(line.contains("s3cret") || line.contains("abc123") || line.contains("viewer")
            || line.contains("#start"))
            << line.toStdString();
    }
    EXPECT_FALSE(serie->isPlayBusy());
}

TEST_P(SkinSerieTest, WithoutSeasonsTheRowsSayInsteadAndNothingPlays)
{
    // Only genres: absent values write nothing, not "null".
    Poster bare;
    Genre drama;
    drama.id = 2;
    drama.title = QStringLiteral("Drama");
    bare.genres = { drama };
    EXPECT_EQ(skins::SerieHeader::metaLine(bare), "  • Drama");

    // 113 has no seasons; an unreadable seasons answer shows the same; the
    // cast answer does not read; the poster lacks values.
    for (const char *seasons : { "", R"([{"id": 1, "episodes": [{"id": 2}]}])" }) {
        SCOPED_TRACE(seasons);
        if (*seasons)
            server.route(apiPath("/season/by/serie/113/"), FixtureResponse::json(seasons));
        server.route(apiPath("/role/by/poster/113/"), FixtureResponse::json("{}"));
        Poster poster = demoSerie(113);
        poster.year.reset();
        poster.rating.reset();
        poster.classification.reset();
        ConsoleCapture console;
        open(poster);
        ASSERT_TRUE(loaded());
        settle(); // the rows' new texts show in the next turn
        EXPECT_TRUE(serie->seasons().isEmpty());
        ASSERT_NE(serie->seasonsText(), nullptr);
        EXPECT_EQ(serie->seasonsText()->text(), "No Seasons Available");
        EXPECT_TRUE(serie->seasonsText()->isVisibleTo(serie));
        ASSERT_NE(serie->episodesText(), nullptr);
        EXPECT_EQ(serie->episodesText()->text(), "No Episodes Available");
        EXPECT_TRUE(serie->episodesText()->isVisibleTo(serie));
        EXPECT_FALSE(serie->header()->playButton()->isVisibleTo(serie));
        EXPECT_TRUE(serie->cast().isEmpty());
        EXPECT_TRUE(console.lines().filter("The cast could not be read").size() == 1);
        EXPECT_FALSE(serie->header()->meta()->text().contains("null"));
        EXPECT_FALSE(serie->header()->ratingText()->isVisibleTo(serie));
        EXPECT_DOUBLE_EQ(serie->header()->stars()->rating(), 0.0);

        press(Qt::Key_Right);
        EXPECT_EQ(serie->posX(), 1);
        press(Qt::Key_Left); // "Watch Trailer" is the first button now
        EXPECT_EQ(serie->posX(), 1);
        EXPECT_FALSE(console.lines().contains("play sound"));
        press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right }); // no episodes: Right does nothing
        EXPECT_EQ(serie->posX(), 0);
        EXPECT_FALSE(console.lines().contains("play sound"));
        press(Qt::Key_Return);
        EXPECT_TRUE(console.lines().contains("Invalid episode selection"));
        press(Qt::Key_Left);
        EXPECT_TRUE(console.lines().contains("play sound"));

        // Column 2 of the header, which draws nothing, asks to sign in.
        press({ Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return });
        EXPECT_EQ(topClass(), "corvane::Login");
        while (navigator.canPop())
            navigator.pop();
        settle();
    }
}

TEST_P(SkinSerieTest, ASeasonTappedWhileTheCursorMovesOnKeepsTheCursorInsideItsEpisodes)
{
    open(demoSerie(102)); // eight episodes, then four, then none
    ASSERT_TRUE(loaded());
    ASSERT_EQ(serie->seasons().at(0).episodes.size(), 8);
    click(serie->seasonChip(1));
    EXPECT_EQ(serie->posY(), 1);
    // Before the tap's delay has run out the cursor goes to the eighth episode.
    press(Qt::Key_Down);
    press(Qt::Key_Right, 7);
    EXPECT_EQ(serie->posX(), 7);
    advance(200);
    EXPECT_EQ(serie->selectedSeason(), 1);
    EXPECT_EQ(serie->posX(), 3);
    press(Qt::Key_Return);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->episode(), 3);
}

TEST_P(SkinSerieTest, TabOntoASeasonChipChoosesItAndPlayKeepsNamingTheFirstSeason)
{
    open(demoSerie(102)); // eight episodes, then four, then none
    ASSERT_TRUE(loaded());
    ASSERT_EQ(serie->seasons().size(), 3);
    ASSERT_TRUE(serie->seasons().at(2).episodes.isEmpty());
    // The toolkit's focus moves only in the active window.
    serie->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(serie->window()));

    // From the page the traversal reaches the first chip (past whatever
    // else of the window takes Tab).
    for (int i = 0; i < 4 && !serie->seasonChip(0)->hasFocus(); ++i)
        press(Qt::Key_Tab);
    ASSERT_TRUE(serie->seasonChip(0)->hasFocus());
    EXPECT_EQ(serie->posY(), 1);
    EXPECT_EQ(serie->posX(), 0);
    press(Qt::Key_Tab);
    EXPECT_TRUE(serie->seasonChip(1)->hasFocus());
    EXPECT_EQ(serie->posY(), 1);
    EXPECT_EQ(serie->posX(), 1);
    EXPECT_EQ(serie->selectedSeason(), 1);
    EXPECT_TRUE(serie->seasonChip(1)->isFocused());
    EXPECT_TRUE(serie->seasonChip(1)->isSelected());
    EXPECT_NE(serie->episodeCard(3), nullptr);
    EXPECT_EQ(serie->episodeCard(4), nullptr);

    // The keys go on from the chosen season, the focus still on its chip;
    // back from the player, the cursor stays where the keys left it.
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Return });
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->season(), 1);
    EXPECT_EQ(player()->episode(), 1);
    navigator.pop();
    settle();
    EXPECT_EQ(serie->posY(), 2);
    EXPECT_EQ(serie->posX(), 1);

    // A season without episodes: Play stays, naming the first season, and does nothing.
    press({ Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab });
    ASSERT_TRUE(serie->seasonChip(2)->hasFocus());
    EXPECT_EQ(serie->selectedSeason(), 2);
    EXPECT_EQ(serie->episodeCard(0), nullptr);
    EXPECT_EQ(serie->episodesText(), nullptr); // an empty strip, not the no-seasons text
    EXPECT_TRUE(serie->header()->playButton()->isVisibleTo(serie));
    EXPECT_EQ(serie->header()->playButton()->label(), "Season 1 | Episode 1");
    press(Qt::Key_Up);
    EXPECT_TRUE(serie->header()->playButton()->isFocused());
    press(Qt::Key_Return);
    click(serie->header()->playButton());
    advance(100);
    EXPECT_EQ(top(), serie);
    EXPECT_FALSE(serie->isPlayBusy());

    // The tap gave the focus back to the page: Tab goes on from there, and
    // Backtab back a chip; with the first season chosen again, Play plays it.
    press({ Qt::Key_Tab, Qt::Key_Tab });
    EXPECT_EQ(serie->selectedSeason(), 1);
    press(Qt::Key_Backtab);
    EXPECT_TRUE(serie->seasonChip(0)->hasFocus());
    EXPECT_EQ(serie->selectedSeason(), 0);
    click(serie->header()->playButton());
    advance(100);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->season(), 0);
    EXPECT_EQ(player()->episode(), 0);
}

TEST_P(SkinSerieTest, TapsOnButtonsSeasonsEpisodesAndActorsMoveTheCursorAndActAfterTheirOwnDelays)
{
    UrlCatcher browser;
    const Poster poster = demoSerie(102);
    open(poster);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(waitFor([&] { return serie->castStrip()->count() > 2; }));

    click(serie->header()->trailerButton());
    EXPECT_EQ(serie->posX(), 1);
    advance(99);
    EXPECT_TRUE(browser.opened.isEmpty());
    advance(1);
    EXPECT_EQ(browser.opened, QList<QUrl>({ QUrl(poster.trailer->url.value()) }));

    // A season chip lights at once and is selected 200 ms later.
    click(serie->seasonChip(1));
    EXPECT_EQ(serie->posY(), 1);
    EXPECT_EQ(serie->posX(), 1);
    EXPECT_TRUE(serie->seasonChip(1)->isFocused());
    advance(199);
    EXPECT_EQ(serie->selectedSeason(), 0);
    advance(1);
    EXPECT_EQ(serie->selectedSeason(), 1);
    EXPECT_EQ(serie->header()->playButton()->label(), "Season 1 | Episode 1");

    click(serie->episodeCard(1));
    EXPECT_EQ(serie->posY(), 2);
    EXPECT_EQ(serie->posX(), 1);
    EXPECT_TRUE(serie->episodeCard(1)->isFocused());
    advance(249);
    EXPECT_EQ(top(), serie);
    advance(1);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->season(), 1);
    EXPECT_EQ(player()->episode(), 1);
    navigator.pop();
    settle();

    click(serie->castStrip()->member(2));
    EXPECT_EQ(serie->posY(), 3);
    EXPECT_EQ(serie->posX(), 2);
    advance(199);
    EXPECT_EQ(top(), serie);
    advance(1);
    EXPECT_EQ(topClass(), "corvane::classic::ActorDetail");
    navigator.pop();
    settle();

    // The actor opened is the one under the cursor when the delay ends;
    // with the cursor gone from the cast, nothing opens.
    click(serie->castStrip()->member(2));
    press(Qt::Key_Left);
    advance(200);
    auto *actor = screen<classic::ActorDetail>();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->actor().id, serie->cast().at(1).id);
    navigator.pop();
    settle();
    click(serie->castStrip()->member(1));
    press(Qt::Key_Up);
    advance(200);
    EXPECT_EQ(top(), serie);
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinSerieTest, ::testing::ValuesIn(skinCases()),
    [](const ::testing::TestParamInfo<SkinCase> &info) { return std::string(info.param.name); });
