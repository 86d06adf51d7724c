// The player screen against the real video plug-in, playing generated HLS
// from the local fixture server.
#include "app/orlo/Orlo.h"
#include "app/orlo/VideoController.h"
#include "engine/Engine.h"
#include "orlo/OrloPlugin.h"
#include "platform/PreferenceStore.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "support/TestMedia.h"
#include "ui/player/PositionSlider.h"
#include "ui/player/VideoPlayer2.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

constexpr int kPatienceMs = 60000;

class PlayerPlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(preferences.isValid());
        PreferenceStore::setDirectory(preferences.path());
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        orlo::registerOrloPlugin(engine.registrarForPlugin("OrloPlugin"), { "fakesink sync=true" });
    }
    void TearDown() override
    {
        player.reset();
        engine.detach();
    }

    void open(const QString &path)
    {
        Source source;
        source.url = server.baseUrl() + path;
        VideoPlayer2::Options options;
        options.singleShot = [this](int, QObject *context, std::function<void()> action) {
            timeouts.push_back({ context, std::move(action) });
        };
        player = std::make_unique<VideoPlayer2>(
            &engine, 0, QList<Source> { source }, QStringLiteral("e2e"), std::move(options));
        player->resize(1024, 640);
        player->show();
    }
    bool hasPicture()
    {
        const QRect picture = player->view()->pictureRect();
        if (picture.isEmpty())
            return false;
        const QImage shot = player->grab().toImage();
        // Sample a grid inside the picture, away from the controls.
        int lit = 0;
        for (int x = picture.left() + 40; x < picture.right() - 40; x += 40) {
            const QRgb pixel = shot.pixel(x, picture.center().y() - 60);
            lit += qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60;
        }
        return lit >= 3;
    }

    QTemporaryDir preferences;
    FixtureServer server;
    engine::Engine engine;
    std::unique_ptr<VideoPlayer2> player;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> timeouts;
};

TEST_F(PlayerPlaybackTest, PlaysThePictureAndTheSliderMoves)
{
    open(QStringLiteral("/hls/playlist.m3u8"));
    ASSERT_TRUE(waitUntil([&] { return player->controller()->mediaInfo.value() != nullptr; }, kPatienceMs));
    EXPECT_NEAR(
        double(player->controller()->mediaInfo.value()->duration), double(TestMedia::hlsDurationMs), 200.0);
    ASSERT_TRUE(waitUntil([&] { return !player->isLoading(); }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return player->subtitleOptions().size() == 1; }, kPatienceMs));
    EXPECT_TRUE(player->subtitleOptions()[0].url.endsWith(QStringLiteral("/hls/sub-titles/en-4.srt")));

    ASSERT_TRUE(waitUntil([&] { return hasPicture(); }, kPatienceMs));
    // 4:3 in a 16:10 window: black bands left and right.
    const QRect picture = player->view()->pictureRect();
    EXPECT_NEAR(picture.width(), 853, 2);
    EXPECT_EQ(picture.height(), 640);
    const QImage shot = player->grab().toImage();
    EXPECT_EQ(shot.pixel(20, 320), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(1003, 320), qRgb(0, 0, 0));

    auto *slider = player->findChild<PositionSlider *>(QStringLiteral("slider"));
    ASSERT_TRUE(waitUntil([&] { return slider->value() > 1000; }, kPatienceMs));
    EXPECT_EQ(slider->maximum(), double(player->controller()->mediaInfo.value()->duration));
    EXPECT_NE(player->findChild<QLabel *>(QStringLiteral("positionText"))->text(), QStringLiteral("00:00"));
}

TEST_F(PlayerPlaybackTest, RetryRecoversFromAStalledServer)
{
    bool stalled = true;
    server.routeHandler("/flaky/", [&stalled, dir = TestMedia::path("hls")](const FixtureRequest &request) {
        if (stalled)
            return FixtureResponse::stalled();
        const QString name = QString::fromUtf8(request.path.mid(int(qstrlen("/flaky/"))));
        return FixtureResponse::file(dir + QLatin1Char('/') + name);
    });
    open(QStringLiteral("/flaky/playlist.m3u8"));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 1; }, kPatienceMs));
    ASSERT_EQ(timeouts.size(), 1u);
    timeouts[0].second(); // eight seconds pass
    QPushButton *retry = nullptr;
    for (auto *button : player->findChildren<QPushButton *>(QStringLiteral("retry")))
        retry = button->isVisible() ? button : retry;
    ASSERT_NE(retry, nullptr);

    stalled = false;
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return player->controller()->mediaInfo.value() != nullptr; }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return player->controller()->position.value() > 500; }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return hasPicture(); }, kPatienceMs));
}

} // namespace
