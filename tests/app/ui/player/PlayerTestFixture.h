#pragma once

// The player screen on the stand-in plug-in, on the shared screen fixture:
// open it on the navigator, feed it the plug-in's reports, work its controls
// with real clicks and move the clock of its load time-out by hand.

#include "app/orlo/FakeOrloPlugin.h"
#include "orlo/Orlo.h"
#include "orlo/VideoController.h"
#include "platform/PreferenceStore.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "support/ScreenTest.h"
#include "ui/player/PlayerMenu.h"
#include "ui/player/VideoPlayer2.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::test {

inline Source playerSource(const QString &url)
{
    Source s;
    s.url = url;
    s.type = QStringLiteral("m3u8");
    return s;
}

class PlayerTestFixture : public ScreenTest
{
protected:
    PlayerTestFixture()
    {
        // The screen the player is opened from: leaving the player comes back to it.
        push(new QWidget, QStringLiteral("/"));
    }
    void TearDown() override
    {
        // Players leave while the engine they talk to still exists.
        while (navigator.canPop())
            navigator.pop();
        settle();
    }

    QString url(const QString &path) const { return server.baseUrl() + path; }

    // Pushes a player on the navigator and waits until it asks to open its stream.
    VideoPlayer2 *open(QList<Source> sources, int index = 0, VideoPlayer2::Options options = {},
        const QString &videoId = QStringLiteral("v1"))
    {
        const int opens = plugin.count("open");
        auto *player = new VideoPlayer2(&engine, index, std::move(sources), videoId, std::move(options));
        push(player, QStringLiteral("/player"));
        EXPECT_TRUE(waitUntil([&] { return plugin.count("open") == opens + 1; }));
        return player;
    }
    // Leaves the top player as its back button does, and lets it go.
    void leave()
    {
        QPointer<QWidget> gone = top();
        navigator.pop();
        settle();
        EXPECT_TRUE(gone.isNull());
    }
    // The native player's id, once "create" has been answered.
    int64_t playerId(VideoPlayer2 &player)
    {
        EXPECT_TRUE(waitUntil([&] { return player.controller()->id().has_value(); }));
        return player.controller()->id().value_or(-1);
    }
    // The stream reports itself; autoplay then starts it.
    void ready(VideoPlayer2 &player, int64_t duration, engine::EncodableMap audioTracks = {})
    {
        const int plays = plugin.count("play");
        plugin.event(playerId(player),
            mediaInfoEvent(player.controller()->source()->toStdString(), duration, std::move(audioTracks)));
        ASSERT_TRUE(waitUntil([&] { return plugin.count("play") == plays + 1; }));
    }
    void position(VideoPlayer2 &player, int64_t value)
    {
        plugin.event(playerId(player),
            orloEvent("position", { { engine::EncodableValue("value"), engine::encodableInt(value) } }));
        ASSERT_TRUE(waitUntil([&] { return player.controller()->position.value() == value; }));
    }
    void click(VideoPlayer2 &player, const char *name)
    {
        QPushButton *button = visibleButton(player, name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QPushButton *visibleButton(VideoPlayer2 &player, const char *name)
    {
        for (QPushButton *button : player.findChildren<QPushButton *>(QLatin1String(name))) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }
    // Opens a menu by its icon and answers its entries.
    QStringList openMenu(VideoPlayer2 &player, const char *icon)
    {
        click(player, icon);
        PlayerMenu *menu = player.openMenu();
        return menu && menu->isVisible() ? menu->labels() : QStringList { "<no menu>" };
    }
    void choose(VideoPlayer2 &player, const QString &label)
    {
        PlayerMenu *menu = player.openMenu();
        ASSERT_NE(menu, nullptr);
        const int index = int(menu->labels().indexOf(label));
        ASSERT_GE(index, 0) << label.toStdString();
        QTest::mouseClick(menu->entry(index), Qt::LeftButton);
        EXPECT_FALSE(menu->isVisible());
    }
    std::optional<int64_t> lastSeek()
    {
        const auto *call = plugin.last("seekTo");
        if (!call)
            return std::nullopt;
        return call->arguments.find("position")->toInt();
    }
    // The visible dialog with this object name, or null.
    QWidget *dialog(VideoPlayer2 &player, const QString &name)
    {
        for (QWidget *widget : player.findChildren<QWidget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    engine::Engine engine;
    FakeOrloPlugin plugin { engine };
};

} // namespace corvane::test
