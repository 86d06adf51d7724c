/*
 * Drives the whole player page: loading, resuming, errors and retry, the transport controls and
 * the texts on screen. A fake plug-in records the calls it gets and sends events back, so a stream
 * starts, stalls or fails when the test says so. Loading ends when ready() reports the stream, or
 * when an error or the eight-second limit brings up the error dialog, whose Retry creates a new
 * controller. advance() moves a test clock, so the limit passes without real waiting. Saved
 * positions go through PreferenceStore, keyed by the stream's address, and have to be written
 * before the page opens.
 */
#include "PlayerTestFixture.h"
#include "toolkit/SubtitleOverlay.h"
#include "ui/player/MediaInfoLoader.h"
#include "ui/player/PlayerLabels.h"
#include "ui/player/PositionSlider.h"

#include <QLabel>
#include <functional>

using namespace corvane;
using corvane::engine::encodableInt;
using corvane::engine::EncodableValue;
using corvane::test::FixtureResponse;
using corvane::test::orloEvent;
using corvane::test::waitUntil;

namespace {

Source source(const QString &url)
{
    return corvane::test::playerSource(url);
}

class VideoPlayerTest : public corvane::test::PlayerTestFixture
{
protected:
    QString text(VideoPlayer2 &player, const char *name)
    {
        auto *label = player.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Null while no error is shown; the tests rely on this to prove both that the dialog is up and
    // that it is gone.
    QWidget *errorDialog(VideoPlayer2 &player) { return dialog(player, QStringLiteral("playbackError")); }
};

TEST_F(VideoPlayerTest, PlaysTheChosenSourceAndReadsSubtitlesBesideTheFirst)
{
    // Two of the four entries are of type Text and become options. The file names use the ID from
    // the entry and not its place in the list, so the second option is fr-3.srt.
    server.route("/v/1/mediainfo.json",
        FixtureResponse::json(
            R"([{"@type":"General"},{"@type":"Text","ID":"1"},)"
            R"({"@type":"Audio","ID":"2"},{"@type":"Text","ID":"3","Language":"fr","Forced":"Yes"}])"));
    // Index 1 plays the second source, yet the subtitles are looked up beside the first one.
    auto player = open({ source(url("/v/1/playlist.m3u8")), source(url("/v/2/playlist.m3u8")) }, 1);
    // The page listens before it opens the stream, so that no early event is missed. Play is
    // absent because the stream has not reported itself yet.
    EXPECT_EQ(plugin.methods(), (std::vector<std::string> { "create", "listen", "open" }));
    EXPECT_EQ(
        plugin.last("open")->arguments.find("value")->toString(), url("/v/2/playlist.m3u8").toStdString());

    ASSERT_TRUE(waitUntil([&] { return player->subtitleOptions().size() == 2; }));
    EXPECT_EQ(server.lastRequest().path, "/v/1/mediainfo.json");
    // A missing language is stored as "Unknown" but appears as "null" in the file name. A missing
    // Forced counts as false.
    EXPECT_EQ(player->subtitleOptions()[0].language, "Unknown");
    EXPECT_EQ(player->subtitleOptions()[0].url, url("/v/1/sub-titles/null-1.srt"));
    EXPECT_FALSE(player->subtitleOptions()[0].forced);
    EXPECT_EQ(player->subtitleOptions()[1].language, "fr");
    EXPECT_EQ(player->subtitleOptions()[1].url, url("/v/1/sub-titles/fr-3.srt"));
    EXPECT_TRUE(player->subtitleOptions()[1].forced);
}

TEST_F(VideoPlayerTest, FetchesNoMediaInformationBesideAPlainVideoFile)
{
    // Answers whatever is asked, so an unwanted fetch would succeed and be counted.
    server.setFallback(FixtureResponse::json("[]"));
    auto player = open({ source(url("/movie.mp4")) });
    test::spin(200);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(player->subtitleOptions().isEmpty());
}

// A media-information file is a short track list: one past the size cap, or
// one not served as JSON, is not read.
TEST_F(VideoPlayerTest, IgnoresAnOversizedOrNonJsonMediaInformationFile)
{
    // Stays well-formed JSON with many usable tracks, so a loader that read past the cap would
    // fill the options and be noticed.
    QByteArray huge = "[";
    while (huge.size() <= MediaInfoLoader::maxBytes)
        huge += R"({"@type":"Text","ID":"1","Language":"en"},)";
    huge += R"({"@type":"Text","ID":"2"}])";
    server.route("/big/mediainfo.json", FixtureResponse::json(huge));
    // The same body as the small file below. What differs is the content type, so that alone
    // decides.
    server.route("/text/mediainfo.json", FixtureResponse::text(R"([{"@type":"Text","ID":"1"}])"));
    server.route("/small/mediainfo.json", FixtureResponse::json(R"([{"@type":"Text","ID":"1"}])"));
    auto big = open({ source(url("/big/playlist.m3u8")) });
    auto text = open({ source(url("/text/playlist.m3u8")) });
    auto small = open({ source(url("/small/playlist.m3u8")) });
    // The small file is opened last and shows that loading works. The spin gives the two ignored
    // files time to arrive before their options are checked.
    ASSERT_TRUE(waitUntil([&] { return small->subtitleOptions().size() == 1; }));
    test::spin(500);
    EXPECT_TRUE(big->subtitleOptions().isEmpty());
    EXPECT_TRUE(text->subtitleOptions().isEmpty());
}

TEST_F(VideoPlayerTest, ResumesOnlyInsideTheItem)
{
    struct Case
    {
        qint64 saved;
        int64_t duration;
        std::optional<int64_t> seek;
    };
    // The end of an item is no place to resume: with 60000 ms, 49999 is sought but 50001 is not,
    // which puts the limit about ten seconds before the end. Neither a saved 0 nor a stream
    // without a duration causes a seek.
    for (const Case &c :
        { Case { 5000, 60000, 5000 }, Case { 50001, 60000, std::nullopt }, Case { 49999, 60000, 49999 },
            Case { 0, 60000, std::nullopt }, Case { 5000, 0, std::nullopt } }) {
        // All cases share one stream, so the recorded calls are cleared and the saved place is
        // overwritten each time. Otherwise lastSeek() could answer with the seek of an earlier
        // case.
        plugin.calls.clear();
        const QString stream = url("/r/playlist.m3u8");
        PreferenceStore().setInt(QStringLiteral("resume_") + stream, c.saved);
        auto player = open({ source(stream) });
        ready(*player, c.duration);
        EXPECT_EQ(lastSeek(), c.seek) << c.saved << " of " << c.duration;
        if (c.seek) {
            // The seek comes before playback starts.
            const auto methods = plugin.methods();
            EXPECT_LT(std::find(methods.begin(), methods.end(), "seekTo"),
                std::find(methods.begin(), methods.end(), "play"));
        }
        leave();
    }
}

TEST_F(VideoPlayerTest, TimeOutOffersRetryThatIsWatchedAgain)
{
    auto player = open({ source(url("/s/playlist.m3u8")) });
    EXPECT_EQ(clock.untilNext(), 8000);
    // Stopping one millisecond short and then adding it pins the limit to exactly 8000 ms.
    advance(7999);
    EXPECT_TRUE(player->isLoading());
    EXPECT_EQ(errorDialog(*player), nullptr);

    advance(1);
    EXPECT_FALSE(player->isLoading());
    QWidget *dialog = errorDialog(*player);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>("title")->text(), "Playback Error");
    EXPECT_EQ(dialog->findChild<QLabel *>("message")->text(),
        "The video failed to load.\nPlease check your connection or try again.");

