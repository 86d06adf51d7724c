/*
 * Plays real generated streams in the player widget and checks what a viewer would see: picture,
 * slider, dialogs, subtitles and the offer of the next episode. A test opens a path on the fixture
 * server, polls the controller and the widgets with waitUntil while playback runs in real time,
 * then acts through mouse clicks. The load time-out is the exception: it runs on the manual clock
 * and moves only when a test calls advance. Waits come before reads because media info, position,
 * subtitles and picture arrive at different moments after opening.
 */
#include "PlayerPlaybackFixture.h"
#include "model/ContinueWatchingList.h"
#include "toolkit/SubtitleOverlay.h"

using namespace corvane;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;
using corvane::test::kPatienceMs;
using corvane::test::PlayerPlaybackTest;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

TEST_F(PlayerPlaybackTest, PlaysThePictureAndTheSliderMoves)
{
    open(QStringLiteral("/hls/playlist.m3u8"));
    ASSERT_TRUE(waitUntil([&] { return player->controller()->mediaInfo.value() != nullptr; }, kPatienceMs));
    // The duration is compared with 200 ms of tolerance, since the length found in the stream need
    // not match the nominal one to the millisecond.
    EXPECT_NEAR(
        double(player->controller()->mediaInfo.value()->duration), double(TestMedia::hlsDurationMs), 200.0);
    ASSERT_TRUE(waitUntil([&] { return !player->isLoading(); }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return player->subtitleOptions().size() == 1; }, kPatienceMs));
    EXPECT_TRUE(player->subtitleOptions()[0].url.endsWith(QStringLiteral("/hls/sub-titles/en-4.srt")));

    ASSERT_TRUE(waitUntil([&] { return hasPicture(); }, kPatienceMs));
    // 4:3 in a 16:10 window: black bands left and right.
    const QRect picture = player->view()->pictureRect();
    // At a height of 640 a 4:3 picture is 640 * 4 / 3 = 853.3 wide, which leaves about 85 black
    // pixels on either side of a 1024 wide window. The samples at x = 20 and x = 1003 lie well
    // inside those bands.
    EXPECT_NEAR(picture.width(), 853, 2);
    EXPECT_EQ(picture.height(), 640);
    const QImage shot = player->grab().toImage();
    EXPECT_EQ(shot.pixel(20, 320), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(1003, 320), qRgb(0, 0, 0));

    auto *slider = player->findChild<PositionSlider *>(QStringLiteral("slider"));
    // The slider counts in milliseconds. Waiting until it is past 1000 also guarantees that the
    // position label has left 00:00 by the time it is read below.
    ASSERT_TRUE(waitUntil([&] { return slider->value() > 1000; }, kPatienceMs));
    EXPECT_EQ(slider->maximum(), double(player->controller()->mediaInfo.value()->duration));
    EXPECT_NE(player->findChild<QLabel *>(QStringLiteral("positionText"))->text(), QStringLiteral("00:00"));
}

TEST_F(PlayerPlaybackTest, RetryRecoversFromAStalledServer)
{
    bool stalled = true;
    // The flag is captured by reference, so clearing it later changes the answer to new requests
    // without replacing the route. The folder is captured by value, since the handler outlives the
    // expression that made it.
    server.routeHandler("/flaky/", [&stalled, dir = TestMedia::path("hls")](const FixtureRequest &request) {
        if (stalled)
            return FixtureResponse::stalled();
        // Cuts the route prefix off, so /flaky/playlist.m3u8 is answered with playlist.m3u8 from
        // the media folder, and the segments named in the playlist resolve the same way.
        const QString name = QString::fromUtf8(request.path.mid(int(qstrlen("/flaky/"))));
        return FixtureResponse::file(dir + QLatin1Char('/') + name);
    });
    open(QStringLiteral("/flaky/playlist.m3u8"));
    // The clock may move only once a request has reached the server. Otherwise the time-out could
    // expire on an attempt that had not yet met the stall.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 1; }, kPatienceMs));
    // The dialog shows only once the first attempt has stalled for the whole eight seconds.
    advance(VideoPlayer2::loadTimeoutMs - 1);
    EXPECT_EQ(visibleButton("retry"), nullptr);
    advance(1);
    QPushButton *retry = visibleButton("retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(player->controller()->mediaInfo.value(), nullptr);
    EXPECT_FALSE(player->isLoading());
    // Counted before the retry, so that the last check can tell that the recovery fetched from the
    // server again.
    const int stalledRequests = server.requestCount();

    stalled = false;
    QTest::mouseClick(retry, Qt::LeftButton);
    // Read straight after the click with no wait between: the retry has to put the player back
    // into loading at once.
    EXPECT_TRUE(player->isLoading());
    ASSERT_TRUE(waitUntil([&] { return player->controller()->mediaInfo.value() != nullptr; }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return player->controller()->position.value() > 500; }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return hasPicture(); }, kPatienceMs));
    EXPECT_GT(server.requestCount(), stalledRequests);
}

