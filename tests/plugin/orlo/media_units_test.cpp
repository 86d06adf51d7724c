// The facade's parts that need no pipeline: the master playlist reader, the
// media selection rules, the subtitle picture and the frame timer.
#include "orlo/media/ErrorText.h"
#include "orlo/media/FrameTimer.h"
#include "orlo/media/MasterPlaylist.h"
#include "orlo/media/MediaSelection.h"
#include "orlo/media/ProgressWatch.h"
#include "orlo/media/SeekQueue.h"
#include "orlo/media/StandingWatch.h"
#include "orlo/media/SubtitleRenderer.h"
#include "support/EventLoop.h"

#include <QImage>
#include <QObject>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace orlo::media;

namespace {

const QByteArray master
    = "#EXTM3U\n"
      "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",LANGUAGE=\"en\",NAME=\"English, main\",DEFAULT=YES,"
      "URI=\"a.m3u8\"\n"
      "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"Deutsch\",LANGUAGE=\"de\",URI=\"s.m3u8\"\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360,CODECS=\"avc1.4d401e,mp4a.40.2\"\n"
      "mid.m3u8\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x180\nlow.m3u8\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080\nhigh.m3u8\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.2\"\naudio.m3u8\n";

TEST(MasterPlaylist, ReadsVariantsAndRenditionsWithQuotedCommas)
{
    const MasterPlaylist playlist = MasterPlaylist::parse(master);
    ASSERT_EQ(playlist.variants().size(), 4u);
    EXPECT_EQ(playlist.variants()[0].bandwidth, 800000u);
    EXPECT_EQ(playlist.variants()[0].resolution, QSize(640, 360));
    EXPECT_FALSE(playlist.variants()[3].resolution.isValid());
    ASSERT_EQ(playlist.renditions().size(), 2u);
    EXPECT_EQ(playlist.renditions()[0].name, QStringLiteral("English, main"));
    EXPECT_TRUE(playlist.renditions()[0].isDefault);
    EXPECT_EQ(playlist.renditions()[1].language, QStringLiteral("de"));
    EXPECT_TRUE(MasterPlaylist::parse("not a playlist").isEmpty());
}

TEST(MasterPlaylist, ResolutionLimitBecomesTheBestFittingBandwidth)
{
    const MasterPlaylist playlist = MasterPlaylist::parse(master);
    struct Case
    {
        double width;
        double height;
        std::optional<uint64_t> cap;
    };
    for (const Case &c :
        { Case { 0, 0, std::nullopt }, Case { 1280, 720, 800000 }, Case { 1920, 1080, 5000000 },
            Case { 640, 0, 800000 }, Case { 100, 100, 300000 }, Case { 320, 180, 300000 } }) {
        EXPECT_EQ(playlist.bitrateCapFor(c.width, c.height), c.cap) << c.width << "x" << c.height;
    }
}

std::vector<StreamInfo> streams()
{
    return { { "v", MediaType::Video, "", "", true, true },
        { "a-en", MediaType::Audio, "", "eng", true, true },
        { "a-fr", MediaType::Audio, "Français", "fr-CA", false, true },
        { "a-broken", MediaType::Audio, "", "", false, false },
        { "t-en", MediaType::Text, "", "en", false, true },
        { "t-de", MediaType::Text, "Deutsch", "ger", true, true } };
}

TEST(MediaSelection, GroupsOptionsNamesAndLanguages)
{
    MediaSelection selection;
    selection.setStreams(streams());
    ASSERT_EQ(selection.groups().size(), 2u);
    const auto &audio = selection.groups()[0].options;
    ASSERT_EQ(audio.size(), 3u);
    EXPECT_EQ(audio[0].displayName, "Track 1");
    EXPECT_EQ(audio[0].language, "en");
    EXPECT_EQ(audio[1].displayName, "Français");
    EXPECT_EQ(audio[1].language, "fr");
    EXPECT_EQ(audio[2].language, std::nullopt);
    EXPECT_FALSE(audio[2].playable);
    EXPECT_EQ(selection.groups()[1].options[1].language, "de");
}

TEST(MediaSelection, AutomaticChoiceFollowsPreferredLanguages)
{
    MediaSelection selection;
    selection.setPreferredLanguages(MediaType::Audio, { QStringLiteral("fr-FR") });
    selection.setPreferredLanguages(MediaType::Text, { QStringLiteral("en") });
    selection.setStreams(streams());
    EXPECT_EQ(selection.selectedOption(0), 1u);
    // "en" text is not marked default: subtitles nobody asked for stay off,
    // so the default German one is taken.
    EXPECT_EQ(selection.selectedOption(1), 1u);
    selection.setPreferredLanguages(MediaType::Audio, { QStringLiteral("ja") });
    EXPECT_EQ(selection.selectedOption(0), 0u); // the default
    std::vector<std::string> wanted = selection.wantedStreams();
    EXPECT_EQ(wanted, (std::vector<std::string> { "v", "a-en", "t-de" }));
}

TEST(MediaSelection, ChoicesOverrideAndSurviveARepeatedCollection)
{
    MediaSelection selection;
    selection.setStreams(streams());
    EXPECT_FALSE(selection.select(0, 2)); // not playable
    EXPECT_FALSE(selection.select(3, 0));
    EXPECT_TRUE(selection.select(1, 0));
    EXPECT_FALSE(selection.isAutomatic(1));
    selection.setStreams(streams());
    EXPECT_EQ(selection.selectedOption(1), 0u);
    EXPECT_TRUE(selection.selectAutomatically(1));
    EXPECT_EQ(selection.selectedOption(1), 1u);
    // Other streams: choices start over.
    selection.select(1, 0);
    auto fewer = streams();
    fewer.pop_back();
    selection.setStreams(fewer);
    EXPECT_TRUE(selection.isAutomatic(1));
    EXPECT_EQ(selection.selectedOption(1), std::nullopt); // no default text left
}

TEST(MediaSelection, NormalizesLanguageCodes)
{
    for (const auto &[given, normal] : std::vector<std::pair<std::string, std::string>> { { "eng", "en" },
             { "fra", "fr" }, { "fre", "fr" }, { "en-US", "en" }, { "pt_BR", "pt" }, { "und", "" },
             { "", "" }, { "DE", "de" }, { "zzz", "zzz" }, { "en -US", "en" }, { " fra_CA", "fr" },
             { "\tde-\n", "de" }, { " -US", "" }, { "und-Latn", "" } }) {
        EXPECT_EQ(MediaSelection::normalizedLanguage(given), normal) << given;
    }
}

// Addresses of every kind leave an error's text; the text comes from sources
// and demuxers, so a long one (an unclosed quote and thirty thousand slashes)
// must take one pass.
TEST(ErrorText, TakesAddressesOut)
{
    for (const auto &[given, shown] : std::vector<std::pair<std::string, std::string>> {
             { "Could not open resource for reading.", "Could not open resource for reading." },
             { "Not found: http://host/a?token=x .", "Not found:." },
             { "File \"/home/u/v.mp4\" is missing", "File is missing" },
             { "Can't open '/tmp/x y'!", "Can't open!" },
             { "Error in /dev/zero , stop", "Error in, stop" },
             { "rtsp://h:1/s\nnext , line", "next, line" },
             { "C:\\path 'a\\b' ok", "C:\\path ok" },
             { "x https://", "x" },
             // Not addresses: a slash inside a word, quotes without a slash or unclosed.
             { "a/b c", "a/b c" },
             { "\"no slash\" here", "\"no slash\" here" },
             { "bad 'quote/ unclosed", "bad 'quote/ unclosed" },
             { "\"" + std::string(30000, '/'), "\"" + std::string(30000, '/') },
             { "  \t\n ", "Unknown error" },
             { "", "Unknown error" },
         })
        EXPECT_EQ(withoutAddresses(given), shown) << given;
}

TEST(SubtitleRenderer, TerminatesWebVttAndReducesMarkup)
{
    EXPECT_EQ(SubtitleRenderer::terminateWebVtt("WEBVTT\n\n00:01.000 --> 00:02.000\nLast"),
        QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\nLast\n\n"));
    EXPECT_EQ(SubtitleRenderer::terminateWebVtt("x\n"), QByteArray("x\n\n"));
    EXPECT_EQ(SubtitleRenderer::terminateWebVtt("x\n\n"), QByteArray("x\n\n"));
    EXPECT_EQ(SubtitleRenderer::plainText("<i>Tom &amp; Jerry</i> &lt;3"), QStringLiteral("Tom & Jerry <3"));
}

TEST(SubtitleRenderer, ActiveCuesOfTheShownStreamByTime)
{
    SubtitleRenderer renderer;
    // Cues arrive before their stream is chosen, and from a stream never chosen.
    renderer.addCue("text-en", 1000, 2000, "one");
    renderer.addCue("text-en", 1000, 2000, "one"); // again from an overlapping segment
    renderer.addCue("text-en", 1500, 3000, "two");
    renderer.addCue("text-en", 5000, 5000, "empty span");
    renderer.addCue("text-fr", 1000, 2000, "un");
    EXPECT_EQ(renderer.textAt(1600), QString());
    renderer.show("text-en");
    EXPECT_EQ(renderer.textAt(999), QString());
    EXPECT_EQ(renderer.textAt(1000), QStringLiteral("one"));
    EXPECT_EQ(renderer.textAt(1600), QStringLiteral("one\ntwo"));
    EXPECT_EQ(renderer.textAt(2000), QStringLiteral("two"));
    EXPECT_EQ(renderer.textAt(5000), QString());
    renderer.show("text-fr");
    EXPECT_EQ(renderer.textAt(1600), QStringLiteral("un"));
    renderer.show({});
    EXPECT_EQ(renderer.textAt(1600), QString());
}

TEST(SubtitleRenderer, DrawsPremultipliedBgraOnATransparentPicture)
{
    EXPECT_FALSE(SubtitleRenderer::render(QSize(0, 10), QStringLiteral("x")));
    const auto blank = SubtitleRenderer::render(QSize(64, 32), QString());
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width, 64);
    EXPECT_EQ(blank->height, 32);
    for (int y = 0; y < blank->height; ++y) {
        for (int x = 0; x < blank->width; ++x)
            ASSERT_EQ(blank->data[y * blank->stride + x * 4 + 3], 0);
    }
    const auto drawn = SubtitleRenderer::render(QSize(320, 240), QStringLiteral("Hello"));
    ASSERT_TRUE(drawn);
    // Read as the view does; every pixel is valid premultiplied (no channel above alpha).
    const QImage view(
        drawn->data, drawn->width, drawn->height, drawn->stride, QImage::Format_ARGB32_Premultiplied);
    int opaque = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QRgb pixel = view.pixel(x, y);
            ASSERT_LE(qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))), qAlpha(pixel));
            opaque += qAlpha(pixel) == 255 && qRed(pixel) == 255 && qBlue(pixel) == 255;
        }
    }
    EXPECT_GT(opaque, 0); // white text
}

