// Tracks, media information, frames and the subtitle texture, through the
// channel protocol on generated media and real GStreamer.
#include "OrloHarness.h"
#include "ToneSink.h"
#include "support/FixtureServer.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QUrl>
#include <cmath>

using namespace orlo::test;
using corvane::engine::PixelBuffer;
using corvane::test::FixtureServer;
using corvane::test::spin;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

// A null language becomes a null entry, not a missing key, so describe() prints it as null and a
// comparison can tell the two apart.
EncodableValue track(const char *title, const char *language)
{
    return EncodableValue(args({ { "title", EncodableValue(title) },
        { "language", language ? EncodableValue(language) : EncodableValue() } }));
}

// Readable failures: track maps as text.
std::string describe(const EncodableValue &value)
{
    if (value.isNull())
        return "null";
    if (value.isString())
        return '"' + value.toString() + '"';
    if (value.isInt())
        return std::to_string(value.toInt());
    // Other types print alike as "?", so comparing texts tells values apart only for nulls,
    // strings, integers and maps of these.
    if (!value.isMap())
        return "?";
    // Each entry, the last too, leaves a trailing ", ", which does no harm as both sides of a
    // comparison go through here. An empty map is exactly "{}", and the MP4 test counts on that.
    std::string text = "{";
    for (const auto &[key, entry] : value.toMap())
        text += describe(key) + ": " + describe(entry) + ", ";
    return text + "}";
}

// Counts the pixels of a picture whose alpha is full.
int opaquePixels(const PixelBuffer &pixels)
{
    int count = 0;
    for (int y = 0; y < pixels.height; ++y) {
        // Rows are stride bytes apart, which can be more than width * 4. Widening y first keeps
        // the product out of int arithmetic.
        const uint8_t *row = pixels.data + ptrdiff_t(y) * pixels.stride;
        // Four bytes per pixel with alpha last. The comparison adds 0 or 1, so half-transparent
        // pixels, such as smoothed glyph edges, are not counted.
        for (int x = 0; x < pixels.width; ++x)
            count += row[x * 4 + 3] == 255;
    }
    return count;
}

// Each test gets its own server and a player that is created and listened to, but has nothing open
// yet. That leaves room to set a language or a quality limit before openReady(). The tests then
// judge the player by its logged events, by the tone it plays and by the pictures in its two
// textures.
class OrloTracks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running, so no test starts without
        // the generated media.
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        server.serveDirectory("/quality/", TestMedia::path("quality"));
        const MethodResponse created = orlo.call("create");
        id = created.value.find("id")->toInt();
        subId = created.value.find("subId")->toInt();
        // Listening starts before a test opens its media, so the events of opening are in the log
        // as well.
        log = orlo.listen(id);
    }

    void call(const char *method, EncodableMap more = {})
    {
        // The player's id is added to the caller's arguments, replacing an "id" already there. The
        // map was passed by value, so the caller's own is untouched.
        more[EncodableValue("id")] = id64(id);
        EXPECT_TRUE(orlo.call(method, EncodableValue(std::move(more))).isSuccess()) << method;
    }

    // The two numbers are the halves of a key in the media information: overrideTrack(0, 1, true)
    // chooses the audio track listed as "0.1".
    void overrideTrack(int group, int option, bool enabled)
    {
        call("overrideTrack",
            args({ { "groupId", id64(group) }, { "trackId", id64(option) },
                { "enabled", EncodableValue(enabled) } }));
    }

    // Returns a reference into the log, not a copy, so read it before more events can be added. It
    // is null until a mediaInfo event has come, hence the isMap() checks in the tests.
    const EncodableValue &mediaInfo()
    {
        static const EncodableValue none;
        const auto at = log->find("mediaInfo");
        return at ? log->events[*at] : none;
    }

    // The tone heard over the next `ms` of playback.
    double toneOver(int ms)
    {
        // The stretch is measured in samples that reached the sink, not in wall time, so a stall
        // lengthens the wait instead of thinning the measurement. When patience runs out, the
        // frequency is taken from whatever did arrive.
        const ToneCounts from = toneCounts();
        waitUntil([&] { return toneCounts().samples - from.samples >= toneRate * ms / 1000; }, patienceMs);
        return toneFrequency(from, toneCounts());
    }

    // Waits for a stretch of playback in which the tone is near `hz`.
    bool hearsTone(double hz)
    {
        // Each try measures a fresh 300 ms, so a stretch that straddles a switch merely fails and
        // the next one is measured. The tolerance is 5 percent: for 440 Hz, anything between 418
        // and 462. As toneOver() has its own time limit, a silent player can make this take about
        // twice patienceMs.
        return waitUntil([&] { return std::abs(toneOver(300) - hz) < hz * 0.05; }, patienceMs);
    }

    QString url(const char *path) const { return server.url(QString::fromLatin1(path)).toString(); }

    // Members are destroyed in reverse order, so the player goes before the server it may still be
    // reading from.
    FixtureServer server;
    OrloHarness orlo { true, toneSinkDescription() };
    EventLog *log = nullptr;
    // Names the player in calls and its video picture in the texture registry.
    int64_t id = 0;
    // The texture that subtitles are drawn into, separate from the video's.
    int64_t subId = 0;
};

