#include "app/ui/player/PlayerTestFixture.h"
#include "platform/WindowManager.h"
#include "skins/varnel/Home.h"
#include "ui/home/AndroidTVLauncher2.h"

#include <functional>

using namespace corvane;
using namespace corvane::test;

namespace {

// F11 is the desktop's full-screen key on every screen; the title bar goes
// only while the window is full screen.
class FullScreenKeyTest : public PlayerTestFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(WindowManager::instance()->ensureInitialized(navigator.window())); }
    void TearDown() override
    {
        WindowManager::instance()->setFullScreen(false);
        PlayerTestFixture::TearDown();
    }
    bool fullScreen() const { return WindowManager::instance()->isFullScreen(); }
    bool frameHidden() const { return navigator.window()->windowFlags().testFlag(Qt::FramelessWindowHint); }
};

TEST_F(FullScreenKeyTest, F11TogglesFullScreenOnTheLauncherAndASkinAndTheFrameGoesOnlyThen)
{
    struct Case
    {
        const char *name;
        std::function<QWidget *()> make;
    };
    const QList<Case> cases {
        { "launcher",
            [] {
                return new AndroidTVLauncher2(
                    [](const QString &) -> AndroidTVLauncher2::HomeFactory { return {}; });
            } },
        { "Varnel home", [] { return new varnel::Home(QColor("#112233")); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        push(c.make());
        settle();
        EXPECT_FALSE(fullScreen());
        EXPECT_FALSE(frameHidden());
        press(Qt::Key_F11);
        EXPECT_TRUE(fullScreen());
        EXPECT_TRUE(frameHidden());
        press(Qt::Key_F11);
        EXPECT_FALSE(fullScreen());
        EXPECT_FALSE(frameHidden());
        navigator.pop();
        settle();
    }
}

TEST_F(FullScreenKeyTest, ThePlayersControlFollowsTheWindowAndAWindowedPlayerKeepsItsFrame)
{
    VideoPlayer2 *player = open({ playerSource(url("/f/playlist.m3u8")) });
    settle();
    EXPECT_FALSE(frameHidden());
    EXPECT_FALSE(player->isFullScreen());

    // F11 in the player: the control shows the exit icon.
    press(Qt::Key_F11);
    EXPECT_TRUE(fullScreen());
    EXPECT_TRUE(player->isFullScreen());
    EXPECT_EQ(visibleButton(*player, "fullScreen")->property("icon-name").toString(), "fullscreen_exit");
    // The control takes the window out again, frame and all.
    click(*player, "fullScreen");
    EXPECT_FALSE(fullScreen());
    EXPECT_FALSE(player->isFullScreen());
    EXPECT_FALSE(frameHidden());
    EXPECT_EQ(visibleButton(*player, "fullScreen")->property("icon-name").toString(), "fullscreen");

    // Full screen chosen in the player stays after it; F11 on the screen below ends it.
    click(*player, "fullScreen");
    EXPECT_TRUE(fullScreen());
    leave();
    EXPECT_TRUE(fullScreen());
    press(Qt::Key_F11);
    EXPECT_FALSE(fullScreen());
    EXPECT_FALSE(frameHidden());

    // A player opened in full screen shows it on its control.
    press(Qt::Key_F11);
    VideoPlayer2 *again = open({ playerSource(url("/g/playlist.m3u8")) });
    EXPECT_TRUE(again->isFullScreen());
}

} // namespace