TEST(FrameTimer, StepsUntilStoppedAndNeverAfter)
{
    FrameTimer timer(std::chrono::milliseconds(2));
    std::atomic<int> steps { 0 };
    timer.start([&] { ++steps; });
    while (steps.load() < 5)
        std::this_thread::yield();
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
    const int stopped = steps.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(steps.load(), stopped);
}

} // namespace

namespace {

// A seek asked for, whose completion writes into `ends`.
SeekQueue::Seek seekTo(Nanoseconds target, std::vector<std::pair<Nanoseconds, bool>> &ends)
{
    return SeekQueue::Seek { [target, &ends](bool finished) { ends.emplace_back(target, finished); },
        target };
}

} // namespace

// One seek in GStreamer's hands, the newest one waiting; those superseded end
// unfinished, later, and the waiting one goes once the first has settled.
TEST(SeekQueue, ANewerSeekWaitsForTheOneSentAndSupersedesTheRest)
{
    QObject context;
    SeekQueue seeks(&context);
    std::vector<std::pair<Nanoseconds, bool>> ends;
    std::optional<SeekQueue::Seek> now = seeks.ask(seekTo(10, ends));
    ASSERT_TRUE(now.has_value());
    const uint64_t first = seeks.begin(std::move(*now), 1.0);
    EXPECT_FALSE(seeks.ask(seekTo(20, ends)).has_value());
    EXPECT_FALSE(seeks.ask(seekTo(30, ends)).has_value());
    EXPECT_EQ(seeks.pendingTarget(), 30);
    EXPECT_TRUE(ends.empty()); // never inside the call that superseded them
    corvane::test::spin(20);
    EXPECT_EQ(ends, (std::vector<std::pair<Nanoseconds, bool>> { { 10, false }, { 20, false } }));

    const auto sent = seeks.sent(first, true, false);
    ASSERT_TRUE(sent.has_value());
    EXPECT_TRUE(sent->accepted);
    EXPECT_EQ(sent->target, 10);
    EXPECT_FALSE(sent->over);
    SeekQueue::Finished finished = seeks.settled();
    ASSERT_TRUE(finished.next.has_value());
    EXPECT_EQ(finished.next->target, 30);
    const uint64_t second = seeks.begin(std::move(*finished.next), 1.0);
    EXPECT_FALSE(seeks.sent(first, true, false).has_value()); // no longer in GStreamer's hands
    ASSERT_TRUE(seeks.sent(second, true, false).has_value());
    finished = seeks.settled();
    EXPECT_TRUE(finished.ended);
    ASSERT_TRUE(finished.completion);
    finished.completion(true);
    EXPECT_EQ(ends.back(), (std::pair<Nanoseconds, bool> { 30, true }));
    EXPECT_TRUE(seeks.idle());
}