    // A tap beside the dialog does not close it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NE(errorDialog(*player), nullptr);

    // Read before Retry replaces the player, to check that the old one is the one disposed.
    const int64_t firstId = playerId(*player);
    click(*player, "retry");
    EXPECT_TRUE(player->isLoading());
    ASSERT_TRUE(waitUntil([&] { return plugin.count("create") == 2 && plugin.count("open") == 2; }));
    // The dialog goes away asynchronously, and it has to be gone before the second time-out can be
    // told from the first.
    ASSERT_TRUE(waitUntil([&] { return errorDialog(*player) == nullptr; }));
    EXPECT_EQ(plugin.last("dispose")->arguments, encodableInt(firstId));
    EXPECT_EQ(player->view()->controller(), player->controller());

    // The retry has a time-out of its own.
    EXPECT_EQ(clock.untilNext(), 8000);
    advance(7999);
    EXPECT_EQ(errorDialog(*player), nullptr);
    advance(1);
    EXPECT_NE(errorDialog(*player), nullptr);
}

// The catalogue is the server's to write: a source that names a local file or
// device, or any scheme but http and https, gets the playback error at once
// and never reaches the plug-in, nor does anything beside it get fetched.
TEST_F(VideoPlayerTest, ASourceThatIsNoNetworkAddressGetsTheErrorWithoutAPlayer)
{
    server.setFallback(FixtureResponse::json("[]"));
    // The scheme has to be recognised in upper case too. The last address has a permitted scheme
    // but no host, and is refused like the others.
    for (const QString &address : { QStringLiteral("file:///etc/passwd"), QStringLiteral("file:///dev/zero"),
             QStringLiteral("FILE:///tmp/v/playlist.m3u8"), QStringLiteral("/etc/passwd"),
             QStringLiteral("rtsp://127.0.0.1/live"), QStringLiteral("http:///etc/passwd") }) {
        SCOPED_TRACE(address.toStdString());
        // The second source plays; its first one is where subtitles would come from.
        auto *player
            = new VideoPlayer2(&engine, 1, { source(address), source(address) }, QStringLiteral("v"));
        push(player, QStringLiteral("/player"));
        settle();
        EXPECT_NE(errorDialog(*player), nullptr);
        EXPECT_FALSE(player->isLoading());
        EXPECT_EQ(player->controller(), nullptr);

        // Retry checks the address again: the dialog is back, and there is still no controller.
        click(*player, "retry");
        settle();
        EXPECT_NE(errorDialog(*player), nullptr);
        test::spin(50);
        EXPECT_EQ(plugin.count("create"), 0);
        EXPECT_EQ(plugin.count("open"), 0);
        EXPECT_EQ(server.requestCount(), 0);
        // Going back to the root route lets the next address start without the page of this one.
        click(*player, "goBack");
        settle();
        EXPECT_EQ(routeNames(), QStringList({ "/" }));
    }
}

// A retry made before the first time-out is due: that time-out belongs to
// the old controller and shows nothing; the new one's does.
TEST_F(VideoPlayerTest, ATimeOutOfAReplacedControllerShowsNothing)
{
    auto player = open({ source(url("/s/playlist.m3u8")) });
    // The first limit would fall at 8000 ms. Retry comes at 3000, so the limit of the new
    // controller falls at 11000.
    advance(3000);
    plugin.event(playerId(*player),
        orloEvent("error", { { EncodableValue("value"), EncodableValue("Unknown error") } }));
    ASSERT_TRUE(waitUntil([&] { return errorDialog(*player) != nullptr; }));
    click(*player, "retry");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    // The clock now stands at 8000, when the limit of the replaced controller is due.
    advance(5000);
    EXPECT_TRUE(player->isLoading());
    EXPECT_EQ(errorDialog(*player), nullptr);
    // 3000 more reach 11000, the limit of the new controller, and this time the dialog appears.
    advance(3000);
    EXPECT_FALSE(player->isLoading());
    EXPECT_NE(errorDialog(*player), nullptr);
}

// A failure mid-play, or a quality variant that does not load: Retry plays
// the quality that last played, from where it stopped, not from an older
// saved place.
TEST_F(VideoPlayerTest, RetryResumesWhereItFailedInTheQualityThatPlayed)
{
    const QString best = url("/q/1080/playlist.m3u8");
    // An older place that must lose against the one reached later. It is sought once, at the first
    // load.
    PreferenceStore().setInt(QStringLiteral("resume_") + best, 5000);
    auto player = open({ source(best) });
    // Asks for the player id on each call, because both a quality change and a Retry put a new
    // player in place.
    auto fail = [&] {
        plugin.event(playerId(*player),
            orloEvent(
                "error", { { EncodableValue("value"), EncodableValue("Internal data stream error") } }));
        ASSERT_TRUE(waitUntil([&] { return errorDialog(*player) != nullptr; }));
    };
    // Retry opens the best quality at `at`, and nothing pulls it back afterwards.
    auto retryResumesAt = [&](int64_t at) {
        // Cleared so that the counts belong to this Retry alone: one open and one seek.
        plugin.calls.clear();
        click(*player, "retry");
        ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 1 && lastSeek() == at; }));
        EXPECT_EQ(plugin.last("open")->arguments.find("value")->toString(), best.toStdString());
        // The duration arrives after the seek and would let the saved 5000 be applied as well. A
        // count still at 1 shows that it is not.
        ready(*player, 600000);
        EXPECT_EQ(plugin.count("seekTo"), 1);
    };
    ready(*player, 600000);
    EXPECT_EQ(lastSeek(), 5000);
    position(*player, 125000);

    openMenu(*player, "qualityMenu");
    choose(*player, "720p");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    EXPECT_EQ(
        plugin.last("open")->arguments.find("value")->toString(), url("/q/720/playlist.m3u8").toStdString());
    // The 720p variant fails before it reports anything. Retry therefore goes back to the quality
    // that played, at the 125000 reached before the change.
    fail();
    retryResumesAt(125000);

    // The second failure comes while the stream plays, so the place has moved on from the 125000
    // of the first Retry.
    position(*player, 200000);
    fail();
    retryResumesAt(200000);
}

