// A whole film's sound and picture on a sound card whose clock runs off the
// system's. The suite's private sound server (scripts/test) is given a pipe
// sink for each card; the test reads its FIFO at the card's own rate, 0.5 %
// faster or slower than the system's monotonic clock, as the card's hardware
// would, and times each beep it hears on that clock. The film has a beep at
// each whole second, and the player's position reports say when its picture
// reaches each second. Played on without a pause or a seek, the sound must
// not drift from the picture, and no beep may be lost or moved.
#include "OrloHarness.h"
#include "Pactl.h"
#include "support/TestMedia.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <time.h>
#include <unistd.h>

using namespace orlo::test;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

constexpr int cardRate = 48000;
// A beep's first samples rise from 0; the compressed film's silence stays
// far below this.
constexpr int loud = 2000;

double monotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A sound card on the sound server: a pipe sink whose FIFO a thread of the
// test reads at `speed` times the nominal rate of the monotonic clock. A
// sample the server has not written in time is played as silence, as a
// card's would be. Beep onsets (a loud sample after half a second of quiet)
// are timed where the card plays them.
class PipeCard
{
public:
    PipeCard(const QString &name, double speed)
        : m_speed(speed)
    {
        const QString fifo = m_dir.filePath(name);
        m_module = QString::fromLocal8Bit(pactl({ QStringLiteral("load-module"),
            QStringLiteral("module-pipe-sink"), QStringLiteral("file=") + fifo,
            QStringLiteral("rate=%1").arg(cardRate), QStringLiteral("format=s16le"),
            QStringLiteral("channels=1"), QStringLiteral("sink_name=") + name }));
        if (m_module.isEmpty())
            return;
        m_fd = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        if (m_fd >= 0)
            m_reader = std::thread([this] { play(); });
    }

    ~PipeCard()
    {
        m_stop = true;
        if (m_reader.joinable())
            m_reader.join();
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_module.isEmpty())
            pactl({ QStringLiteral("unload-module"), m_module });
    }

    bool ready() const { return m_fd >= 0; }

    // Monotonic milliseconds at which each beep began to play, in order.
    std::vector<double> onsets()
    {
        std::lock_guard lock(m_mutex);
        return m_onsets;
    }

private:
    void play()
    {
        const double start = monotonicMs();
        const double samplesPerMs = cardRate * m_speed / 1000.0;
        int64_t played = 0;
        int64_t quiet = 0;
        std::vector<int16_t> buffer(cardRate / 10);
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const int64_t due = int64_t((monotonicMs() - start) * samplesPerMs);
            while (played < due) {
                const size_t want = size_t(std::min<int64_t>(due - played, int64_t(buffer.size())));
                const ssize_t got = ::read(m_fd, buffer.data(), want * sizeof(int16_t));
                // Whole samples only: the server writes whole frames.
                const size_t samples = got > 0 ? size_t(got) / sizeof(int16_t) : 0;
                for (size_t i = 0; i < samples; ++i) {
                    const int level = std::abs(int(buffer[i]));
                    if (level > loud && quiet >= cardRate / 2) {
                        std::lock_guard lock(m_mutex);
                        m_onsets.push_back(start + double(played + int64_t(i)) / samplesPerMs);
                    }
                    quiet = level > loud ? 0 : quiet + 1;
                }
                if (samples == 0) {
                    // Not written in time: the card plays silence meanwhile.
                    quiet += due - played;
                    played = due;
                    break;
                }
                played += int64_t(samples);
            }
        }
    }

    QTemporaryDir m_dir;
    double m_speed = 1.0;
    QString m_module;
    int m_fd = -1;
    std::atomic<bool> m_stop { false };
    std::thread m_reader;
    std::mutex m_mutex;
    std::vector<double> m_onsets;
};

// One player playing the film to its end into one card, with the monotonic
// time of each position it reports.
struct Viewer
{
    explicit Viewer(const std::string &sink)
        : orlo(true, sink)
    { }

