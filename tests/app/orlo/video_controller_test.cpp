/*
 * Drives the video controller against the fake plug-in and checks both directions: which calls
 * reach the player, in what order and with what values, and how the player's events change the
 * controller's properties. Calls and events pass through the event loop, so tests wait for a
 * condition, or spin for a moment when they expect nothing to happen. The helpers build on each
 * other: make() only starts a controller, bound() waits until its source is open and ready() adds
 * a media report. Much of the file concerns the time before the player exists, after disposal and
 * after the engine is gone.
 */
#include "FakeOrloPlugin.h"
#include "orlo/VideoController.h"
#include "orlo/VideoControllerAudioInfo.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>
#include <limits>

using namespace corvane;
using corvane::engine::encodableInt;
using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::test::FakeOrloPlugin;
using corvane::test::mediaInfoEvent;
using corvane::test::orloEvent;
using corvane::test::waitUntil;

namespace {

const QString kSource = QStringLiteral("http://127.0.0.1:1/v/1/playlist.m3u8");

// A missing call or key gives an empty value, so a test fails on its comparison instead of
// following a null pointer.
EncodableValue arg(const FakeOrloPlugin::Call *call, const char *key)
{
    if (!call)
        return {};
    const EncodableValue *value = call->arguments.find(key);
    return value ? *value : EncodableValue();
}

// An empty language and a bit rate of 0 stand for "unknown"; the controller turns both into absent
// values.
EncodableMap track(const char *language, int64_t bitRate)
{
    return { { EncodableValue("language"), EncodableValue(language) },
        { EncodableValue("bitRate"), encodableInt(bitRate) },
        { EncodableValue("title"), EncodableValue("t") } };
}

class VideoControllerTest : public ::testing::Test
{
protected:
    engine::Engine engine;
    // Declared after the engine it refers to, so that it is destroyed first.
    FakeOrloPlugin plugin { engine };

    std::unique_ptr<VideoController> make(
        VideoControllerInterface::Options options = { true, false, kSource })
    {
        return std::make_unique<VideoController>(engine.appMessenger(), options);
    }
    // A controller whose player exists and whose source is open.
    std::unique_ptr<VideoController> bound()
    {
        auto controller = make();
        EXPECT_TRUE(waitUntil([&] { return plugin.count("open") == 1; }));
        return controller;
    }
    // Sends an event and waits until the controller has taken it.
    void event(VideoController &controller, const EncodableMap &map)
    {
        plugin.event(*controller.id(), map);
        plugin.event(*controller.id(), orloEvent("marker"));
        test::spin(0);
        // Events arrive in order, so one round trip of the loop is not enough
        // on a loaded machine: wait for the queue to drain.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The report names the same source that is open, otherwise the controller would ignore it. Its
    // tracks "0.0" and "0.1" are the ones the track tests choose from, and a duration of 0 makes
    // the medium a live stream.
    std::unique_ptr<VideoController> ready(int64_t duration)
    {
        auto controller = bound();
        event(*controller,
            mediaInfoEvent(kSource.toStdString(), duration,
                { { EncodableValue("0.0"), EncodableValue(track("en", 96000)) },
                    { EncodableValue("0.1"), EncodableValue(track("", 0)) } }));
        EXPECT_TRUE(waitUntil([&] { return controller->mediaInfo.value() != nullptr; }));
        return controller;
    }
};

TEST_F(VideoControllerTest, ListensBeforeOpenAndReplaysWhatWasAskedMeanwhile)
{
    // With the answer held back the controller has no player id, which is the state in which
    // requests have to be remembered.
    plugin.holdCreate = true;
    auto controller = make();
    EXPECT_TRUE(controller->loading.value());
    EXPECT_TRUE(controller->seekTo(5000));
    EXPECT_TRUE(controller->setSpeed(1.5));
    ASSERT_TRUE(waitUntil([&] { return plugin.count("create") == 1; }));
    // Gives a call sent too early time to arrive before the log is checked.
    test::spin(50);
    EXPECT_EQ(plugin.methods(), std::vector<std::string> { "create" });

    plugin.answerCreates();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("setSpeed") == 1; }));
    // The controller listens before it opens, so no event of the new source can be missed, and the
    // remembered seek and speed follow the open they apply to.
    EXPECT_EQ(
        plugin.methods(), (std::vector<std::string> { "create", "listen", "open", "seekTo", "setSpeed" }));
    const int64_t id = *controller->id();
    EXPECT_EQ(arg(plugin.last("open"), "id"), encodableInt(id));
    EXPECT_EQ(arg(plugin.last("open"), "value"), EncodableValue(kSource.toStdString()));
    EXPECT_EQ(arg(plugin.last("seekTo"), "position"), encodableInt(5000));
    // A replayed seek is sent as a fast one. Seeks made once the media is known are exact, as
    // SeekAndSpeedAreClamped shows.
    EXPECT_EQ(arg(plugin.last("seekTo"), "fast"), EncodableValue(true));
    EXPECT_EQ(arg(plugin.last("setSpeed"), "value"), EncodableValue(1.5));
    EXPECT_EQ(controller->subId(), plugin.subIdOf(id));
}