// A web page where a video should be: the user is told within the load
// time-out, whatever the media framework makes of the page.
TEST_F(PlayerPlaybackTest, AWebPageAsTheSourceEndsInThePlaybackErrorDialog)
{
    server.route("/page/watch.html",
        FixtureResponse::text("<!DOCTYPE html><html><head><title>Watch</title></head>"
                              "<body><p>Sign in to watch this video.</p></body></html>")
            .withContentType("text/html; charset=utf-8"));
    open(QStringLiteral("/page/watch.html"));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 1; }, kPatienceMs));
    // Gives the media framework half a second of real time to react to the page by itself. The
    // clock then jumps the full time-out, so the dialog is due whether the framework reported an
    // error or stayed silent.
    test::spin(500);
    advance(VideoPlayer2::loadTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return visibleButton("retry") != nullptr; }, kPatienceMs));
    EXPECT_FALSE(player->isLoading());
    EXPECT_NE(visibleButton("goBack"), nullptr);
}

TEST_F(PlayerPlaybackTest, ChosenSubtitleTrackShowsItsCuesAtTheirTimes)
{
    open(QStringLiteral("/hls/playlist.m3u8"));
    // The menu entry exists only once the subtitle option has been found; choosing earlier would
    // fail to find the label.
    ASSERT_TRUE(waitUntil([&] { return player->subtitleOptions().size() == 1; }, kPatienceMs));
    choose("subtitleMenu", QStringLiteral("English"));
    // The cues stay an empty optional until the chosen file has been loaded, so their number can
    // be read only after this wait.
    ASSERT_TRUE(waitUntil([&] { return player->subtitleCues().has_value(); }, kPatienceMs));
    ASSERT_EQ(player->subtitleCues()->size(), 2);
    auto *layer = player->findChild<SubtitleOverlay *>(QStringLiteral("subtitleLayer"));
    // Each cue shows while the playing position lies inside its times.
    qint64 firstAt = -1;
    // -1 means not seen yet. Each variable keeps the first polled position at which its line was
    // visible, and the wait ends with the second line. If the first line never showed, firstAt is
    // still -1 and fails the lower bound of 500.
    qint64 secondAt = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            const qint64 at = player->controller()->position.value();
            if (firstAt < 0 && layer->isVisible() && layer->currentText() == QLatin1String("First line"))
                firstAt = at;
            if (secondAt < 0 && layer->isVisible() && layer->currentText() == QLatin1String("Second line"))
                secondAt = at;
            return secondAt >= 0;
        },
        kPatienceMs));
    // The upper bounds leave room for polling delay, while the two ranges stay apart, so cues
    // shown in the wrong order or both at once fail.
    EXPECT_GE(firstAt, 500);
    EXPECT_LE(firstAt, 2500);
    EXPECT_GE(secondAt, 3000);
    EXPECT_LE(secondAt, 5500);
}

TEST_F(PlayerPlaybackTest, FinishingAnEpisodeOffersTheNextAndPlayNextPlaysIt)
{
    // The same media under a second path: the episodes play alike, but the source address tells
    // which one is loaded.
    server.serveDirectory("/ep2/", TestMedia::path("hls"));
    Poster serie;
    serie.type = QStringLiteral("serie");
    Episode first;
    first.sources = { source(QStringLiteral("/hls/playlist.m3u8")) };
    Episode second;
    second.title = QStringLiteral("The Second");
    second.sources = { source(QStringLiteral("/ep2/playlist.m3u8")) };
    Season season;
    season.episodes = { first, second };
    open(QStringLiteral("/hls/playlist.m3u8"), VideoPlayer2::Options { serie, 0, 0, { season } });
    EXPECT_EQ(visibleButton("nextEpisode")->text(), QStringLiteral("Next: The Second"));

    QPushButton *playNext = nullptr;
    // Plays the first episode through in real time, as the button is offered only near its end.
    // The condition also stores the button it finds, for the click below.
    ASSERT_TRUE(waitUntil([&] { return (playNext = visibleButton("playNext")) != nullptr; }, kPatienceMs));
    const qint64 duration = player->controller()->mediaInfo.value()->duration;
    EXPECT_GE(player->controller()->position.value(), duration - 1000);
    QTest::mouseClick(playNext, Qt::LeftButton);
    EXPECT_EQ(player->controller()->source(), server.baseUrl() + QStringLiteral("/ep2/playlist.m3u8"));
    EXPECT_EQ(player->episode(), 1);
    ASSERT_TRUE(waitUntil([&] { return player->controller()->mediaInfo.value() != nullptr; }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return player->controller()->position.value() > 500; }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return hasPicture(); }, kPatienceMs));
    // The second episode is the last of the only season, so there is no next one left to name.
    EXPECT_EQ(visibleButton("nextEpisode"), nullptr);
}