TEST_F(OrloTracks, HlsListsRenditionsByGroupAndOption)
{
    orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    const EncodableValue &info = mediaInfo();
    ASSERT_TRUE(info.isMap());
    // Both sides are compared as text, so a failure prints the two maps in full.
    EXPECT_EQ(describe(*info.find("audioTracks")),
        describe(
            EncodableValue(args({ { "0.0", track("English", "en") }, { "0.1", track("Francais", "fr") } }))));
    EXPECT_EQ(describe(*info.find("subtitleTracks")),
        describe(EncodableValue(args({ { "1.0", track("English", "en") } }))));
    // Whole seconds are compared, so a duration may differ by some milliseconds within the same
    // second: 6100 and 6900 both count as 6.
    EXPECT_EQ(info.find("duration")->toInt() / 1000, TestMedia::hlsDurationMs / 1000);
}

TEST_F(OrloTracks, OverrideTrackSwitchesTheToneAndDisablingOnlyUndoesTheSelectedOne)
{
    orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    // Looping keeps the tone sounding through the waits below, which together may outlast the
    // stream.
    call("setLooping", args({ { "value", EncodableValue(true) } }));
    orlo.call("play", id64(id));
    EXPECT_TRUE(hearsTone(440));

    overrideTrack(0, 1, true);
    EXPECT_TRUE(hearsTone(880));
    // Not the selected option: nothing changes.
    overrideTrack(0, 0, false);
    // Half a second for a wrong switch to take effect; measuring at once could still hear the old
    // tone and pass.
    spin(500);
    EXPECT_NEAR(toneOver(300), 880, 44);
    // The selected one: back to the automatic choice, the playlist's default.
    overrideTrack(0, 1, false);
    EXPECT_TRUE(hearsTone(440));
    // Outside the lists: nothing, and the reply is still null.
    overrideTrack(5, 0, true);
    // The first call names a group that is not listed, this one an option that is not listed in an
    // existing group.
    overrideTrack(0, 9, true);
    EXPECT_NEAR(toneOver(300), 440, 22);
}

// The audio menu used while the item is paused (at its end among others) or
// while a seek is under way. Switched at once, the new rendition was left
// without data: the item stood for good once played, or its seek never
// ended. The choice now waits until the item plays, and is heard then.
TEST_F(OrloTracks, AnAudioChoiceMadeWhilePausedOrSeekingIsHeardOncePlaying)
{
    const int64_t duration = orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    // At 6 s or more, the target in the middle is at least 3 s in, and the position awaited half a
    // second after it is still well before the end.
    ASSERT_GE(duration, 6000);
    const int64_t target = duration / 2;
    auto seekTo = [&](int64_t ms) { orlo.seekTo(id, ms); };
    // The flags decide the order of the steps. At the end: seek to the end, choose, seek to the
    // middle, play. Paused: seek, choose, play. Playing: play, seek, choose.
    const struct
    {
        const char *name;
        bool atTheEnd;
        bool playing;
    } cases[] = {
        { "paused at the end, then the slider and play", true, false },
        { "paused, during the slider's seek", false, false },
        { "playing, during the slider's seek", false, true },
    };
    // Carried over from case to case and flipped in each, so every choice is a real change: 1, 0,
    // 1, heard as 880, 440 and 880 Hz.
    int option = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only events from here on count, so a seekEnd of an earlier case cannot satisfy the waits
        // below.
        size_t from = log->events.size();
        if (c.atTheEnd) {
            seekTo(duration);
            ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd", from)) << log->namesFrom(from);
            // Moved on past the seekEnd just seen; otherwise the wait after the second seek would
            // find this one.
            from = log->events.size();
        }
        if (c.playing)
            orlo.call("play", id64(id));
        // The seek is started but not waited for, so that the choice below falls while it is under
        // way.
        if (!c.atTheEnd)
            seekTo(target);
        option = 1 - option;
        overrideTrack(0, option, true);
        if (c.atTheEnd)
            seekTo(target);
        if (!c.playing)
            orlo.call("play", id64(id));
        ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd", from)) << log->namesFrom(from);
        // A finished seek is not enough: the position must also move on, which it would not if the
        // new rendition got no data.
        EXPECT_TRUE(orlo.waitForPositionPast(log, from, target + 500));
        EXPECT_TRUE(hearsTone(option ? 880 : 440));
        // The next case starts from a paused item again.
        orlo.call("pause", id64(id));
    }
}

