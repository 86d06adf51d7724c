#pragma once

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
#include "ui/player/PlayerLabels.h"
#include "ui/player/PlayerMenu.h"
#include "ui/player/PositionSlider.h"
#include "ui/player/VideoPlayer2.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::test {

inline constexpr int kPatienceMs = 60000;

class PlayerPlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(preferences.isValid());
        PreferenceStore::setDirectory(preferences.path());
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        orlo::registerOrloPlugin(engine.registrarForPlugin("OrloPlugin"), { audioSink() });
    }
    // A gst-launch description of where the plug-in's sound goes.
    virtual std::string audioSink() const { return "fakesink sync=true"; }
    void TearDown() override
    {
        player.reset();
        engine.detach();
    }

    Source source(const QString &path) const
    {
        Source s;
        s.url = server.baseUrl() + path;
        return s;
    }
    // The load time-out runs on the real clock unless `holdTimeOut`.
    void open(const QString &path, VideoPlayer2::Options options = {}, bool holdTimeOut = true)
    {
        if (holdTimeOut) {
            options.singleShot = [this](int, QObject *context, std::function<void()> action) {
                timeouts.push_back({ context, std::move(action) });
            };
        }
        player = std::make_unique<VideoPlayer2>(
            &engine, 0, QList<Source> { source(path) }, QStringLiteral("e2e"), std::move(options));
        player->resize(1024, 640);
        player->show();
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

    QTemporaryDir preferences;
    FixtureServer server;
    engine::Engine engine;
    std::unique_ptr<VideoPlayer2> player;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> timeouts;
};

} // namespace corvane::test
