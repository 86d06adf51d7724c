/*
 * Checks what the video view paints and whose controller it uses, with the fake plug-in supplying
 * the frames. The tests render the view into an image and read single pixels: red or blue stands
 * for the video, green for subtitles and black for the bars or for no picture. Size reports travel
 * through the event channel and frames through the texture registry, so the helper waits until the
 * controller knows the size before a view is built. The later tests count calls and listeners to
 * show who disposes a controller and what a destroyed view leaves behind.
 */
#include "FakeOrloPlugin.h"
#include "engine/EngineView.h"
#include "orlo/Orlo.h"
#include "orlo/VideoController.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::engine::EncodableValue;
using corvane::test::FakeOrloPlugin;
using corvane::test::mediaInfoEvent;
using corvane::test::orloEvent;
using corvane::test::waitUntil;

namespace {

const QString kSource = QStringLiteral("http://127.0.0.1:1/v/playlist.m3u8");

class OrloViewTest : public ::testing::Test
{
protected:
    // The order matters: the plug-in refers to the engine, so it is declared after it and
    // destroyed before it.
    engine::Engine engine;
    FakeOrloPlugin plugin { engine };

    // Returns a controller that has a player, a red picture and a known size. The id can be read
    // only after the wait for "open", since it comes with the answer to "create". The checks are
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<VideoController> playing(int width, int height)
    {
        auto controller = std::make_unique<VideoController>(
            engine.appMessenger(), VideoControllerInterface::Options { true, false, kSource });
        EXPECT_TRUE(waitUntil([&] { return plugin.count("open") == 1; }));
        const int64_t id = *controller->id();
        plugin.videoTexture(id)->fill(width, height, Qt::red);
        plugin.event(id,
            orloEvent("videoSize",
                { { EncodableValue("width"), EncodableValue(double(width)) },
                    { EncodableValue("height"), EncodableValue(double(height)) } }));
        plugin.frame(id);
        EXPECT_TRUE(waitUntil([&] { return controller->videoSize.value() == QSizeF(width, height); }));
        return controller;
    }
};

QRgb pixel(QWidget &view, int x, int y)
{
    // Grabbing makes the widget paint itself without being shown on a screen, so each call here is
    // also a paint.
    return view.grab().toImage().pixel(x, y);
}

TEST_F(OrloViewTest, FitsThePictureInsideOnBlackAndClips)
{
    auto controller = playing(1920, 800);
    VideoController *reported = nullptr;
    Orlo view(&engine, controller.get(), [&](VideoController *c) { reported = c; });
    view.resize(1024, 640);
    EXPECT_EQ(reported, controller.get());
    EXPECT_FALSE(view.ownsController());

    const QRect picture = view.pictureRect();
    // The width limits the scale: 1024 / 1920 is 0.533, which makes the height 800 * 0.533, about
    // 427, and leaves bars of about 106 above and below. The tolerance of 1 allows for either
    // rounding. The rows 40 and 620 probed below lie in the bars.
    EXPECT_EQ(picture.width(), 1024);
    EXPECT_NEAR(picture.height(), 427, 1);
    EXPECT_NEAR(picture.top(), (640 - 427) / 2, 1);
    EXPECT_EQ(pixel(view, 512, 320), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(view, 512, 40), qRgb(0, 0, 0));
    EXPECT_EQ(pixel(view, 512, 620), qRgb(0, 0, 0));
}

TEST_F(OrloViewTest, SubtitlesLieOverThePictureOnlyWhileShown)
{
    auto controller = playing(640, 360);
    const int64_t id = *controller->id();
    QImage subtitle(640, 360, QImage::Format_ARGB32_Premultiplied);
    // Clear except for a green bar that covers x 200 to 439 and y 290 to 319. Row 305 is inside
    // the bar and row 100 is above it, where the video must show through.
    subtitle.fill(Qt::transparent);
    subtitle.setPixel(320, 300, qRgba(0, 255, 0, 255));
    for (int x = 200; x < 440; ++x)
        for (int y = 290; y < 320; ++y)
            subtitle.setPixel(x, y, qRgba(0, 255, 0, 255));
    // Set directly, because fill() can only make pictures of one colour.
    plugin.subtitleTexture(id)->image = std::make_shared<QImage>(subtitle);

    Orlo view(&engine, controller.get(), {});
    view.resize(640, 360);
    EXPECT_EQ(pixel(view, 320, 305), qRgb(255, 0, 0));
    controller->showSubtitle.setValue(true);
    EXPECT_EQ(pixel(view, 320, 305), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(view, 320, 100), qRgb(255, 0, 0));
    EXPECT_EQ(view.pictureRect(), QRect(0, 0, 640, 360));
}

TEST_F(OrloViewTest, CopiesOnlyTheNewestFrameWhenItPaints)
{
    auto controller = playing(320, 240);
    const int64_t id = *controller->id();
    Orlo view(&engine, controller.get(), {});
    view.resize(320, 240);
    // Takes the first copy, so that the count read below starts from a view that is up to date.
    view.grab();
    auto *texture = plugin.videoTexture(id);
    const int before = texture->copies;

    texture->fill(320, 240, Qt::blue);
    // Twenty notices without a paint in between must cost no copy. The next paint takes one, and a
    // paint with no new frame after it takes none.
    for (int i = 0; i < 20; ++i)
        plugin.frame(id);
    test::spin(50);
    EXPECT_EQ(texture->copies, before);
    EXPECT_EQ(pixel(view, 160, 120), qRgb(0, 0, 255));
    EXPECT_EQ(texture->copies, before + 1);
    view.grab();
    EXPECT_EQ(texture->copies, before + 1);
}

TEST_F(OrloViewTest, BlackUntilThePlayerReportsASize)
{
    auto controller = std::make_unique<VideoController>(
        engine.appMessenger(), VideoControllerInterface::Options { true, false, kSource });
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 1; }));
    // The texture has a picture here but no size event was sent, so it is the missing size alone
    // that keeps the view black.
    plugin.videoTexture(*controller->id())->fill(100, 100, Qt::red);
    plugin.frame(*controller->id());
    Orlo view(&engine, controller.get(), {});
    view.resize(200, 200);
    test::spin(20);
    EXPECT_TRUE(view.pictureRect().isEmpty());
    EXPECT_EQ(pixel(view, 100, 100), qRgb(0, 0, 0));
}

