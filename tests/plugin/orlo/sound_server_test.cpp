// Seeks, play and the audio menu with the player's sound going where a
// desktop sends it: to a sound server. scripts/test starts a private
// PulseAudio daemon with a null sink for the suite; the test records that
// sink's monitor and reads the server's log. The other player tests play
// their sound into a synchronised fake sink, which never met the sound
// server's clock: there, the player stood for good now and then after a
// seek, and the server refused its sound.
#include "OrloHarness.h"
#include "Pactl.h"
#include "ToneSink.h"
#include "support/FixtureServer.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace orlo::test;
using corvane::test::FixtureServer;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

// What the sound server hears: its default sink's monitor, measured by the
// tone meter.
class Monitor
{
public:
    Monitor()
    {
        const std::string description
            = std::string("pulsesrc device=@DEFAULT_MONITOR@ ! ") + toneSinkDescription();
        GError *error = nullptr;
        m_pipeline = gst_parse_launch(description.c_str(), &error);
        if (error)
            g_error_free(error);
        if (m_pipeline && gst_element_set_state(m_pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
            GstState state = GST_STATE_VOID_PENDING;
            m_running = gst_element_get_state(m_pipeline, &state, nullptr, 10 * GST_SECOND)
                    != GST_STATE_CHANGE_FAILURE
                && state == GST_STATE_PLAYING;
        }
    }
    ~Monitor()
    {
        if (m_pipeline) {
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            gst_object_unref(m_pipeline);
        }
    }
    bool running() const { return m_running; }

    // The tone the server played over the next `ms`.
    static double toneOver(int ms)
    {
        const ToneCounts from = toneCounts();
        waitUntil([&] { return toneCounts().samples - from.samples >= toneRate * ms / 1000; }, patienceMs);
        return toneFrequency(from, toneCounts());
    }

private:
    GstElement *m_pipeline = nullptr;
    bool m_running = false;
};

// The sound server's refusals of a client's sound, as its log counts them.
int refusalsLogged()
{
    QFile log(QString::fromLocal8Bit(qgetenv("CORVANE_TEST_SOUND_LOG")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count("Failed to push data into queue"));
}

// A stream the sound server plays for this program (other test programs
// play to the same server at the same time), as pactl lists it.
struct ServerStream
{
    QByteArray index;
    int volume = -1; // percent
    bool muted = false;
};

QList<ServerStream> ourStreams()
{
    const QByteArray ours
        = "application.process.id = \"" + QByteArray::number(QCoreApplication::applicationPid()) + '"';
    QList<ServerStream> streams;
    std::optional<ServerStream> stream;
    bool isOurs = false;
    auto close = [&]() {
        if (stream && isOurs)
            streams.append(*stream);
        stream.reset();
        isOurs = false;
    };
    for (const QByteArray &line :
        pactl({ QStringLiteral("list"), QStringLiteral("sink-inputs") }).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("Sink Input #")) {
            close();
            stream = ServerStream { trimmed.mid(12), -1, false };
        } else if (stream && trimmed.startsWith("Mute:")) {
            stream->muted = trimmed.endsWith("yes");
        } else if (stream && trimmed.startsWith("Volume:")) {
            const qsizetype percent = trimmed.indexOf('%');
            const qsizetype slash = trimmed.lastIndexOf('/', percent);
            if (percent > 0 && slash >= 0)
                stream->volume = trimmed.mid(slash + 1, percent - slash - 1).trimmed().toInt();
        } else if (trimmed == ours) {
            isOurs = true;
        }
    }
    close();
    return streams;
}

QList<int> streamVolumes()
{
    QList<int> volumes;
    for (const ServerStream &stream : ourStreams())
        volumes.append(stream.volume);
    return volumes;
}

// Whether the sound server holds any of this program's streams muted. It
// remembers each program's mute (module-stream-restore, as a desktop's
// server does), so a mute left on one stream comes back on every later one.
bool anyStreamMuted()
{
    const QList<ServerStream> streams = ourStreams();
    return std::any_of(streams.begin(), streams.end(), [](const ServerStream &s) { return s.muted; });
}

// Sets the volume of this program's one stream, as a user does in the desktop's mixer.
bool setOurVolume(const QString &percent)
{
    const QList<ServerStream> streams = ourStreams();
    if (streams.size() != 1)
        return false;
    pactl({ QStringLiteral("set-sink-input-volume"), QString::fromLatin1(streams.first().index), percent });
    return true;
}

class OrloSoundServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CORVANE_TEST_SOUND_SERVER"))
            GTEST_SKIP() << "no private sound server: scripts/test starts one";
        ASSERT_TRUE(monitor.running()) << "the sound server's monitor could not be recorded";
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        id = orlo.createAndListen(&log);
    }

    void seekTo(int64_t ms) { orlo.seekTo(id, ms); }
    bool seekEnded(size_t from) { return orlo.waitForEvent(log, "seekEnd", from); }

    FixtureServer server;
    Monitor monitor;
    // The sink the program plays to: whatever the desktop offers.
    OrloHarness orlo { true, "autoaudiosink" };
    EventLog *log = nullptr;
    int64_t id = 0;
};

} // namespace

