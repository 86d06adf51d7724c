#include "model/ContinueWatchingList.h"
#include "platform/PreferenceStore.h"
#include "skins/common/ContinueWatchingReader.h"
#include "skins/common/ContinueWatchingRow.h"
#include "skins/common/GridCursor.h"
#include "skins/common/HomeCursor.h"
#include "skins/common/PlayRule.h"
#include "skins/common/SerieCursor.h"
#include "skins/common/WideLayout.h"
#include "support/ConsoleCapture.h"
#include "widget/PlayRule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::skins;

namespace {

using K = RemoteKeys::LogicalKey;
using E = HomeCursor::Effect;

// A home with a channel row of 5, genre rows of 8 and 3, and 2 continue-watching cards.
HomeCursor homeCursor()
{
    HomeCursor cursor;
    cursor.setRows({ 5, 8, 3 });
    cursor.continueCount = 2;
    return cursor;
}

struct Step
{
    K key;
    int posY, posX;
    E effect;
};

void walk(HomeCursor &cursor, const std::vector<Step> &steps)
{
    int n = 0;
    for (const Step &step : steps) {
        const HomeCursor::Result result = cursor.press(step.key);
        EXPECT_EQ(cursor.posY, step.posY) << "step " << n;
        EXPECT_EQ(cursor.posX, step.posX) << "step " << n;
        EXPECT_EQ(result.effect, step.effect) << "step " << n;
        ++n;
    }
}

} // namespace

TEST(HomeCursorTest, WalksTheBarCarouselContinueRowAndRows)
{
    HomeCursor cursor = homeCursor();
    walk(cursor,
        {
            { K::ArrowUp, -2, 1, E::None }, // nothing above the bar
            { K::ArrowLeft, -2, 0, E::Moved }, { K::ArrowLeft, -2, 0, E::None }, // stops at the back arrow
            { K::ArrowRight, -2, 1, E::Moved }, { K::ArrowRight, -2, 2, E::Moved },
            { K::ArrowRight, -2, 3, E::Moved }, { K::ArrowRight, -2, 4, E::Moved },
            { K::ArrowRight, -2, 4, E::None }, // stops at search
            { K::ArrowDown, -1, 4, E::Moved }, // keeps the column
            { K::ArrowLeft, -1, 4, E::CarouselPrevious }, { K::ArrowRight, -1, 4, E::CarouselNext },
            { K::ArrowUp, -2, 1, E::Moved }, // back on Home
            { K::ArrowDown, -1, 1, E::Moved }, { K::ArrowDown, -3, 0, E::ContinueToStart },
            { K::ArrowRight, -3, 1, E::Moved }, { K::ArrowRight, -3, 1, E::None }, // last card
            { K::ArrowUp, -1, 1, E::Moved }, { K::ArrowDown, -3, 0, E::ContinueToStart },
            { K::ArrowDown, 0, 0, E::ScrollRow }, { K::ArrowRight, 0, 1, E::ScrollRowAndList },
            { K::ArrowDown, 1, 0, E::ScrollRowAndList }, { K::ArrowRight, 1, 1, E::ScrollRowAndList },
            { K::ArrowRight, 1, 2, E::ScrollRowAndList }, { K::ArrowDown, 2, 0, E::ScrollRowAndList },
            { K::ArrowDown, 2, 0, E::None }, // last row
            { K::ArrowUp, 1, 2, E::ScrollRowAndList }, // remembered column
            { K::ArrowUp, 0, 1, E::ScrollRowAndList },
            { K::ArrowUp, -3, 0, E::ContinueToStart }, // never straight to the carousel
            { K::ArrowDown, 0, 0, E::ScrollRow }, // starts at card 0 ...
            { K::ArrowDown, 1, 2, E::ScrollRowAndList },
            { K::ArrowUp, 0, 1, E::ScrollRowAndList }, // ... without forgetting column 1
        });
}

TEST(HomeCursorTest, RowEndsAndEmptyHomes)
{
    HomeCursor cursor = homeCursor();
    cursor.posY = 2;
    cursor.posX = 0;
    walk(cursor,
        {
            { K::ArrowLeft, 2, 0, E::None },
            { K::ArrowRight, 2, 1, E::ScrollRowAndList },
            { K::ArrowRight, 2, 2, E::ScrollRowAndList },
            { K::ArrowRight, 2, 2, E::None },
        });

    HomeCursor empty;
    empty.posY = -1;
    walk(empty, { { K::ArrowDown, -1, 1, E::None } }); // no rows: the carousel is the bottom

    HomeCursor noContinue;
    noContinue.setRows({ 4 });
    noContinue.posY = -1;
    // The continue-watching place is entered even when it has no card.
    walk(noContinue,
        { { K::ArrowDown, -3, 0, E::ContinueToStart }, { K::ArrowRight, -3, 0, E::None },
            { K::ArrowDown, 0, 0, E::ScrollRow } });

    HomeCursor failed = homeCursor();
    failed.tryAgainShown = true;
    walk(failed, { { K::ArrowDown, -2, 1, E::None }, { K::ArrowRight, -2, 1, E::None } });
}