TEST_F(OrloViewTest, MakesAndDisposesItsOwnControllerWhenGivenNoneOrADisposedOne)
{
    auto disposed = std::make_unique<VideoController>(engine.appMessenger());
    disposed->dispose();
    // The cast gives both elements the same type, which the braced list needs.
    for (VideoController *given : { static_cast<VideoController *>(nullptr), disposed.get() }) {
        // The call log runs on through both rounds, so the check compares with the count at the
        // start of the round.
        const int disposesBefore = plugin.count("dispose");
        VideoController *reported = nullptr;
        {
            Orlo view(&engine, given, [&](VideoController *c) { reported = c; });
            ASSERT_NE(reported, nullptr);
            EXPECT_NE(reported, given);
            EXPECT_TRUE(view.ownsController());
            // The view is kept until its controller has a player, so that its destruction has
            // something to release.
            ASSERT_TRUE(waitUntil([&] { return reported->id().has_value(); }));
            test::spin(20);
            // The view's own controller has no source, so nothing may be opened.
            EXPECT_EQ(plugin.count("open"), 0);
        }
        ASSERT_TRUE(waitUntil([&] { return plugin.count("dispose") == disposesBefore + 1; }));
    }
}

TEST_F(OrloViewTest, LeavesAGivenControllerAliveAndStopsListening)
{
    auto controller = playing(320, 240);
    {
        Orlo view(&engine, controller.get(), {});
        EXPECT_TRUE(controller->videoSize.hasListeners());
    }
    EXPECT_FALSE(controller->isDisposed());
    // The controller lives on after the view, so a listener left behind would call into a
    // destroyed widget.
    EXPECT_FALSE(controller->videoSize.hasListeners());
    EXPECT_FALSE(controller->showSubtitle.hasListeners());
}

} // namespace

namespace {

TEST(OrloEngineTest, FoundFromAnyWidgetInsideTheEngineView)
{
    engine::EngineView view;
    // The inner widget is connected to the view only through its parent, so the lookup has to go
    // further up than one level.
    auto *root = new QWidget;
    auto *inner = new QWidget(root);
    view.setRootWidget(root);
    EXPECT_EQ(Orlo::engineOf(inner), view.engine());
    QWidget outside;
    EXPECT_EQ(Orlo::engineOf(&outside), nullptr);
}

} // namespace