// Each row ends with the item playing on from where the user put it, and
// the sound server hearing the chosen tone, and refusing none of it.
TEST_F(OrloSoundServer, AfterSeeksAndTheAudioMenuTheItemPlaysOnAndIsHeard)
{
    const struct
    {
        const char *source;
        double tones[2]; // the first and second audio track
    } sources[] = {
        { "/hls/playlist.m3u8", { 440, 880 } },
        { "two-audio.mp4", { 440, 660 } },
    };
    enum class Row { PausedSliderThenPlay, ForwardRightAfterPlay, AudioTrackAndSeek, BackFromTheEndThenPlay };
    const struct
    {
        const char *name;
        Row row;
    } rows[] = {
        { "paused, the slider, then play", Row::PausedSliderThenPlay },
        { "play, then forward right away", Row::ForwardRightAfterPlay },
        { "an audio track chosen, then a seek", Row::AudioTrackAndSeek },
        { "back from the end, then play", Row::BackFromTheEndThenPlay },
    };
    for (const auto &s : sources) {
        const QString source = s.source[0] == '/' ? server.url(QString::fromLatin1(s.source)).toString()
                                                  : TestMedia::path(QString::fromLatin1(s.source));
        SCOPED_TRACE(source.toStdString());
        const int64_t duration = orlo.openReady(id, log, source);
        ASSERT_GE(duration, 4000);
        int track = 0;
        for (const auto &r : rows) {
            SCOPED_TRACE(r.name);
            const int refusedBefore = refusalsLogged();
            size_t from = log->events.size();
            int64_t target = 0;
            switch (r.row) {
            case Row::PausedSliderThenPlay:
                target = duration / 3;
                seekTo(target);
                ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
                orlo.call("play", id64(id));
                break;
            case Row::ForwardRightAfterPlay:
                seekTo(duration / 5);
                ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
                from = log->events.size();
                target = duration / 2;
                orlo.call("play", id64(id));
                seekTo(target);
                ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
                break;
            case Row::AudioTrackAndSeek:
                orlo.call("play", id64(id));
                track = 1 - track;
                orlo.call("overrideTrack",
                    args({ { "id", id64(id) }, { "groupId", id64(0) }, { "trackId", id64(track) },
                        { "enabled", EncodableValue(true) } }));
                target = duration / 4;
                seekTo(target);
                ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
                break;
            case Row::BackFromTheEndThenPlay:
                seekTo(duration);
                ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
                from = log->events.size();
                target = duration / 4;
                seekTo(target);
                orlo.call("play", id64(id));
                ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
                break;
            }
            EXPECT_TRUE(orlo.waitForPositionPast(log, from, target + 400));
            const double heard = s.tones[track];
            EXPECT_TRUE(waitUntil(
                [&] { return std::abs(Monitor::toneOver(300) - heard) < heard * 0.05; }, patienceMs))
                << "the sound server did not hear " << heard << " Hz";
            EXPECT_EQ(refusalsLogged(), refusedBefore) << "the sound server refused the player's sound";
            EXPECT_EQ(log->count("error", from), 0) << log->namesFrom(from);
            orlo.call("pause", id64(id));
        }
    }
}