TEST_F(OrloTracks, Mp4AudioTracksAreListedAndSelectable)
{
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    ASSERT_TRUE(mediaInfo().isMap());
    EXPECT_EQ(describe(*mediaInfo().find("audioTracks")),
        describe(
            EncodableValue(args({ { "0.0", track("Track 1", "en") }, { "0.1", track("Track 2", "fr") } }))));
    // Without subtitles the entry is an empty map; it is neither null nor left out.
    EXPECT_EQ(describe(*mediaInfo().find("subtitleTracks")), "{}");
    call("setLooping", args({ { "value", EncodableValue(true) } }));
    orlo.call("play", id64(id));
    EXPECT_TRUE(hearsTone(440));
    overrideTrack(0, 1, true);
    // This file's second track is 660 Hz, unlike the playlist's second rendition at 880.
    EXPECT_TRUE(hearsTone(660));
}

TEST_F(OrloTracks, PreferredAudioLanguageChoosesTheAutomaticTrack)
{
    // Set before opening, so it decides the first automatic choice. Without it the same file
    // starts with the 440 Hz track, as the test above shows.
    call("setPreferredAudioLanguage", args({ { "value", EncodableValue("fr") } }));
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    call("setLooping", args({ { "value", EncodableValue(true) } }));
    orlo.call("play", id64(id));
    EXPECT_TRUE(hearsTone(660));
}

// Players made after the default locale was set as the program sets it at
// start, for its own texts.
class OrloTracksInTheProgramsLocale : public OrloTracks
{
protected:
    void SetUp() override
    {
        // This must come before the base SetUp(), which creates the player. It changes what
        // QLocale() returns but not QLocale::system(), and telling those two apart is the point of
        // the test. The setting is for the whole process.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        OrloTracks::SetUp();
    }
};

// Run by the next test in a program whose system language is French.
TEST_F(OrloTracksInTheProgramsLocale, DISABLED_AutomaticAudioFollowsTheSystemLanguage)
{
    // Checks the setup itself: if both locales were the same language, the test could not show
    // which one the player follows.
    ASSERT_EQ(QLocale::system().language(), QLocale::French);
    ASSERT_EQ(QLocale().language(), QLocale::English);
    // English is the playlist's default, French the system's language.
    orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    call("setLooping", args({ { "value", EncodableValue(true) } }));
    orlo.call("play", id64(id));
    EXPECT_TRUE(hearsTone(880));
    // Changed during playback, so the automatic choice has to be made again on an open item.
    call("setPreferredAudioLanguage", args({ { "value", EncodableValue("en") } }));
    EXPECT_TRUE(hearsTone(440));
    // "" is the system's languages again.
    call("setPreferredAudioLanguage", args({ { "value", EncodableValue("") } }));
    EXPECT_TRUE(hearsTone(880));
}

