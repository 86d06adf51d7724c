#include "PlayerPlaybackFixture.h"

#include <QFile>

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
    // The tone of the last quarter second written, from its zero crossings.
    double recentFrequency() const
    {
        QFile file(soundFile());
        if (!file.open(QIODevice::ReadOnly) || file.size() < kRate / 2)
            return 0;
        const qint64 bytes = kRate / 4 * 2;
        file.seek((file.size() - bytes) & ~qint64(1));
        const QByteArray data = file.read(bytes);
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
    EXPECT_NEAR(recentFrequency(), 440.0, 40.0);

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
    // The new tone is what plays once a little time has passed.
    ASSERT_TRUE(
        waitUntil([&] { return player->controller()->position.value() > switchedAt + 1500; }, kPatienceMs));
    EXPECT_NEAR(recentFrequency(), 880.0, 60.0);
}

} // namespace
