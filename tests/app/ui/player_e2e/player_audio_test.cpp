#include "PlayerPlaybackFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace corvane;
using corvane::test::kPatienceMs;
using corvane::test::PlayerPlaybackTest;
using corvane::test::waitUntil;

namespace {

// The plug-in's sound goes to a file, one channel of 16-bit samples at 16 kHz,
// so that a test can tell which tone plays.
class PlayerAudioTest : public PlayerPlaybackTest
{
protected:
    static constexpr int kRate = 16000;

    std::string audioSink() const override
    {
        return QStringLiteral("audioconvert ! audioresample ! "
                              "audio/x-raw,format=S16LE,channels=1,rate=%1"
                              " ! filesink sync=true buffer-mode=unbuffered location=%2")
            .arg(kRate)
            .arg(soundFile())
            .toStdString();
    }
    QString soundFile() const { return preferences.filePath(QStringLiteral("sound.raw")); }
    static constexpr qint64 kWindowBytes = kRate / 4 * 2;

    qint64 soundBytes() const { return QFileInfo(soundFile()).size(); }
    // The tone of the quarter second that ends `end` bytes into the sound (the
    // newest one by default), from its zero crossings; 0 before there is one.
    double frequencyBefore(qint64 end = -1) const
    {
        QFile file(soundFile());
        if (!file.open(QIODevice::ReadOnly) || file.size() < kRate / 2)
            return 0;
        if (end < 0 || end > file.size())
            end = file.size();
        if (end < kWindowBytes)
            return 0;
        file.seek((end - kWindowBytes) & ~qint64(1));
        const QByteArray data = file.read(kWindowBytes);
        const auto *samples = reinterpret_cast<const qint16 *>(data.constData());
        const int count = int(data.size() / 2);
        int crossings = 0;
        for (int i = 1; i < count; ++i)
            crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        return crossings / 2.0 / (double(count) / kRate);
    }
};

TEST_F(PlayerAudioTest, ChoosingTheFrenchTrackChangesTheTone)
{
    open(QStringLiteral("/hls/playlist.m3u8"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto info = player->controller()->mediaInfo.value();
            return info && info->audioTracks.size() == 2;
        },
        kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return player->controller()->position.value() > 1000; }, kPatienceMs));
    EXPECT_NEAR(frequencyBefore(), 440.0, 40.0);

    QString french;
    for (const auto &[key, track] : player->controller()->mediaInfo.value()->audioTracks) {
        if (track.language == QLatin1String("fr"))
            french = PlayerLabels::audioTrackLabel(track);
    }
    ASSERT_TRUE(french.startsWith(QLatin1String("French")));
    const qint64 switchedAt = player->controller()->position.value();
    // Room left to hear the new track before the item ends.
    ASSERT_LT(switchedAt, corvane::test::TestMedia::hlsDurationMs - 2000);
    choose("audioMenu", french);
    // How long the old track's queued sound plays on depends on the load, so
    // the tone is measured only once the switch has settled: the first
    // quarter second that is mostly the new, higher tone, then the whole
    // quarter second after it, which holds nothing of the old track.
    qint64 settled = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            const qint64 end = soundBytes();
            const double hz = frequencyBefore(end);
            // Far above the new tone is noise in a gap, not the new track.
            if (hz < 660.0 || hz > 1000.0)
                return false;
            settled = end;
            return true;
        },
        kPatienceMs))
        << "the tone never rose; last heard " << frequencyBefore() << " Hz";
    ASSERT_TRUE(waitUntil([&] { return soundBytes() >= settled + kWindowBytes; }, kPatienceMs));
    EXPECT_NEAR(frequencyBefore(settled + kWindowBytes), 880.0, 60.0);
}

} // namespace