TEST_F(VideoControllerTest, SettingsPlacedBeforeTheAnswerAreSentOnceInOrder)
{
    plugin.holdCreate = true;
    // No options means no source: the settings are still sent, but there is no "open" to expect.
    auto controller = make({});
    controller->volume.setValue(0.5);
    controller->maxBitRate.setValue(800000);
    controller->maxResolution.setValue(QSizeF(1280, 720));
    controller->preferredAudioLanguage.setValue(QStringLiteral("fr"));
    controller->showSubtitle.setValue(true);
    controller->seekTo(20); // no source: a pending seek is not applied
    ASSERT_TRUE(waitUntil([&] { return plugin.count("create") == 1; }));
    plugin.answerCreates();
    // Waits for the last call of the expected sequence, so that the log is complete when it is
    // compared.
    ASSERT_TRUE(waitUntil([&] { return plugin.count("setShowSubtitle") == 1; }));
    EXPECT_EQ(plugin.methods(),
        (std::vector<std::string> { "create", "listen", "setVolume", "setMaxBitRate", "setMaxResolution",
            "setPreferredAudioLanguage", "setShowSubtitle" }));
    EXPECT_EQ(arg(plugin.last("setMaxResolution"), "width"), EncodableValue(1280.0));
    // With nothing to open the controller must not claim to be loading.
    EXPECT_FALSE(controller->loading.value());
}

TEST_F(VideoControllerTest, SmallPendingSeekIsDropped)
{
    plugin.holdCreate = true;
    auto controller = make();
    // A start so close to the beginning is not worth a seek: 30 is dropped, while the 5000 of the
    // first test is sent.
    controller->seekTo(30);
    ASSERT_TRUE(waitUntil([&] { return plugin.count("create") == 1; }));
    plugin.answerCreates();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 1; }));
    // The replay follows the open, so a wrongly sent seek needs this time to show up.
    test::spin(30);
    EXPECT_EQ(plugin.count("seekTo"), 0);
}

TEST_F(VideoControllerTest, DisposedBeforeTheAnswerReleasesThePlayerWhenItComes)
{
    plugin.holdCreate = true;
    auto controller = make();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("create") == 1; }));
    controller->dispose();
    // A second dispose must change nothing, neither now nor when the answer arrives.
    controller->dispose();
    test::spin(30);
    // Nothing can be released yet, because the player's id is still on its way.
    EXPECT_EQ(plugin.methods(), std::vector<std::string> { "create" });

    plugin.answerCreates();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("dispose") == 1; }));
    test::spin(30);
    // The late player is disposed without a listen or an open in between, and the controller never
    // takes its id.
    EXPECT_EQ(plugin.methods(), (std::vector<std::string> { "create", "dispose" }));
    EXPECT_TRUE(plugin.playerIds().empty());
    EXPECT_FALSE(controller->id().has_value());
}

TEST_F(VideoControllerTest, DestroyedBeforeTheAnswerReleasesThePlayerToo)
{
    plugin.holdCreate = true;
    // The controller is gone before the loop has delivered "create", so the code that handles the
    // answer must not depend on it being alive.
    make().reset();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("create") == 1; }));
    plugin.answerCreates();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("dispose") == 1; }));
    EXPECT_TRUE(plugin.playerIds().empty());
}