// Runs this same program again as a child under a French environment, with only the disabled test
// above selected. The DISABLED_ prefix keeps that test out of ordinary runs, where the system
// language may be another one.
TEST(OrloSystemLanguage, AutomaticAudioFollowsTheSystemNotTheProgramsLocale)
{
    // The system's language is read from the environment when the program starts.
    QProcess child;
    // Starts from a copy of the current environment, so paths and other settings the child needs
    // are kept.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three are set because one inherited from outside could override the others: LC_ALL goes
    // before LANG, for one.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    child.setProcessEnvironment(environment);
    // Error output is merged in, so the text shown on a failure has both streams.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=OrloTracksInTheProgramsLocale."
                           "DISABLED_AutomaticAudioFollowsTheSystemLanguage") });
    ASSERT_TRUE(child.waitForStarted());
    // The child goes through several waits of up to patienceMs each, so it gets a multiple of
    // that.
    ASSERT_TRUE(child.waitForFinished(4 * patienceMs));
    const QByteArray output = child.readAll();
    // The exit code alone would not do: a filter that matches no test also ends with 0. The
    // summary line shows that the one test did run.
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains("[  PASSED  ] 1 test."))
        << output.toStdString();
}

TEST_F(OrloTracks, RedFrameReadsAsBgraThroughTheRegistry)
{
    orlo.openReady(id, log, TestMedia::path("red.mp4"));
    std::optional<PixelBuffer> frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            // No picture exists until the first frame has been decoded, so the registry is asked
            // again until it gives one.
            frame = orlo.engine.textures()->copyPixelBuffer(id);
            return frame.has_value();
        },
        patienceMs));
    EXPECT_EQ(frame->width, 160);
    EXPECT_EQ(frame->height, 120);
    // The centre of the 160 by 120 picture: row 60, column 80, at four bytes a pixel.
    const uint8_t *pixel = frame->data + ptrdiff_t(60) * frame->stride + 80 * 4;
    // A few levels of slack, as lossy video coding and colour conversion seldom give back a pure
    // red exactly.
    EXPECT_LE(pixel[0], 3); // B
    EXPECT_LE(pixel[1], 3); // G
    EXPECT_GE(pixel[2], 252); // R
    EXPECT_EQ(pixel[3], 255);
}

TEST_F(OrloTracks, EachFrameIsMarkedOnce)
{
    int marks = 0;
    QObject::connect(orlo.engine.textures(), &corvane::engine::TextureRegistry::frameAvailable, &orlo.engine,
        [&](qint64 texture) { marks += texture == id; });
    orlo.openReady(id, log, TestMedia::path("video.mp4"));
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForEvent(log, "finished"));
    // Marks that come late, after the end was reported, are to be counted too.
    spin(200);
    // 25 frames a second for 3 s; a timer marking on every tick would give far more.
    EXPECT_GT(marks, 20);
    // For the 3 s clip this is 75 frames and 5 to spare, so at most 80.
    EXPECT_LE(marks, TestMedia::videoDurationMs * 25 / 1000 + 5);
}

TEST_F(OrloTracks, AudioOnlyGivesNoFramesAndNoSize)
{
    orlo.openReady(id, log, TestMedia::path("audio-only.m4a"));
    orlo.call("play", id64(id));
    spin(1000);
    // A videoSize event is allowed but not required; if one comes, it must say 0 by 0.
    for (size_t i = 0; i < log->events.size(); ++i) {
        if (EventLog::nameOf(log->events[i]) == "videoSize") {
            EXPECT_EQ(log->events[i].find("width")->toDouble(), 0.0);
            EXPECT_EQ(log->events[i].find("height")->toDouble(), 0.0);
        }
    }
    EXPECT_FALSE(orlo.engine.textures()->copyPixelBuffer(id).has_value());
}

TEST_F(OrloTracks, MaxBitRatePlaysTheLowVariantFromTheStart)
{
    call("setMaxBitRate", args({ { "value", id64(1000000) } }));
    orlo.openReady(id, log, url("/quality/playlist.m3u8"));
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForEvent(log, "finished"));
    // Counts the sizes checked, so that the test cannot pass merely because no size was ever
    // reported.
    int sized = 0;
    for (const EncodableValue &event : log->events) {
        // A width of 0 means no picture yet and says nothing about the variant.
        if (EventLog::nameOf(event) != "videoSize" || event.find("width")->toDouble() == 0)
            continue;
        ++sized;
        EXPECT_EQ(event.find("width")->toDouble(), 320.0);
        EXPECT_EQ(event.find("height")->toDouble(), 180.0);
    }
    EXPECT_GT(sized, 0);
}