TEST(HomeCursorTest, OlvaniStyleBarReachesColumnFive)
{
    HomeCursor cursor = homeCursor();
    cursor.navigationLastColumn = 5;
    cursor.posX = 3;
    walk(cursor,
        { { K::ArrowRight, -2, 4, E::Moved }, { K::ArrowRight, -2, 5, E::Moved },
            { K::ArrowRight, -2, 5, E::None } });
}

TEST(HomeCursorTest, EnterActionsInTheirOrderAndPlace)
{
    using A = HomeCursor::EnterAction;
    struct Case
    {
        int posY, posX;
        bool tryAgain;
        HomeCursor::EnterContext context;
        QList<A> expected;
    };
    HomeCursor::EnterContext none;
    HomeCursor::EnterContext slides;
    slides.hasSlides = true;
    HomeCursor::EnterContext search;
    search.atSearch = true;
    HomeCursor::EnterContext movies;
    movies.atMovies = true;
    HomeCursor::EnterContext series;
    series.atSeries = true;
    HomeCursor::EnterContext channels;
    channels.firstRowIsChannels = true;
    const std::vector<Case> cases = {
        { -2, 4, false, search, { A::Search } }, { -2, 3, false, movies, { A::Movies } },
        { -2, 2, false, series, { A::Series } }, { -2, 1, false, none, {} },
        { -1, 1, false, slides, { A::OpenSlide } }, { -1, 1, false, none, {} }, // no slides
        { -1, 1, true, slides, { A::TryAgain } }, // the panel hides the carousel
        { -2, 3, true, movies, { A::Movies } }, // the bar still works
        { 0, 2, false, none, { A::MovieDetail } }, { 0, 2, false, channels, { A::ChannelDetail } },
        { 1, 0, false, channels, { A::MovieDetail } }, { -3, 1, false, none, { A::ContinueWatching } },
        { -3, 2, false, none, {} }, // no card there
    };
    for (const Case &c : cases) {
        HomeCursor cursor = homeCursor();
        cursor.posY = c.posY;
        cursor.posX = c.posX;
        cursor.tryAgainShown = c.tryAgain;
        EXPECT_EQ(cursor.enterActions(c.context), c.expected) << c.posY << "," << c.posX;
    }
}