// What ends a seek being sent: the word that it was sent, its pipeline's
// settling (which may come first), and, for a refusal that flushed, the
// settling after it.
TEST(SeekQueue, ASeekEndsWhenItWasSentAndItsPipelineSettledInEitherOrder)
{
    const struct
    {
        const char *name;
        bool settledFirst;
        bool accepted;
        bool settling;
        bool overWhenSent;
    } cases[] = {
        { "taken, then settled", false, true, false, false },
        { "settled before the word that it was taken", true, true, false, true },
        { "refused, nothing flushed", false, false, false, true },
        { "refused after a flush, not yet settled", false, false, true, false },
        { "refused after a flush that settled first", true, false, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QObject context;
        SeekQueue seeks(&context);
        std::vector<std::pair<Nanoseconds, bool>> ends;
        const uint64_t serial = seeks.begin(seekTo(40, ends), 1.0);
        seeks.leaving(serial);
        if (c.settledFirst) {
            EXPECT_FALSE(seeks.settled().ended);
        }
        const auto sent = seeks.sent(serial, c.accepted, c.settling);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->over, c.overWhenSent);
        // A refused seek does not count as where the player stands.
        EXPECT_EQ(seeks.pendingTarget().has_value(), c.accepted);
        EXPECT_TRUE(seeks.settled().ended);
        EXPECT_TRUE(seeks.idle());
    }
}