    void open(const QString &file)
    {
        const MethodResponse reply = orlo.call("create");
        ASSERT_TRUE(reply.isSuccess());
        id = reply.value.find("id")->toInt();
        stream.emplace(orlo.engine.appMessenger(), "OrloPlugin/" + std::to_string(id));
        stream->listen({}, [this](const EncodableValue &event) {
            const std::string name = EventLog::nameOf(event);
            if (name == "position")
                positions.push_back({ monotonicMs(), double(event.find("value")->toInt()) });
            else if (name == "mediaInfo")
                ready = true;
            else if (name == "finished")
                finished = true;
            else if (name == "error")
                error = event.find("value")->toString();
        });
        orlo.open(id, file);
    }

    // When the picture reached `second`: a line through the positions
    // reported within half a second of it, so that the main thread's jitter
    // in taking each report evens out.
    std::optional<double> pictureAt(int second) const
    {
        const double ms = second * 1000.0;
        double n = 0, sumP = 0, sumT = 0, sumPP = 0, sumPT = 0;
        for (const auto &[t, p] : positions) {
            if (std::abs(p - ms) > 500)
                continue;
            n += 1;
            sumP += p;
            sumT += t;
            sumPP += p * p;
            sumPT += p * t;
        }
        if (n < 5 || n * sumPP - sumP * sumP <= 0)
            return std::nullopt;
        const double slope = (n * sumPT - sumP * sumT) / (n * sumPP - sumP * sumP);
        return (sumT - slope * sumP) / n + slope * ms;
    }

    OrloHarness orlo;
    int64_t id = 0;
    std::optional<corvane::engine::EventStream> stream;
    std::vector<std::pair<double, double>> positions;
    bool ready = false;
    bool finished = false;
    std::string error;
};

struct Drift
{
    std::vector<std::string> faults;
    double atStart = 0; // the sound's lateness at the start, in ms
    double worst = 0; // the largest drift from that from 10 s on, in ms
};

// Each beep heard against the picture reaching its second. What the server
// and the card still buffer adds a constant to every beep; it is taken as
// the start's alignment (the audio sink lines the two up when it starts),
// found from the first five seconds' lateness and drawn back to 0, before
// either clock could drift far.
Drift measure(const Viewer &viewer, const std::vector<double> &onsets, double speed)
{
    Drift drift;
    auto fault = [&drift](std::string text) { drift.faults.push_back(std::move(text)); };
    if (onsets.empty()) {
        fault("no beep heard");
        return drift;
    }
    // The first beep heard belongs to the second whose picture is nearest
    // before it; each next one to the second its distance says. A beep
    // lost, doubled or moved shows as a distance other than the card's
    // second.
    std::vector<std::pair<int, double>> beeps; // second, lateness in ms
    int second = -1;
    double nearest = 1e9;
    for (int s = 0; s <= TestMedia::beepsDurationMs / 1000; ++s) {
        if (const auto at = viewer.pictureAt(s); at && std::abs(onsets[0] - *at) < nearest) {
            nearest = std::abs(onsets[0] - *at);
            second = s;
        }
    }
    const double cardSecondMs = 1000.0 / speed;
    for (size_t i = 0; i < onsets.size(); ++i) {
        if (i > 0) {
            const double apart = onsets[i] - onsets[i - 1];
            const double seconds = std::round(apart / cardSecondMs);
            if (seconds != 1 || std::abs(apart - cardSecondMs) > 5)
                fault("beep " + std::to_string(i) + " came " + std::to_string(apart)
                    + " ms after the one before");
            second += int(std::max(1.0, seconds));
        }
        if (const auto at = viewer.pictureAt(second))
            beeps.push_back({ second, onsets[i] - *at });
    }
    const int last = TestMedia::beepsDurationMs / 1000 - 1;
    if (beeps.empty() || beeps.back().first < last)
        fault("the beeps heard end at second " + std::to_string(beeps.empty() ? -1 : beeps.back().first));
    double n = 0, sumS = 0, sumL = 0, sumSS = 0, sumSL = 0;
    for (const auto &[s, lateness] : beeps) {
        if (s < 1 || s > 5)
            continue;
        n += 1;
        sumS += s;
        sumL += lateness;
        sumSS += double(s) * s;
        sumSL += s * lateness;
    }
    if (n < 3) {
        fault("too few beeps in the first seconds");
        return drift;
    }
    const double slope = (n * sumSL - sumS * sumL) / (n * sumSS - sumS * sumS);
    const double atStart = (sumL - slope * sumS) / n;
    drift.atStart = atStart;
    for (const auto &[s, lateness] : beeps) {
        if (s < 10)
            continue;
        const double off = lateness - atStart;
        if (std::abs(off) > std::abs(drift.worst))
            drift.worst = off;
        if (std::abs(off) > 40)
            fault(
                "second " + std::to_string(s) + ": the sound " + std::to_string(off) + " ms off the picture");
    }
    return drift;
}

} // namespace