TEST(SkinLayerTest, FormatsDurationsAsMinutesAndSeconds)
{
    const std::vector<std::pair<qint64, const char *>> cases = { { 0, "00:00" }, { 5, "00:05" },
        { 59, "00:59" }, { 600, "10:00" }, { 3725, "62:05" }, { 6000, "100:00" } };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(ContinueWatchingRow::formatDuration(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(SkinLayerTest, WideFromEightHundredAndOne)
{
    EXPECT_FALSE(isWide(800));
    EXPECT_TRUE(isWide(801));
}

namespace {

Source source(const char *type, const char *url)
{
    Source s;
    s.type = QString::fromLatin1(type);
    s.url = QString::fromLatin1(url);
    return s;
}

QStringList urls(const QList<Source> &sources)
{
    QStringList list;
    for (const Source &s : sources)
        list << s.url.value_or(QString());
    return list;
}

} // namespace

TEST(PlayRuleTest, DecidesPerDetailScreen)
{
    const PlayRule::Options movie; // the skins' movie and television details
    PlayRule::Options channelAsIs; // a channel detail that hands every source on
    channelAsIs.externalFirstSource = false;
    channelAsIs.dropYoutube = false;
    using O = PlayRule::Outcome;
    struct Case
    {
        const char *name;
        PlayRule::Options options;
        QList<Source> sources;
        O outcome;
        QStringList played;
        QString external;
    };
    const Source hls = source("m3u8", "http://a/1.m3u8");
    const Source tube = source("youtube", "https://y/1");
    const Source embed = source("embed", "https://e/1");
    const std::vector<Case> cases = {
        { "stream then youtube", movie, { hls, tube }, O::Player, { "http://a/1.m3u8" }, {} },
        { "embed first", movie, { embed, hls }, O::External, {}, "https://e/1" },
        { "youtube first", movie, { tube, hls }, O::External, {}, "https://y/1" },
        { "no sources", movie, {}, O::Nothing, {}, {} },
        { "as is, youtube first", channelAsIs, { tube, hls }, O::Player, { "https://y/1", "http://a/1.m3u8" },
            {} },
        { "as is, none", channelAsIs, {}, O::Nothing, {}, {} },
    };
    for (const Case &c : cases) {
        const PlayRule::Decision decision = PlayRule::decide(c.sources, c.options);
        EXPECT_EQ(decision.outcome, c.outcome) << c.name;
        EXPECT_EQ(urls(decision.sources), c.played) << c.name;
        EXPECT_EQ(decision.external.toString(), c.external) << c.name;
    }
}

// Addresses come from the server and may carry tokens: a refused one reaches
// the console without its user info, query and fragment, whichever screen set
// refused it.
TEST(PlayRuleTest, ARefusedAddressReachesTheConsoleWithoutWhatMayCarryATokenInEveryScreenSet)
{
    const struct
    {
        const char *address;
        const char *logged;
    } cases[] = {
        { "ftp://127.0.0.1/clip", "Could not launch ftp://127.0.0.1/clip" },
        { "ftp://viewer:s3cret@127.0.0.1/private?token=abc123#start",
            "Could not launch ftp://127.0.0.1/private" },
        { "player://host/watch?key=abc123&session=s3cret", "Could not launch player://host/watch" },
        { "intent://viewer@host/open#s3cret", "Could not launch intent://host/open" },
    };
    PlayRule::Options logged;
    logged.logRefusal = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        test::ConsoleCapture console;
        EXPECT_FALSE(classic::PlayRule::openExternally(QString::fromLatin1(c.address)));
        EXPECT_EQ(PlayRule::play(nullptr, { source("embed", c.address) }, QStringLiteral("1"), {}, logged),
            PlayRule::Outcome::ExternalRefused);
        EXPECT_EQ(console.lines().filter("Could not launch"), QStringList({ c.logged, c.logged }));
        for (const QString &line : console.lines())
            EXPECT_FALSE(line.contains("s3cret") || line.contains("abc123")) << line.toStdString();
    }
}

TEST(ContinueWatchingReaderTest, DropsOnlyBadEntriesAndThoseWithNothingToPlay)
{
    QTemporaryDir folder;
    PreferenceStore::setDirectory(folder.path());
    const QJsonObject poster { { "id", 1 }, { "title", "Night Train" }, { "sources", QJsonArray() } };
    const QJsonObject good { { "videoId", "Night Train" }, { "poster", poster },
        { "sources", QJsonArray { QJsonObject { { "type", "m3u8" }, { "url", "http://a/1.m3u8" } } } },
        { "position", 30 }, { "duration", 0 } };
    const QJsonObject silent { { "videoId", "Silent" }, { "poster", poster }, { "sources", QJsonArray() } };
    const QJsonArray stored { 7, QJsonObject { { "videoId", "no poster" } }, good, silent };
    PreferenceStore().setString(
        "varnel_continue_watching", QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    PreferenceStore().setString("olvaniplus_continue_watching", "{not json");

    const QList<ContinueWatchingEntry> entries = ContinueWatchingReader::read("varnel_continue_watching");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].videoId, "Night Train");
    EXPECT_TRUE(ContinueWatchingReader::read("olvaniplus_continue_watching").isEmpty());
    EXPECT_TRUE(ContinueWatchingReader::read("cadrix_video_continue_watching").isEmpty());

    // A stored duration of 0 draws an empty bar rather than dividing by it.
    Style style;
    ContinueWatchingCard card(style, entries[0]);
    EXPECT_EQ(card.progress(), 0.0);
    EXPECT_EQ(card.episodeText(), QString());
}

namespace {

using GE = GridCursor::Effect;

struct GridStep
{
    K key;
    int posY, posX;
    GE effect;
    bool loadMore = false;
};

void walkGrid(GridCursor &cursor, const std::vector<GridStep> &steps)
{
    int n = 0;
    for (const GridStep &step : steps) {
        const GridCursor::Result result = cursor.press(step.key);
        EXPECT_EQ(cursor.posY, step.posY) << "step " << n;
        EXPECT_EQ(cursor.posX, step.posX) << "step " << n;
        EXPECT_EQ(result.effect, step.effect) << "step " << n;
        EXPECT_EQ(result.loadMore, step.loadMore) << "step " << n;
        ++n;
    }
}

} // namespace

TEST(GridCursorTest, LinesOfTwelvePagingAndTheBars)
{
    GridCursor cursor; // the movies page: starts on its own pill, column 3
    cursor.setPosterCount(30);
    EXPECT_EQ(cursor.lines(), 3);
    EXPECT_EQ(cursor.lineCount(2), 6);
    walkGrid(cursor,
        {
            { K::ArrowLeft, -2, 2, GE::Moved },
            { K::ArrowLeft, -2, 1, GE::Moved },
            { K::ArrowLeft, -2, 1, GE::None }, // never onto the back arrow
            { K::ArrowDown, -1, 0, GE::Moved },
            { K::ArrowRight, -1, 1, GE::Moved },
            { K::ArrowRight, -1, 2, GE::Moved },
            { K::ArrowRight, -1, 3, GE::Moved },
            { K::ArrowRight, -1, 4, GE::Moved },
            { K::ArrowRight, -1, 5, GE::Moved },
            { K::ArrowRight, -1, 6, GE::Moved },
            { K::ArrowRight, -1, 6, GE::None },
            { K::ArrowUp, -2, 3, GE::Moved }, // back on this page's pill
            { K::ArrowDown, -1, 0, GE::Moved },
            { K::ArrowDown, 0, 0, GE::Scroll, true }, // three lines before the end
            { K::ArrowRight, 0, 1, GE::Scroll },
        });
    cursor.posX = 9;
    walkGrid(cursor,
        { { K::ArrowDown, 1, 9, GE::Scroll }, { K::ArrowDown, 2, 5, GE::Scroll },
            { K::ArrowRight, 2, 5, GE::None }, { K::ArrowDown, 2, 5, GE::None },
            { K::ArrowUp, 1, 5, GE::Scroll } });

    GridCursor twoLines;
    twoLines.setPosterCount(24);
    walkGrid(twoLines, { { K::ArrowDown, -1, 0, GE::Moved, true } });
    GridCursor oneLine;
    oneLine.setPosterCount(12);
    walkGrid(oneLine, { { K::ArrowDown, -1, 0, GE::Moved }, { K::ArrowDown, 0, 0, GE::Scroll } });
    GridCursor empty;
    walkGrid(empty, { { K::ArrowDown, -1, 0, GE::Moved }, { K::ArrowDown, -1, 0, GE::None } });
}

TEST(GridCursorTest, TryAgainGenrePanelAndAShorterList)
{
    GridCursor failed;
    failed.tryAgainShown = true;
    failed.posY = -1;
    failed.posX = 4;
    walkGrid(failed,
        { { K::ArrowRight, -1, 4, GE::None }, { K::ArrowUp, -2, 0, GE::Moved },
            { K::ArrowUp, -2, 0, GE::None }, { K::ArrowDown, -1, 0, GE::Moved } });

    GridCursor panel;
    panel.genresShown = true;
    panel.genreCount = 3;
    EXPECT_EQ(panel.press(K::ArrowDown).effect, GE::GenreMoved);
    EXPECT_EQ(panel.press(K::ArrowDown).effect, GE::GenreMoved);
    EXPECT_EQ(panel.press(K::ArrowDown).effect, GE::None);
    EXPECT_EQ(panel.genreCursor, 2);
    EXPECT_EQ(panel.press(K::ArrowLeft).effect, GE::None);

    GridCursor shrinking;
    shrinking.setPosterCount(30);
    shrinking.posY = 2;
    shrinking.posX = 5;
    shrinking.setPosterCount(14); // another genre: line 1 holds two
    EXPECT_EQ(shrinking.posY, 1);
    EXPECT_EQ(shrinking.posX, 1);
}

namespace {

struct SerieStep
{
    K key;
    int posY, posX;
    bool edge;
    int pageRow; // -1: no page scroll
    int strip; // -1: no strip scroll
    int episode; // -1: the selected episode stays
};

void walk(SerieCursor &cursor, const std::vector<SerieStep> &steps)
{
    int n = 0;
    for (const SerieStep &step : steps) {
        const SerieCursor::Result result = cursor.press(step.key);
        EXPECT_EQ(cursor.posY, step.posY) << "step " << n;
        EXPECT_EQ(cursor.posX, step.posX) << "step " << n;
        EXPECT_EQ(result.edge, step.edge) << "step " << n;
        EXPECT_EQ(result.pageRow.value_or(-1), step.pageRow) << "step " << n;
        EXPECT_EQ(result.stripIndex.value_or(-1), step.strip) << "step " << n;
        EXPECT_EQ(result.selectEpisode.value_or(-1), step.episode) << "step " << n;
        EXPECT_TRUE(result.redraw) << "step " << n;
        ++n;
    }
}

// Two seasons, four episodes in the selected one, three cast members, two related titles.
SerieCursor serieCursor()
{
    SerieCursor cursor;
    cursor.setLength(SerieCursor::Seasons, 2);
    cursor.setLength(SerieCursor::Episodes, 4);
    cursor.setLength(SerieCursor::Cast, 3);
    cursor.setLength(SerieCursor::Related, 2);
    return cursor;
}

} // namespace

TEST(SerieCursorTest, KeysWalkTheRowsAndScrollThePageAndStrips)
{
    SerieCursor cursor = serieCursor();
    walk(cursor,
        {
            { K::ArrowUp, 0, 0, true, -1, -1, -1 },
            { K::ArrowRight, 0, 1, false, -1, -1, -1 },
            { K::ArrowRight, 0, 2, false, -1, -1, -1 },
            { K::ArrowRight, 0, 3, false, -1, -1, -1 },
            { K::ArrowRight, 0, 4, false, -1, -1, -1 },
            { K::ArrowRight, 0, 5, false, -1, -1, -1 },
            { K::ArrowRight, 0, 5, true, -1, -1, -1 },
            { K::ArrowUp, 0, 0, true, -1, -1, -1 }, // only back to Play
            { K::ArrowDown, 1, 0, false, 0, 0, -1 }, // the page stays on the header
            { K::ArrowRight, 1, 1, false, -1, 1, -1 },
            { K::ArrowRight, 1, 1, true, -1, -1, -1 },
            { K::ArrowDown, 2, 0, false, 2, 0, -1 },
            { K::ArrowRight, 2, 1, false, -1, 1, 1 },
            { K::ArrowRight, 2, 2, false, -1, 2, 2 },
            { K::ArrowLeft, 2, 1, false, -1, 1, 1 },
            { K::ArrowUp, 1, 0, false, 0, 0, -1 },
            { K::ArrowDown, 2, 0, false, 2, 0, -1 },
            { K::ArrowLeft, 2, 0, true, -1, -1, -1 },
            { K::ArrowDown, 3, 0, false, 3, 0, -1 },
            { K::ArrowRight, 3, 1, false, -1, 1, -1 },
            { K::ArrowDown, 4, 0, false, 4, 0, -1 },
            { K::ArrowRight, 4, 1, false, -1, 1, -1 },
            { K::ArrowRight, 4, 1, true, -1, -1, -1 },
            { K::ArrowDown, 4, 0, true, -1, 0, -1 }, // the related row back to its start
            { K::ArrowUp, 3, 0, false, 3, 0, -1 },
            { K::ArrowUp, 2, 0, false, 2, 0, -1 },
        });
}

TEST(SerieCursorTest, WithoutSeasonsAndWhenTheyArrive)
{
    SerieCursor cursor;
    cursor.setLength(SerieCursor::Related, 3);
    walk(cursor, { { K::ArrowRight, 0, 1, false, -1, -1, -1 } });
    // "Watch Trailer" is the first button: Left changes nothing, not even the picture.
    EXPECT_FALSE(cursor.press(K::ArrowLeft).redraw);
    EXPECT_EQ(cursor.posX, 1);
    walk(cursor,
        {
            { K::ArrowDown, 1, 0, false, 0, 0, -1 }, { K::ArrowRight, 1, 0, true, -1, -1, -1 },
            { K::ArrowDown, 2, 0, false, 2, 0, -1 },
            { K::ArrowRight, 2, 0, false, -1, -1, -1 }, // nothing until the seasons arrive
        });

    // The seasons arrive while the cursor is on "Watch Trailer": per skin.
    for (const bool keep : { false, true }) {
        SerieCursor onTrailer;
        onTrailer.posX = 1;
        onTrailer.setLength(SerieCursor::Seasons, 3);
        onTrailer.setLength(SerieCursor::Episodes, 5);
        onTrailer.seasonsArrived(keep);
        EXPECT_EQ(onTrailer.posY, 0);
        EXPECT_EQ(onTrailer.posX, keep ? 1 : 0) << keep;
    }

    // A season with fewer episodes keeps the cursor inside them.
    SerieCursor shorter = serieCursor();
    shorter.posY = SerieCursor::Episodes;
    shorter.posX = 3;
    shorter.setLength(SerieCursor::Episodes, 2);
    EXPECT_EQ(shorter.posX, 1);
    shorter.setLength(SerieCursor::Episodes, 0);
    EXPECT_EQ(shorter.posX, 0);
    EXPECT_TRUE(shorter.press(K::ArrowRight).edge);
}