TEST_F(VideoControllerTest, DisposeStopsListeningReleasesAndKeepsValuesReadable)
{
    auto controller = ready(60000);
    const int64_t id = *controller->id();
    int calls = 0;
    controller->position.addListener([&] { ++calls; });
    controller->dispose();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("dispose") == 1; }));
    // The event stream is cancelled first and the player released last. The log holds the calls of
    // ready() before these two, so the index below is in range.
    EXPECT_EQ(plugin.methods().back(), "dispose");
    EXPECT_EQ(plugin.calls[plugin.calls.size() - 2].method, "cancel");
    // This call takes the bare id, not a map as the other calls do.
    EXPECT_EQ(plugin.last("dispose")->arguments, encodableInt(id));
    EXPECT_EQ(controller->mediaInfo.value()->duration, 60000);
    // After disposal a property keeps its value but accepts no listener; the token 0 says that
    // none was registered. Setting a value no longer calls the old listeners either.
    EXPECT_EQ(controller->position.addListener([] {}), 0);
    controller->position.setValue(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(controller->play());
    EXPECT_FALSE(controller->seekTo(100));
    EXPECT_FALSE(controller->setSpeed(1.5));
}

TEST_F(VideoControllerTest, DefaultsOfEveryProperty)
{
    // The held answer keeps the player away, so what is read below cannot come from an event or a
    // replay.
    plugin.holdCreate = true;
    auto controller = make({});
    EXPECT_EQ(controller->mediaInfo.value(), nullptr);
    EXPECT_EQ(controller->videoSize.value(), QSizeF(0, 0));
    EXPECT_EQ(controller->position.value(), 0);
    EXPECT_FALSE(controller->error.value());
    EXPECT_FALSE(controller->loading.value());
    EXPECT_EQ(controller->playbackState.value(), VideoControllerPlaybackState::closed);
    EXPECT_EQ(toString(controller->playbackState.value()), "VideoControllerPlaybackState.closed");
    EXPECT_EQ(controller->volume.value(), 1.0);
    EXPECT_EQ(controller->speed.value(), 1.0);
    EXPECT_FALSE(controller->looping.value());
    EXPECT_FALSE(controller->autoPlay.value());
    EXPECT_EQ(controller->finishedTimes.value(), 0);
    EXPECT_EQ(controller->bufferRange.value(), VideoControllerBufferRange::zero());
    EXPECT_FALSE(controller->audioTrack.value());
    EXPECT_FALSE(controller->subtitleTrack.value());
    EXPECT_EQ(controller->maxBitRate.value(), 0);
    EXPECT_EQ(controller->maxResolution.value(), QSizeF(0, 0));
    EXPECT_FALSE(controller->preferredAudioLanguage.value());
    EXPECT_FALSE(controller->preferredSubtitleLanguage.value());
    EXPECT_FALSE(controller->showSubtitle.value());
}

TEST_F(VideoControllerTest, MediaInfoNotifiesInOrderAndStartsPlayback)
{
    auto controller = bound();
    // All three properties write into one log, which shows their order relative to each other. The
    // playback state records its value because it changes twice.
    std::vector<std::string> order;
    controller->loading.addListener([&] { order.push_back("loading"); });
    controller->playbackState.addListener(
        [&] { order.push_back(toString(controller->playbackState.value()).toStdString()); });
    controller->mediaInfo.addListener([&] { order.push_back("mediaInfo"); });

    // A report for another source may still be under way after a switch. It must not end the
    // loading of the present one.
    event(*controller, mediaInfoEvent("http://elsewhere/old.m3u8", 60000));
    test::spin(20);
    EXPECT_TRUE(order.empty());

    event(*controller,
        mediaInfoEvent(kSource.toStdString(), 60000,
            { { EncodableValue("0.0"), EncodableValue(track("EN", 96000)) },
                { EncodableValue("0.1"), EncodableValue(track("", 0)) } }));
    ASSERT_TRUE(waitUntil([&] { return order.size() == 4; }));
    // Loading ends first, then the state goes from closed to paused, then the media information
    // appears, and only after that does automatic playback start. A listener on mediaInfo
    // therefore still sees the paused state.
    EXPECT_EQ(order,
        (std::vector<std::string> { "loading", "VideoControllerPlaybackState.paused", "mediaInfo",
            "VideoControllerPlaybackState.playing" }));
    ASSERT_TRUE(waitUntil([&] { return plugin.count("play") == 1; }));
    const auto &tracks = controller->mediaInfo.value()->audioTracks;
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].first, "0.0");
    EXPECT_EQ(tracks[0].second.language, QStringLiteral("EN"));
    EXPECT_EQ(tracks[0].second.bitRate, 96000);
    // The empty language and the bit rate 0 of the second track arrive as absent values, whereas
    // "EN" above keeps its case.
    EXPECT_FALSE(tracks[1].second.language);
    EXPECT_FALSE(tracks[1].second.bitRate);
}

