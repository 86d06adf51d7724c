#pragma once

// The player screen against the real video plug-in, playing generated HLS
// from the local fixture server, on the shared screen fixture (its manual
// clock runs the load time-out).

#include "app/orlo/Orlo.h"
#include "app/orlo/VideoController.h"
#include "engine/Engine.h"
#include "orlo/OrloPlugin.h"
#include "orlo/media/MediaPlayer.h"
#include "platform/PreferenceStore.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "support/ScreenTest.h"
#include "support/TestMedia.h"
#include "ui/player/PlayerLabels.h"
#include "ui/player/PlayerMenu.h"
#include "ui/player/PositionSlider.h"
#include "ui/player/VideoPlayer2.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::test {

inline constexpr int kPatienceMs = 60000;

class PlayerPlaybackTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        orlo::registerOrloPlugin(engine.registrarForPlugin("OrloPlugin"), { audioSink() });
        // The screen the player is opened from.
        push(new QWidget, QStringLiteral("/"));
    }
    // A gst-launch description of where the plug-in's sound goes.
    virtual std::string audioSink() const { return "fakesink sync=true"; }
    void TearDown() override
    {
        // The player leaves while the plug-in it talks to still exists.
        while (navigator.canPop())
            navigator.pop();
        settle();
        player = nullptr;
        engine.detach();
        // A player closed while it started is stopped on a thread of its own
        // once the start is over, fetching until then: the server outlives it.
        EXPECT_TRUE(waitUntil([] { return orlo::media::MediaPlayer::pipelinesBeingStopped() == 0; }, kPatienceMs))
            << "a closed player is still being stopped";
    }

    Source source(const QString &path) const
    {
        Source s;
        s.url = server.baseUrl() + path;
        return s;
    }
    void open(const QString &path, VideoPlayer2::Options options = {})
    {
        player = new VideoPlayer2(
            &engine, 0, QList<Source> { source(path) }, QStringLiteral("e2e"), std::move(options));
        push(player, QStringLiteral("/player"));
    }
    // Leaves the player as its back button does, and lets it go.
    void leave()
    {
        navigator.pop();
        settle();
        EXPECT_TRUE(player.isNull());
    }
    QPushButton *visibleButton(const char *name)
    {
        for (auto *button : player->findChildren<QPushButton *>(QLatin1String(name))) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }
    // Opens a menu by its icon and chooses the entry with this label.
    void choose(const char *icon, const QString &label)
    {
        QPushButton *button = visibleButton(icon);
        ASSERT_NE(button, nullptr) << icon;
        QTest::mouseClick(button, Qt::LeftButton);
        PlayerMenu *menu = player->openMenu();
        ASSERT_NE(menu, nullptr);
        const int index = int(menu->labels().indexOf(label));
        ASSERT_GE(index, 0) << menu->labels().join(", ").toStdString();
        QTest::mouseClick(menu->entry(index), Qt::LeftButton);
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

    // A scratch folder that goes with the test (the preference folder).
    const QTemporaryDir &preferences = preferencesFolder;
    engine::Engine engine;
    QPointer<VideoPlayer2> player;
};

} // namespace corvane::test