TEST(OrloSoundCardDrift, TheSoundStaysWithThePictureOnACardFastOrSlow)
{
    if (qEnvironmentVariableIsEmpty("CORVANE_TEST_SOUND_SERVER"))
        GTEST_SKIP() << "no private sound server: scripts/test starts one";
    const QString folder = TestMedia::folder();
    ASSERT_FALSE(folder.isEmpty());
    const struct
    {
        const char *name;
        double speed;
    } cards[] = { { "corvane_fast_card", 1.005 }, { "corvane_slow_card", 0.995 } };
    // Both at once: the two cards and players share nothing but the server.
    std::vector<std::unique_ptr<PipeCard>> sinks;
    std::vector<std::unique_ptr<Viewer>> viewers;
    for (const auto &card : cards) {
        // Named for this run alone: a sink left by a run that was killed keeps its name.
        sinks.push_back(std::make_unique<PipeCard>(QStringLiteral("%1_%2")
                                                       .arg(QString::fromLatin1(card.name))
                                                       .arg(QCoreApplication::applicationPid()),
            card.speed));
        ASSERT_TRUE(sinks.back()->ready()) << card.name << ": the pipe sink could not be loaded";
    }
    for (const auto &card : cards) {
        viewers.push_back(std::make_unique<Viewer>(QStringLiteral("pulsesink device=%1_%2")
                                                       .arg(QString::fromLatin1(card.name))
                                                       .arg(QCoreApplication::applicationPid())
                                                       .toStdString()));
        viewers.back()->open(TestMedia::path(QStringLiteral("beeps.mp4")));
    }
    ASSERT_TRUE(waitUntil([&] { return viewers[0]->ready && viewers[1]->ready; }, patienceMs))
        << viewers[0]->error << viewers[1]->error;
    for (auto &viewer : viewers)
        viewer->orlo.call("play", id64(viewer->id));
    EXPECT_TRUE(waitUntil([&] { return viewers[0]->finished && viewers[1]->finished; },
        TestMedia::beepsDurationMs + patienceMs));
    for (size_t i = 0; i < viewers.size(); ++i) {
        SCOPED_TRACE(cards[i].name);
        EXPECT_EQ(viewers[i]->error, "");
        const Drift drift = measure(*viewers[i], sinks[i]->onsets(), cards[i].speed);
        std::printf("%s: %zu beeps heard; the sound %.1f ms late at the start (what the server and the "
                    "card buffer), and from 10 s on at most %.1f ms off that\n",
            cards[i].name, sinks[i]->onsets().size(), drift.atStart, drift.worst);
        for (const std::string &fault : drift.faults)
            ADD_FAILURE() << fault;
    }
    // The players go before their cards.
    viewers.clear();
}