// A settling that the item's thread reports before it began to send the
// seek (a state change queued ahead of it) is not the seek's end: the next
// seek would go while GStreamer still prerolled this one. The time it
// waited behind that job counts against the patience from its start, not
// against the one from its leaving; neither counts once it was sent.
TEST(SeekQueue, ASettlingBeforeTheSeekLeftIsNotItsEnd)
{
    QObject context;
    SeekQueue seeks(&context);
    std::vector<std::pair<Nanoseconds, bool>> ends;
    const uint64_t serial = seeks.begin(seekTo(60, ends), 1.0);
    EXPECT_FALSE(seeks.settled().ended);
    corvane::test::spin(30);
    EXPECT_FALSE(seeks.sendingLongerThan(10));
    EXPECT_TRUE(seeks.notSentWithin(10));
    seeks.leaving(serial);
    const auto sent = seeks.sent(serial, true, false);
    ASSERT_TRUE(sent.has_value());
    EXPECT_FALSE(sent->over);
    EXPECT_FALSE(seeks.notSentWithin(10));
    EXPECT_FALSE(seeks.idle());
    EXPECT_TRUE(seeks.settled().ended);
}

// A seek sent whose pipeline stands settled at two polls in a row is over
// without its ASYNC_DONE; a poll that finds it busy starts the count again.
TEST(SeekQueue, TwoSettledPollsInARowEndASeekThatWasSent)
{
    QObject context;
    SeekQueue seeks(&context);
    std::vector<std::pair<Nanoseconds, bool>> ends;
    const uint64_t serial = seeks.begin(seekTo(50, ends), 1.0);
    EXPECT_FALSE(seeks.settledAtPoll(true)); // still being sent
    EXPECT_FALSE(seeks.settledAtPoll(true));
    ASSERT_TRUE(seeks.sent(serial, true, false).has_value());
    EXPECT_FALSE(seeks.settledAtPoll(true));
    EXPECT_FALSE(seeks.settledAtPoll(false));
    EXPECT_FALSE(seeks.settledAtPoll(true));
    EXPECT_TRUE(seeks.settledAtPoll(true));
}