// However a user leaves a player (Back while it plays, while it is paused,
// while it still starts), the server is left nothing that silences the next
// title: the closing item is kept silent without a mute that the server
// would remember for the program.
TEST_F(OrloSoundServer, LeavingAPlayerLeavesTheNextTitleHeard)
{
    enum class Leave { Playing, Paused, Starting };
    const struct
    {
        const char *name;
        const char *source;
        Leave leave;
    } rows[] = {
        { "HLS, Back while it plays", "/hls/playlist.m3u8", Leave::Playing },
        { "MP4, Back while it plays", "two-audio.mp4", Leave::Playing },
        { "HLS, Back while paused", "/hls/playlist.m3u8", Leave::Paused },
        { "MP4, Back while paused", "two-audio.mp4", Leave::Paused },
        { "HLS, Back while it starts", "/hls/playlist.m3u8", Leave::Starting },
        { "MP4, Back while it starts", "two-audio.mp4", Leave::Starting },
    };
    const QString next = TestMedia::path(QStringLiteral("two-audio.mp4"));
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QString source = r.source[0] == '/' ? server.url(QString::fromLatin1(r.source)).toString()
                                                  : TestMedia::path(QString::fromLatin1(r.source));
        EventLog *leftLog = nullptr;
        const int64_t left = orlo.createAndListen(&leftLog);
        if (r.leave == Leave::Starting) {
            orlo.open(left, source);
        } else {
            ASSERT_GT(orlo.openReady(left, leftLog, source), 0);
            const size_t from = leftLog->events.size();
            orlo.call("play", id64(left));
            ASSERT_TRUE(orlo.waitForPositionPast(leftLog, from, 500));
            if (r.leave == Leave::Paused)
                orlo.call("pause", id64(left));
        }
        orlo.call("dispose", id64(left));

        ASSERT_GT(orlo.openReady(id, log, next), 0);
        const size_t from = log->events.size();
        orlo.call("play", id64(id));
        EXPECT_TRUE(orlo.waitForPositionPast(log, from, 300));
        EXPECT_TRUE(
            waitUntil([&] { return std::abs(Monitor::toneOver(300) - 440) < 440 * 0.05; }, patienceMs))
            << "the next title was not heard";
        EXPECT_FALSE(anyStreamMuted()) << "the sound server holds the next title muted";
        orlo.call("close", id64(id));
    }
}

// The volume the user gave the program in the desktop's mixer is the one
// the next title plays at: the player sets no volume of its own on the
// stream until the app asks for one.
TEST_F(OrloSoundServer, AVolumeSetInTheDesktopsMixerStays)
{
    const QString source = TestMedia::path(QStringLiteral("two-audio.mp4"));
    ASSERT_GT(orlo.openReady(id, log, source), 0);
    size_t from = log->events.size();
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForPositionPast(log, from, 300));
    ASSERT_TRUE(setOurVolume(QStringLiteral("50%"))) << "not one stream plays: " << ourStreams().size();
    orlo.call("close", id64(id));

    for (const char *next : { "two-audio.mp4", "/hls/playlist.m3u8" }) {
        SCOPED_TRACE(next);
        const QString url = next[0] == '/' ? server.url(QString::fromLatin1(next)).toString()
                                           : TestMedia::path(QString::fromLatin1(next));
        ASSERT_GT(orlo.openReady(id, log, url), 0);
        from = log->events.size();
        orlo.call("play", id64(id));
        EXPECT_TRUE(orlo.waitForPositionPast(log, from, 300));
        EXPECT_EQ(streamVolumes(), QList<int> { 50 }) << "the title took a volume of its own";
        orlo.call("close", id64(id));
    }
    // The next test program starts from full volume.
    ASSERT_GT(orlo.openReady(id, log, source), 0);
    orlo.call("play", id64(id));
    waitUntil([&] { return !streamVolumes().isEmpty(); }, patienceMs);
    setOurVolume(QStringLiteral("100%"));
    orlo.call("close", id64(id));
}