TEST(VideoControllerAudioInfoTest, HostileNumbersAreCutAtTheBoundary)
{
    // Fractions are cut before the test for a positive number: 128000.9 gives 128000, and 0.99
    // becomes 0 and so counts as absent. Finite values too large for 64 bits, such as 1e19, are
    // limited to 9e18, since converting them directly would be undefined. Infinities and NaN are
    // absent.
    const struct
    {
        double value;
        std::optional<qint64> expected;
    } cases[] = {
        { 128000.9, 128000 },
        { 1.0, 1 },
        { 0.99, std::nullopt },
        { 0.0, std::nullopt },
        { -1.0, std::nullopt },
        { -1e19, std::nullopt },
        { -std::numeric_limits<double>::infinity(), std::nullopt },
        { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
        { 1e19, 9'000'000'000'000'000'000LL },
        { 1e300, 9'000'000'000'000'000'000LL },
        { std::numeric_limits<double>::infinity(), std::nullopt },
    };
    for (const auto &c : cases) {
        const auto info = VideoControllerAudioInfo::fromMap(
            EncodableValue(EncodableMap { { EncodableValue("bitRate"), EncodableValue(c.value) },
                { EncodableValue("channels"), EncodableValue(c.value) } }));
        // A bad number costs only its own field; the track information itself must still be there.
        ASSERT_TRUE(info) << c.value;
        EXPECT_EQ(info->bitRate, c.expected) << c.value;
        EXPECT_EQ(info->channels, c.expected) << c.value;
    }
}

TEST_F(VideoControllerTest, PositionBufferAndSizeFollowTheirRules)
{
    auto controller = ready(120000);
    struct Case
    {
        int64_t sent;
        qint64 expected;
    };
    // Positions are held between 0 and the duration of 120000. The last row leaves 6000, which is
    // beyond the shorter duration reported next.
    for (const Case &c : { Case { 125000, 120000 }, Case { -40, 0 }, Case { 6000, 6000 } }) {
        event(*controller, orloEvent("position", { { EncodableValue("value"), encodableInt(c.sent) } }));
        EXPECT_TRUE(waitUntil([&] { return controller->position.value() == c.expected; })) << c.sent;
    }
    // A later media report of a shorter length pulls the position inside it.
    event(*controller, mediaInfoEvent(kSource.toStdString(), 5000));
    EXPECT_TRUE(waitUntil([&] { return controller->mediaInfo.value()->duration == 5000; }));
    // Read without a further wait: by the time the new duration can be seen, the position must
    // already fit it.
    EXPECT_EQ(controller->position.value(), 5000);
    event(*controller, mediaInfoEvent(kSource.toStdString(), 120000));
    EXPECT_TRUE(waitUntil([&] { return controller->mediaInfo.value()->duration == 120000; }));

    int bufferNotes = 0;
    controller->bufferRange.addListener([&] { ++bufferNotes; });
    auto buffer = [](int64_t start, int64_t end) {
        return orloEvent("buffer",
            { { EncodableValue("start"), encodableInt(start) },
                { EncodableValue("end"), encodableInt(end) } });
    };
    // The range is (0, 0) from the start, so this first event changes nothing and only the second
    // one notifies.
    event(*controller, buffer(0, 0));
    event(*controller, buffer(0, 5000));
    ASSERT_TRUE(waitUntil([&] { return controller->bufferRange.value()->end == 5000; }));
    EXPECT_EQ(bufferNotes, 1);

    int sizeNotes = 0;
    controller->videoSize.addListener([&] { ++sizeNotes; });
    auto size = [](double w, double h) {
        return orloEvent("videoSize",
            { { EncodableValue("width"), EncodableValue(w) },
                { EncodableValue("height"), EncodableValue(h) } });
    };
    event(*controller, size(1920, 800));
    // The same size again must not notify. Together with the fall back to zero below that makes
    // two notes for three events.
    event(*controller, size(1920, 800));
    ASSERT_TRUE(waitUntil([&] { return controller->videoSize.value() == QSizeF(1920, 800); }));
    // A size with one side at zero is no usable size, so the whole value becomes (0, 0) and the
    // width 1920 is not kept.
    event(*controller, size(1920, 0));
    ASSERT_TRUE(waitUntil([&] { return controller->videoSize.value() == QSizeF(0, 0); }));
    EXPECT_EQ(sizeNotes, 2);
}

TEST_F(VideoControllerTest, LiveStreamStaysAtZeroAndRefusesSeekAndSpeed)
{
    // A duration of 0 marks a live stream: it has no position, and nothing to seek in.
    auto controller = ready(0);
    event(*controller, orloEvent("position", { { EncodableValue("value"), encodableInt(9000) } }));
    // No property should change, so there is no condition to wait for, only time to give.
    test::spin(20);
    EXPECT_EQ(controller->position.value(), 0);
    EXPECT_FALSE(controller->seekTo(1000));
    EXPECT_FALSE(controller->setSpeed(2.0));
    EXPECT_EQ(controller->speed.value(), 1.0);

    // The end of a live stream closes it: the media information goes, and the counter of finished
    // plays does not move.
    event(*controller, orloEvent("finished"));
    ASSERT_TRUE(waitUntil([&] { return controller->mediaInfo.value() == nullptr; }));
    EXPECT_EQ(controller->playbackState.value(), VideoControllerPlaybackState::closed);
    EXPECT_EQ(controller->finishedTimes.value(), 0);
    test::spin(20);
    EXPECT_EQ(plugin.count("seekTo"), 0);
    EXPECT_EQ(plugin.count("setSpeed"), 0);
}

TEST_F(VideoControllerTest, SeekAndSpeedAreClamped)
{
    auto controller = ready(60000);
    struct Case
    {
        qint64 asked;
        int64_t sent;
    };
    // The accepted range is 0 to the duration, so 90000 is sent as 60000. An out-of-range request
    // is corrected and still returns true.
    for (const Case &c : { Case { -5000, 0 }, Case { 90000, 60000 }, Case { 1234, 1234 } }) {
        // The count is taken before each seek, so that last() below cannot return the call of the
        // row before.
        const int before = plugin.count("seekTo");
        EXPECT_TRUE(controller->seekTo(c.asked));
        ASSERT_TRUE(waitUntil([&] { return plugin.count("seekTo") == before + 1; }));
        EXPECT_EQ(arg(plugin.last("seekTo"), "position"), encodableInt(c.sent));
        EXPECT_EQ(arg(plugin.last("seekTo"), "fast"), EncodableValue(false));
    }
    EXPECT_TRUE(controller->loading.value());
    // A pause during an exact seek keeps the spinner until the seek ends.
    EXPECT_TRUE(controller->pause());
    EXPECT_TRUE(controller->loading.value());
    event(*controller, orloEvent("seekEnd"));
    ASSERT_TRUE(waitUntil([&] { return !controller->loading.value(); }));

    // Speeds are kept within 0.5 and 2.0: 3.0 becomes 2.0 and 0.25 becomes 0.5. The property
    // changes at once; the call reaches the player later, hence the wait.
    for (const auto &[asked, kept] :
        std::vector<std::pair<double, double>> { { 3.0, 2.0 }, { 0.25, 0.5 }, { 1.25, 1.25 } }) {
        EXPECT_TRUE(controller->setSpeed(asked));
        EXPECT_EQ(controller->speed.value(), kept);
        ASSERT_TRUE(waitUntil(
            [&, kept = kept] { return arg(plugin.last("setSpeed"), "value") == EncodableValue(kept); }));
    }
}

TEST_F(VideoControllerTest, PlayAndPauseWhileOpeningArmAutoPlay)
{
    // The event loop has not run yet, so the source is still opening throughout the test. play()
    // and pause() then only switch autoPlay, and they return false when it already has the wanted
    // value.
    auto controller = make({ std::nullopt, std::nullopt, kSource });
    EXPECT_TRUE(controller->play());
    EXPECT_TRUE(controller->autoPlay.value());
    EXPECT_FALSE(controller->play());
    EXPECT_TRUE(controller->pause());
    EXPECT_FALSE(controller->autoPlay.value());
    EXPECT_FALSE(controller->pause());
}

TEST_F(VideoControllerTest, FinishedWithAndWithoutLooping)
{
    auto controller = ready(60000);
    ASSERT_EQ(controller->playbackState.value(), VideoControllerPlaybackState::playing);
    controller->setLooping(true);
    event(*controller, orloEvent("finished"));
    ASSERT_TRUE(waitUntil([&] { return controller->finishedTimes.value() == 1; }));
    // With looping the state stays at playing and only the counter shows that the end was reached.
    // Without it the same event also pauses, and the counter goes on from 1 to 2.
    EXPECT_EQ(controller->playbackState.value(), VideoControllerPlaybackState::playing);
    controller->setLooping(false);
    event(*controller, orloEvent("finished"));
    ASSERT_TRUE(waitUntil([&] { return controller->finishedTimes.value() == 2; }));
    EXPECT_EQ(controller->playbackState.value(), VideoControllerPlaybackState::paused);
}

TEST_F(VideoControllerTest, ErrorWhileOpeningResetsAndLateReportsAreIgnored)
{
    auto controller = bound();
    event(*controller, orloEvent("error", { { EncodableValue("value"), EncodableValue("Invalid source") } }));
    ASSERT_TRUE(waitUntil([&] { return controller->error.value().has_value(); }));
    EXPECT_EQ(*controller->error.value(), "Invalid source");
    EXPECT_FALSE(controller->loading.value());
    // The failed source is forgotten, which is why its late media report below finds nothing to
    // match.
    EXPECT_FALSE(controller->source());

    // Closed and not loading: later errors and the failed source's report change nothing.
    event(*controller, orloEvent("error", { { EncodableValue("value"), EncodableValue("again") } }));
    event(*controller, mediaInfoEvent(kSource.toStdString(), 60000));
    test::spin(30);
    EXPECT_EQ(*controller->error.value(), "Invalid source");
    EXPECT_EQ(controller->mediaInfo.value(), nullptr);

    // A new open clears the error and resets what the player reported.
    controller->open(kSource);
    // Both are read directly after open(), without running the loop: the reset happens in the call
    // itself and not with an answer from the player.
    EXPECT_FALSE(controller->error.value());
    EXPECT_TRUE(controller->loading.value());
}

TEST_F(VideoControllerTest, EventsOfTheWrongShapeAreSkippedOneAtATime)
{
    auto controller = ready(60000);
    // Each entry is wrong in one way: not a map, a name that is no text, a text or an integer
    // where another kind is needed, a missing field, an unknown name. They are sent raw and in a
    // row, with no wait between them.
    const std::vector<EncodableValue> bad {
        EncodableValue("not a map"),
        EncodableValue(EncodableMap { { EncodableValue("event"), encodableInt(3) } }),
        EncodableValue(orloEvent("position", { { EncodableValue("value"), EncodableValue("12") } })),
        EncodableValue(orloEvent("buffer", { { EncodableValue("start"), encodableInt(1) } })),
        EncodableValue(orloEvent("loading", { { EncodableValue("value"), encodableInt(1) } })),
        EncodableValue(orloEvent("videoSize", { { EncodableValue("width"), EncodableValue("wide") } })),
        EncodableValue(orloEvent("unknownEvent")),
        EncodableValue(orloEvent("error", { { EncodableValue("value"), encodableInt(5) } })),
        EncodableValue(orloEvent("error")),
    };
    for (const auto &value : bad)
        plugin.rawEvent(*controller->id(), value);
    // A valid event sent after the bad ones proves that the stream was not given up. Its arrival
    // also means that all the earlier ones have been handled, so the checks below need no wait.
    event(*controller, orloEvent("position", { { EncodableValue("value"), encodableInt(7000) } }));
    ASSERT_TRUE(waitUntil([&] { return controller->position.value() == 7000; }));
    EXPECT_EQ(controller->bufferRange.value(), VideoControllerBufferRange::zero());
    EXPECT_EQ(controller->playbackState.value(), VideoControllerPlaybackState::playing);
    // An error report without a text neither fails the player nor forgets its source.
    EXPECT_FALSE(controller->error.value());
    EXPECT_TRUE(controller->source());

    // A media report whose tracks are malformed keeps the steps made before it.
    controller->open(kSource);
    EncodableMap broken = mediaInfoEvent(kSource.toStdString(), 60000);
    // Track ids are texts such as "0.0"; an integer as the key is what makes this map malformed.
    broken[EncodableValue("audioTracks")]
        = EncodableValue(EncodableMap { { encodableInt(1), EncodableValue(track("en", 1)) } });
    event(*controller, broken);
    ASSERT_TRUE(waitUntil([&] { return !controller->loading.value(); }));
    // Loading ended although the report failed, so that step comes before the tracks are read. The
    // media information was cleared by open() and is not set from a half-read report.
    EXPECT_EQ(controller->mediaInfo.value(), nullptr);
}

TEST_F(VideoControllerTest, OverrideTrackChoosesAndReturnsToAutomatic)
{
    auto controller = ready(60000);
    // Refused because no track has been chosen yet, so there is no choice to undo. The id "3.3" is
    // refused because the media has no such track, and choosing "0.1" twice because it is already
    // in force.
    EXPECT_FALSE(controller->overrideTrack(std::nullopt));
    EXPECT_FALSE(controller->overrideTrack(QStringLiteral("3.3")));
    EXPECT_TRUE(controller->overrideTrack(QStringLiteral("0.1")));
    EXPECT_FALSE(controller->overrideTrack(QStringLiteral("0.1")));
    ASSERT_TRUE(waitUntil([&] { return plugin.count("overrideTrack") == 1; }));
    // The id is split at the dot: "0.1" is group 0, track 1.
    EXPECT_EQ(arg(plugin.last("overrideTrack"), "trackId"), encodableInt(1));
    EXPECT_EQ(arg(plugin.last("overrideTrack"), "enabled"), EncodableValue(true));

    // Going back to automatic names the track chosen before and sends it with enabled set to
    // false, so the controller has to remember it until then.
    EXPECT_TRUE(controller->overrideTrack(std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return plugin.count("overrideTrack") == 2; }));
    EXPECT_EQ(arg(plugin.last("overrideTrack"), "groupId"), encodableInt(0));
    EXPECT_EQ(arg(plugin.last("overrideTrack"), "trackId"), encodableInt(1));
    EXPECT_EQ(arg(plugin.last("overrideTrack"), "enabled"), EncodableValue(false));
    EXPECT_FALSE(controller->audioTrack.value());
}