// The last guard, poll by poll: a stand of 3 s asks for a rescue; standing
// again before the item has played on a second away gives up; creeping on
// by a buffer now and then stands; a wait for data, or moving on, starts
// the count again.
TEST(StandingWatch, AStandIsRescuedOnceAndGivenUpWhenItStandsAgain)
{
    using Act = StandingWatch::Act;
    constexpr Nanoseconds ms = 1000000;
    const struct
    {
        const char *name;
        // Polls 250 ms apart: the position, and whether a pause for data waits.
        std::vector<std::pair<Nanoseconds, bool>> polls;
        std::vector<Act> acts; // the non-Nothing answers, in order
    } cases[] = {
        { "stands: rescued after 3 s, then given up 3 s later",
            std::vector(30, std::pair { 5000 * ms, false }), { Act::Rescue, Act::GiveUp } },
        { "creeps on by 20 ms a poll: stands",
            [] {
                std::vector<std::pair<Nanoseconds, bool>> polls;
                for (int i = 0; i < 16; ++i)
                    polls.push_back({ (5000 + 5 * i) * ms, false });
                return polls;
            }(),
            { Act::Rescue } },
        { "plays on",
            [] {
                std::vector<std::pair<Nanoseconds, bool>> polls;
                for (int i = 0; i < 30; ++i)
                    polls.push_back({ (5000 + 250 * i) * ms, false });
                return polls;
            }(),
            {} },
        { "waits for data throughout", std::vector(30, std::pair { 5000 * ms, true }), {} },
        { "rescued, plays on 2 s, stands again: rescued again",
            [] {
                std::vector<std::pair<Nanoseconds, bool>> polls(14, { 5000 * ms, false });
                for (int i = 1; i <= 8; ++i)
                    polls.push_back({ (5000 + 250 * i) * ms, false });
                polls.insert(polls.end(), 14, { 7000 * ms, false });
                return polls;
            }(),
            { Act::Rescue, Act::Rescue } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StandingWatch watch;
        std::vector<Act> acts;
        qint64 now = 0;
        for (const auto &[position, waiting] : c.polls) {
            if (const Act act = watch.poll(now, true, position, waiting); act != Act::Nothing)
                acts.push_back(act);
            // Given up, the item has failed: nothing polls it any more.
            if (!acts.empty() && acts.back() == Act::GiveUp)
                break;
            now += StandingWatch::pollMs;
        }
        EXPECT_EQ(acts, c.acts);
    }
    // A poll while the item is not meant to move (a seek, a pause) starts
    // the count again.
    StandingWatch watch;
    qint64 now = 0;
    for (int i = 0; i < 30; ++i, now += StandingWatch::pollMs)
        EXPECT_EQ(watch.poll(now, i % 10 != 9, 5000 * ms, false), Act::Nothing) << i;
}

// The wait for data, poll by poll: two polls at one position stand; the
// data ran out where the last poll before the stand, played on at the
// item's rate, reaches where it stands, never before that poll nor after
// the last one; a poll without a running time, or none before the stand,
// leaves it unknown.
TEST(ProgressWatch, AStandIsTwoPollsAtOnePlaceAndTellsWhereTheDataRanOut)
{
    constexpr Nanoseconds ms = 1000000;
    ProgressWatch watch;
    watch.sample(1000 * ms, 5000 * ms);
    watch.sample(1250 * ms, 5250 * ms); // the last poll before the stand
    watch.sample(1400 * ms, 5500 * ms);
    EXPECT_FALSE(watch.stands());
    watch.sample(1400 * ms, 5750 * ms);
    EXPECT_FALSE(watch.stands());
    watch.sample(1400 * ms, 6000 * ms);
    EXPECT_TRUE(watch.stands());
    EXPECT_EQ(watch.position(), 1400 * ms);
    EXPECT_EQ(watch.dataEndedAt(1.0), 5400 * ms);
    EXPECT_EQ(watch.dataEndedAt(2.0), 5325 * ms);
    EXPECT_EQ(watch.dataEndedAt(0.1), 6000 * ms); // not after the last poll
    EXPECT_EQ(watch.dataEndedAt(0.0), std::nullopt);

    watch.sample(1500 * ms, std::nullopt);
    watch.sample(1500 * ms, std::nullopt);
    watch.sample(1500 * ms, std::nullopt);
    EXPECT_TRUE(watch.stands());
    EXPECT_EQ(watch.dataEndedAt(1.0), std::nullopt);

    watch.reset();
    EXPECT_FALSE(watch.stands());
    EXPECT_EQ(watch.position(), -1);
    watch.sample(0, 0);
    watch.sample(0, 250 * ms);
    watch.sample(0, 500 * ms);
    EXPECT_TRUE(watch.stands());
    EXPECT_EQ(watch.dataEndedAt(1.0), std::nullopt); // no poll before the stand
}