// The time-out is about the first load: once the stream has reported itself,
// what keeps the spinner at eight seconds (a seek whose end has not come, a
// stall) is no failure to load, and neither is a stream that ended before it
// (its close clears the information it reported).
TEST_F(VideoPlayerTest, LoadedInTimeMeansNoDialog)
{
    // Each case loads in time, then does something in then(). The field spinning tells whether the
    // loading state is still expected once the limit has passed.
    const struct
    {
        const char *name;
        int64_t duration;
        std::function<void(VideoPlayer2 &)> then;
        bool spinning;
    } cases[] = {
        { "nothing", 60000, [](VideoPlayer2 &) {}, false },
        { "forward-10 near the end, its seek still running", 60000,
            [&](VideoPlayer2 &player) {
                // 51000 plus 10000 would overshoot, so the seek goes to 60000. No event reports
                // its end, and the spinner therefore stays.
                position(player, 51000);
                click(player, "forward10");
                ASSERT_TRUE(waitUntil([&] { return plugin.count("seekTo") == 1; }));
                EXPECT_EQ(lastSeek(), 60000);
            },
            true },
        { "a stall", 60000,
            [&](VideoPlayer2 &player) {
                plugin.event(playerId(player), orloEvent("loading", { { EncodableValue("value"), true } }));
                ASSERT_TRUE(waitUntil([&] { return player.isLoading(); }));
            },
            true },
        { "a live stream that ended", 0,
            [&](VideoPlayer2 &player) {
                // Waiting for mediaInfo to turn null makes sure that the end has been handled
                // before the clock moves on. A time-out that judged by that information alone
                // would take this stream for one that had not loaded.
                plugin.event(playerId(player), orloEvent("finished"));
                ASSERT_TRUE(waitUntil([&] { return player.controller()->mediaInfo.value() == nullptr; }));
            },
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        plugin.calls.clear();
        auto player = open({ source(url("/ok/playlist.m3u8")) });
        // The stream reports at 2000 ms, inside the limit. The second advance ends at 10000, so
        // the moment at 8000 is passed with the stream loaded.
        advance(2000);
        ready(*player, c.duration);
        EXPECT_FALSE(player->isLoading());
        c.then(*player);
        advance(VideoPlayer2::loadTimeoutMs);
        EXPECT_EQ(errorDialog(*player), nullptr);
        EXPECT_EQ(player->isLoading(), c.spinning);
        leave();
    }
}

TEST_F(VideoPlayerTest, PlayerErrorShowsTheDialogAndGoBackLeaves)
{
    // The page is deleted after it is left, and the QPointer turns null to show it.
    QPointer<VideoPlayer2> player = open({ source(url("/e/playlist.m3u8")) }, 0, {}, QStringLiteral("v"));
    plugin.event(playerId(*player),
        orloEvent("error", { { EncodableValue("value"), EncodableValue("Unknown error") } }));
    ASSERT_TRUE(waitUntil([&] { return errorDialog(*player) != nullptr; }));
    EXPECT_FALSE(player->isLoading());

    click(*player, "goBack");
    // The route is gone as soon as the button is clicked. The page itself is destroyed during
    // settle(), and the plug-in's dispose call is awaited after that.
    EXPECT_EQ(routeNames(), QStringList { "/" });
    settle();
    EXPECT_TRUE(player.isNull());
    ASSERT_TRUE(waitUntil([&] { return plugin.count("dispose") == 1; }));
}

TEST_F(VideoPlayerTest, SeekButtonsStayInsideTheItem)
{
    auto player = open({ source(url("/c/playlist.m3u8")) });
    click(*player, "forward10");
    test::spin(50);
    EXPECT_EQ(plugin.count("seekTo"), 0); // no duration yet: nothing to seek to

    ready(*player, 35000);
    position(*player, 30000);
    // 30000 plus 10000 lies past the end and is cut to 35000. Likewise 4000 minus 10000 below is
    // raised to 0.
    click(*player, "forward10");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("seekTo") == 1; }));
    EXPECT_EQ(lastSeek(), 35000);
    position(*player, 4000);
    click(*player, "replay10");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("seekTo") == 2; }));
    EXPECT_EQ(lastSeek(), 0);
    // The label still reads 00:04 although a seek to 0 has been sent: it follows the position the
    // player reports, not the one asked for.
    EXPECT_EQ(text(*player, "positionText"), "00:04");
    EXPECT_EQ(text(*player, "durationText"), "00:35");

    // A tap on the slider seeks to the tapped place.
    auto *slider = player->findChild<PositionSlider *>("slider");
    EXPECT_EQ(slider->maximum(), 35000.0);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return plugin.count("seekTo") == 3; }));
    // The middle of 35000 is 17500. The tolerance allows for whole pixels and for the way the
    // slider maps them to a position.
    EXPECT_NEAR(double(*lastSeek()), 17500.0, 500.0);
}