TEST(VideoControllerPropertyTest, NotifiesOnlyOnChangeAndLetsAWatcherDetachItself)
{
    VideoControllerProperty<int> property(0);
    std::vector<int> seen;
    // Declared before the listener that captures it by reference. The token is known only when
    // addListener() returns, and the listener reads it later, when it is called.
    int self = 0;
    self = property.addListener([&] {
        seen.push_back(1);
        property.removeListener(self);
    });
    property.addListener([&] { seen.push_back(2); });
    property.setValue(0);
    EXPECT_TRUE(seen.empty());
    property.setValue(1);
    property.setValue(2);
    // Setting 0 again notifies nobody. The change to 1 calls both listeners, although the first
    // removes itself during that round, and the change to 2 calls only the second.
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 2 }));
}

} // namespace

namespace {

// At program end the engine goes before the screens that hold controllers.
TEST(VideoControllerShutdownTest, OutlivingTheEngineIsSafe)
{
    auto engine = std::make_unique<engine::Engine>();
    auto plugin = std::make_unique<FakeOrloPlugin>(*engine);
    auto controller = std::make_unique<VideoController>(
        engine->appMessenger(), VideoControllerInterface::Options { true, false, kSource });
    ASSERT_TRUE(waitUntil([&] { return plugin->count("open") == 1; }));
    // The plug-in goes before the engine, because its destructor still uses the engine's registry
    // and channels.
    plugin.reset();
    engine.reset();
    // Without an engine a call is refused instead of being sent, and the destructor below must
    // also manage without one.
    EXPECT_FALSE(controller->play());
    controller.reset();
}

} // namespace