// Forward-10 near the end, paused or playing, on HLS and on an MP4: the seek
// lands at the end, ends as a seek (the spinner goes) and completes the
// episode as playing to its end does, so the next one is offered. Seeks to
// the very end were once refused by the HLS demuxer: the spinner stayed and
// the stream played on from where it was.
TEST_F(PlayerPlaybackTest, ForwardTenNearTheEndLandsThereAndOffersTheNextEpisode)
{
    server.serveDirectory("/files/", TestMedia::folder());
    server.serveDirectory("/ep2/", TestMedia::path("hls"));
    Poster serie;
    serie.type = QStringLiteral("serie");
    Episode second;
    second.title = QStringLiteral("The Second");
    second.sources = { source(QStringLiteral("/ep2/playlist.m3u8")) };
    // Looks the label up on each call, because every round of the loops below opens a new player.
    auto text = [&](const char *name) { return player->findChild<QLabel *>(QLatin1String(name))->text(); };
    // Declared outside the loops so that it outlives the listener of each round, which writes to
    // it by reference.
    std::vector<qint64> reported;
    for (const QString &path :
        { QStringLiteral("/hls/playlist.m3u8"), QStringLiteral("/files/two-audio.mp4") }) {
        for (const bool playing : { false, true }) {
            SCOPED_TRACE(path.toStdString() + (playing ? " playing" : " paused"));
            Episode first;
            first.sources = { source(path) };
            Season season;
            season.episodes = { first, second };
            open(path, VideoPlayer2::Options { serie, 0, 0, { season } });
            VideoController *controller = player->controller();
            ASSERT_TRUE(waitUntil(
                [&] {
                    return controller->mediaInfo.value() && !player->isLoading()
                        && controller->position.value() > 0;
                },
                kPatienceMs));
            const qint64 duration = controller->mediaInfo.value()->duration;
            if (!playing) {
                QTest::mouseClick(visibleButton("playPause"), Qt::LeftButton);
                ASSERT_EQ(controller->playbackState.value(), VideoControllerPlaybackState::paused);
            }
            const qint64 from = controller->position.value();
            // Keeps the two accepted ranges below apart: with from under duration - 2000, from +
            // 1000 stays under duration - 1000. Too late a start would make playing on look like
            // landing at the end.
            ASSERT_LT(from, duration - 2000);
            reported.clear();
            // Added just before the click, so it records the positions reported from the seek
            // onwards.
            controller->position.addListener([&] { reported.push_back(controller->position.value()); });

            QTest::mouseClick(visibleButton("forward10"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return visibleButton("playNext") != nullptr; }, kPatienceMs));
            ASSERT_TRUE(waitUntil([&] { return !player->isLoading(); }, kPatienceMs));
            EXPECT_EQ(controller->position.value(), duration);
            EXPECT_EQ(text("positionText"), text("durationText"));
            // It went there, not on from where it was.
            for (const qint64 at : reported) {
                // With a duration of 8000 and a start at 300, reports below 1300 pass as made
                // before the seek took effect, and those from 7000 up as the landing. Anything
                // from 1300 to 6999 means the stream played on.
                if (at < duration - 1000) {
                    EXPECT_LT(at, from + 1000) << "played on from " << from;
                }
            }
            // Closes the player, and with it the listener, while the local variables the listener
            // refers to are still alive.
            leave();
        }
    }
}

TEST_F(PlayerPlaybackTest, LeavingPutsTheTitleFirstInTheServicesList)
{
    // The list belongs to the service named here: its key is that name in lower case with an
    // underscore for the space, followed by _continue_watching.
    PreferenceStore().setString(QStringLiteral("api_name"), QStringLiteral("Cadrix Video"));
    ContinueWatchingEntry older;
    older.videoId = QStringLiteral("older");
    older.timestamp = QDateTime::currentDateTime();
    PreferenceStore().setString(
        QStringLiteral("cadrix_video_continue_watching"), ContinueWatchingList::encode({ older }));
    Poster movie;
    movie.title = QStringLiteral("Generated");
    open(QStringLiteral("/hls/playlist.m3u8"), VideoPlayer2::Options { movie, {}, {}, {} });
    // Past 1500 ms the saved position is at least one whole second, so the entry's position in
    // seconds cannot be a mere zero.
    ASSERT_TRUE(waitUntil([&] { return player->controller()->position.value() > 1500; }, kPatienceMs));
    leave();

    const QString stream = server.baseUrl() + QStringLiteral("/hls/playlist.m3u8");
    // The resume point is kept in milliseconds under the stream's address. A missing value becomes
    // 0 and fails the next check.
    const qint64 resume = PreferenceStore().getInt(QStringLiteral("resume_") + stream).value_or(0);
    EXPECT_GT(resume, 1500);
    const auto entries
        = ContinueWatchingList::read(PreferenceStore(), QStringLiteral("cadrix_video_continue_watching"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].videoId, QStringLiteral("e2e"));
    EXPECT_EQ(entries[0].poster.title, QStringLiteral("Generated"));
    // The list holds whole seconds, rounded down: a resume point of 1730 ms gives a position of 1.
    EXPECT_EQ(entries[0].position, resume / 1000);
    EXPECT_EQ(entries[0].duration, TestMedia::hlsDurationMs / 1000);
    EXPECT_EQ(entries[1].videoId, QStringLiteral("older"));
}

} // namespace