TEST_F(VideoPlayerTest, LiveStreamShowsZeroAndMovesNothing)
{
    auto player = open({ source(url("/live/playlist.m3u8")) });
    auto *slider = player->findChild<PositionSlider *>("slider");
    // The range runs to 1 until the stream reports itself, and a live stream with duration 0 then
    // sets it to 0.
    EXPECT_EQ(slider->maximum(), 1.0);
    ready(*player, 0);
    EXPECT_EQ(slider->maximum(), 0.0);
    EXPECT_EQ(text(*player, "durationText"), "00:00");
    click(*player, "forward10");
    click(*player, "replay10");
    // Near the right-hand end, where a slider with a real range would ask for a position well
    // above 0.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 5, slider->height() / 2));
    test::spin(50);
    EXPECT_EQ(plugin.count("seekTo"), 0);
}

TEST_F(VideoPlayerTest, PlayPauseAndTheControlsLayer)
{
    auto player = open({ source(url("/p/playlist.m3u8")) });
    ready(*player, 60000);
    click(*player, "playPause");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("pause") == 1; }));
    EXPECT_TRUE(player->showControls());
    click(*player, "playPauseSmall");
    // The first play was sent when the stream became ready, so the small button accounts for the
    // second.
    ASSERT_TRUE(waitUntil([&] { return plugin.count("play") == 2; }));

    // A tap on the picture hides the controls, another shows them again.
    QTest::mouseClick(player->view(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_FALSE(player->showControls());
    EXPECT_FALSE(player->findChild<QWidget *>("bottomPanel")->isVisible());
    QTest::mouseClick(player->view(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_TRUE(player->showControls());
    EXPECT_TRUE(player->findChild<QWidget *>("topBar")->isVisible());
}

TEST_F(VideoPlayerTest, FullScreenToggleAndTheWindowLeavingIt)
{
    auto player = open({ source(url("/f/playlist.m3u8")) });
    click(*player, "fullScreen");
    EXPECT_TRUE(player->isFullScreen());
    // The window confirms what the button asked for. Treating this as another toggle would turn
    // full screen off again.
    player->onWindowEvent(QStringLiteral("enter-full-screen"));
    EXPECT_TRUE(player->isFullScreen());
    // The window can leave full screen without the button, and the page has to follow, or the next
    // click would go the wrong way.
    player->onWindowEvent(QStringLiteral("leave-full-screen"));
    EXPECT_FALSE(player->isFullScreen());
    click(*player, "fullScreen");
    click(*player, "fullScreen");
    EXPECT_FALSE(player->isFullScreen());
}

TEST_F(VideoPlayerTest, TitleOfThePosterOrUntitled)
{
    // The label is the fallback: the poster with both shows its title, the one without a title
    // shows the label. An empty poster is treated like no poster at all.
    Poster labelled;
    labelled.label = QStringLiteral("Label only");
    Poster titled = labelled;
    titled.title = QStringLiteral("The Title");
    struct Case
    {
        std::optional<Poster> poster;
        QString shown;
    };
    for (const Case &c : { Case { titled, "The Title" }, Case { labelled, "Label only" },
             Case { Poster(), "Untitled" }, Case { std::nullopt, "Untitled" } }) {
        auto player
            = open({ source(url("/t/playlist.m3u8")) }, 0, VideoPlayer2::Options { c.poster, {}, {}, {} });
        EXPECT_EQ(player->findChild<QLabel *>("title")->toolTip(), c.shown);
        leave();
    }
}

TEST_F(VideoPlayerTest, SubtitleLayerShowsTheCueAtThePosition)
{
    auto player = open({ source(url("/sub/playlist.m3u8")) });
    ready(*player, 60000);
    // Setting the cues directly needs no server. At 1800 ms both are due, the later one is shown,
    // and its markup is removed.
    player->setSubtitleCues(
        QList<SubtitleParser::Cue> { { 1, 1000, 2000, "first" }, { 2, 1500, 3000, "<i>second</i>" } });
    position(*player, 1800);
    auto *layer = player->findChild<SubtitleOverlay *>("subtitleLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->currentText(), "second");
    // No cues at all hides the layer, rather than leaving it visible and empty.
    player->setSubtitleCues(std::nullopt);
    EXPECT_FALSE(layer->isVisible());
}

TEST(VideoPlayerFormatTest, FormatDuration)
{
    // Milliseconds are cut off and not rounded, so 999 reads 00:00. Hours appear from 3600000 on
    // and may exceed two digits: 360000000 / 3600000 gives 100. As a full example, 3725000 is 3600
    // + 120 + 5 seconds, or 01:02:05.
    const std::vector<std::pair<qint64, QString>> cases { { 0, "00:00" }, { 65000, "01:05" },
        { 3725000, "01:02:05" }, { 36000000, "10:00:00" }, { 3599000, "59:59" }, { 3600000, "01:00:00" },
        { 999, "00:00" }, { 360000000, "100:00:00" } };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(PlayerLabels::formatDuration(ms), text) << ms;
}

} // namespace