TEST_F(OrloTracks, MaxResolutionCapsTheVariantThroughThePlaylist)
{
    // Of the variants, the 320 by 180 one fits in 400 by 300. A larger size, even a brief one at
    // the start, would fail the check below.
    call("setMaxResolution",
        args({ { "width", EncodableValue(400.0) }, { "height", EncodableValue(300.0) } }));
    orlo.openReady(id, log, url("/quality/playlist.m3u8"));
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForEvent(log, "finished"));
    for (const EncodableValue &event : log->events) {
        if (EventLog::nameOf(event) == "videoSize" && event.find("width")->toDouble() > 0) {
            EXPECT_EQ(event.find("width")->toDouble(), 320.0);
        }
    }
}

TEST_F(OrloTracks, SubtitlesStayOffUntilChosen)
{
    // playbin3 on its own switches on the first text stream, DEFAULT=NO or not.
    orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    call("setShowSubtitle", args({ { "value", EncodableValue(true) } }));
    orlo.call("play", id64(id));
    ASSERT_TRUE(waitUntil(
        [&] {
            // 1.5 s lies inside the first cue (0.5 s to 2.5 s), so a text stream switched on by
            // mistake would be showing by then.
            const auto positions = log->positions();
            return !positions.empty() && positions.back() >= 1500;
        },
        patienceMs));
    const auto picture = orlo.engine.textures()->copyPixelBuffer(subId);
    // The texture has a picture even with no subtitle chosen; it is just fully transparent.
    ASSERT_TRUE(picture);
    EXPECT_EQ(opaquePixels(*picture), 0);
}

TEST_F(OrloTracks, SubtitleTextureShowsTheActiveCueOnly)
{
    orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    overrideTrack(1, 0, true);
    call("setShowSubtitle", args({ { "value", EncodableValue(true) } }));
    orlo.call("play", id64(id));
    const int64_t subTexture = subId;
    auto opaqueNow = [&]() {
        const auto picture = orlo.engine.textures()->copyPixelBuffer(subTexture);
        // No picture gives -1 and an empty one 0, so the last check below cannot pass on a missing
        // picture.
        return picture ? opaquePixels(*picture) : -1;
    };
    // First cue: 0.5 s to 2.5 s.
    ASSERT_TRUE(waitUntil([&] { return opaqueNow() > 0; }, patienceMs));
    const auto picture = orlo.engine.textures()->copyPixelBuffer(subTexture);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320);
    EXPECT_EQ(picture->height, 240);
    // The segment's last cue, which has no blank line after it (3 s to 5.5 s).
    ASSERT_TRUE(waitUntil(
        [&] {
            // 3.3 s is 0.3 s into that cue, which leaves time for it to be drawn.
            const auto positions = log->positions();
            return !positions.empty() && positions.back() >= 3300;
        },
        patienceMs));
    EXPECT_GT(opaqueNow(), 0);
    // After the last cue (5.5 s on): nothing drawn.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto positions = log->positions();
            return !positions.empty() && positions.back() >= 5600;
        },
        patienceMs));
    EXPECT_EQ(opaqueNow(), 0);
}

TEST_F(OrloTracks, SubtitlesTurnedOffAndOnAgainKeepPlaying)
{
    orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    call("setShowSubtitle", args({ { "value", EncodableValue(true) } }));
    orlo.call("play", id64(id));
    auto playedTo = [&](int64_t ms) {
        return waitUntil(
            [&] {
                const auto positions = log->positions();
                return !positions.empty() && positions.back() >= ms;
            },
            patienceMs);
    };
    // Once the item plays, its streams are settled: a change now takes effect.
    ASSERT_TRUE(playedTo(300));
    // On and straight off again, so the second change comes while the first may still be in
    // progress.
    overrideTrack(1, 0, true);
    overrideTrack(1, 0, false);
    ASSERT_TRUE(playedTo(800));
    // At about 0.8 s the first cue still has well over a second to run, so the text has time to
    // show.
    overrideTrack(1, 0, true);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto picture = orlo.engine.textures()->copyPixelBuffer(subId);
            return picture && opaquePixels(*picture) > 0;
        },
        patienceMs))
        << "last position " << (log->positions().empty() ? -1 : log->positions().back());
    // Reaching the end shows that the switching did not leave playback stuck.
    EXPECT_TRUE(orlo.waitForEvent(log, "finished"));
}

} // namespace
