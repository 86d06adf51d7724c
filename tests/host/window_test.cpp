#include "DeferredPlugin.h"
#include "MainWindow.h"
#include "WindowGeometry.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "ui/player/VideoPlayer2.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace corvane::host;
using corvane::engine::EncodableValue;
using corvane::engine::MethodChannel;
using corvane::engine::MethodResponse;

namespace {

// Whether a library whose file name contains `name` is mapped into this process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Calls `method` on the app's end of the channel and waits for the reply.
std::optional<MethodResponse> call(
    corvane::engine::Engine &engine, const std::string &method, const EncodableValue &arguments = {})
{
    MethodChannel channel(engine.appMessenger(), "OrloPlugin");
    std::optional<MethodResponse> reply;
    channel.invokeMethod(method, arguments, [&](const MethodResponse &response) { reply = response; });
    corvane::test::waitUntil([&] { return reply.has_value(); });
    return reply;
}

} // namespace

TEST(WindowGeometry, CentresTheDefaultSizeOnTheAvailableArea)
{
    struct Case
    {
        std::optional<QRectF> area;
        QRectF expected;
    };
    const std::vector<Case> cases = {
        { QRectF(0, 25, 1440, 875), QRectF(208, 142.5, 1024, 640) },
        { QRectF(0, 0, 1920, 1080), QRectF(448, 220, 1024, 640) },
        { std::nullopt, QRectF(0, 0, 1024, 640) },
        // A smaller area puts the origin before the area's; the size stays.
        { QRectF(10, 10, 800, 600), QRectF(-102, -10, 1024, 640) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(initialWindowFrame(c.area), c.expected);
}

// The window system sizes the content and draws the frame around it: the
// content is the frame less its margins, so that the frame keeps the size,
// the place and the limits of the window.
TEST(WindowGeometry, TheContentIsTheFrameLessItsMargins)
{
    struct Case
    {
        QRectF frame;
        QMargins margins;
        QRect content;
        QSize minimum;
        QSize maximum;
    };
    const std::vector<Case> cases = {
        // Nothing reported: the content is the frame.
        { QRectF(0, 0, 1024, 640), {}, QRect(0, 0, 1024, 640), QSize(1024, 640), QSize(1920, 1080) },
        // A title bar of 22 and thin borders on a screen of 1024 x 640: the
        // frame ends at the screen's bottom edge, not 27 below it.
        { QRectF(0, 0, 1024, 640), QMargins(1, 22, 1, 5), QRect(1, 22, 1022, 613), QSize(1022, 613),
            QSize(1918, 1053) },
        { QRectF(208, 142.5, 1024, 640), QMargins(0, 28, 0, 0), QRect(208, 171, 1024, 612), QSize(1024, 612),
            QSize(1920, 1052) },
    };
    for (const auto &c : cases) {
        const ContentGeometry geometry = contentGeometry(c.frame, c.margins);
        EXPECT_EQ(geometry.content, c.content) << c.margins.top();
        EXPECT_EQ(geometry.content.marginsAdded(c.margins).bottom(), c.frame.toRect().bottom());
        EXPECT_EQ(geometry.minimum, c.minimum) << c.margins.top();
        EXPECT_EQ(geometry.maximum, c.maximum) << c.margins.top();
    }
}

// The offscreen platform frames a shown window with thin borders and reports
// them as a window system does: the frame, not the content, keeps the size,
// the place and the limits.
TEST(MainWindow, ItsFrameKeepsTheSizeThePlaceAndTheLimits)
{
    MainWindow window;
    // No frame is known before the window is shown: the content stands in for it.
    EXPECT_EQ(window.size(), QSize(1024, 640));
    window.show();
    const QMargins margins = window.windowHandle()->frameMargins();
    ASSERT_FALSE(margins.isNull());
    const QRectF area(QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(window.frameGeometry(), initialWindowFrame(area).toRect());
    window.resize(3000, 2000);
    EXPECT_EQ(window.frameGeometry().size(), QSize(1920, 1080));
    window.resize(100, 100);
    EXPECT_EQ(window.frameGeometry().size(), QSize(1024, 640));
    // Later reports (a frame given back after full screen) change nothing.
    const QRect fitted = window.geometry();
    window.fitFrame(QMargins(0, 40, 0, 0));
    EXPECT_EQ(window.geometry(), fitted);
    EXPECT_EQ(window.minimumSize().grownBy(margins), QSize(1024, 640));
}

TEST(MainWindow, RegistersTheVideoPlugin)
{
    MainWindow window;
    window.registerPlugins();
    EXPECT_TRUE(window.engineView()->engine()->hasPlugin("OrloPlugin"));
}

TEST(MainWindow, LoadsTheVideoPluginAndItsMediaFrameworkAtTheFirstCall)
{
    MainWindow window;
    window.registerPlugins();
    corvane::engine::Engine &engine = *window.engineView()->engine();
    EXPECT_FALSE(mapped("liborlo"));
    EXPECT_FALSE(mapped("libgstreamer"));

    const auto created = call(engine, "create");
    ASSERT_TRUE(created && created->isSuccess());
    const EncodableValue *id = created->value.find("id");
    ASSERT_TRUE(id && id->isInt());
    EXPECT_TRUE(mapped("liborlo"));
    EXPECT_TRUE(mapped("libgstreamer"));
    // The loaded plug-in answers the calls that follow.
    // Filled one by one: GCC 12 at -O2 takes the braced list of these
    // values for a use of uninitialised memory.
    corvane::engine::EncodableMap volume;
    volume[EncodableValue("id")] = *id;
    volume[EncodableValue("value")] = EncodableValue(0.5);
    EXPECT_TRUE(call(engine, "setVolume", EncodableValue(volume))->isSuccess());
    EXPECT_EQ(call(engine, "seekTo", *id)->code, "bad-arguments");
    EXPECT_TRUE(call(engine, "dispose", *id)->isSuccess());
}

TEST(DeferredPlugin, AnswersEveryCallWithAnErrorWhenItsLibraryCannotBeLoaded)
{
    corvane::engine::Engine engine;
    const QString missing = QStringLiteral("/nonexistent/libnothing.so");
    // A library that loads (one this program has loaded already) but lacks the entry.
    const QString withoutEntry = QStringLiteral(CORVANE_ENGINE_LIBRARY);
    for (const QStringList &candidates : { QStringList { missing }, QStringList { withoutEntry } }) {
        SCOPED_TRACE(candidates.join(' ').toStdString());
        auto *registrar = engine.registrarForPlugin("OrloPlugin");
        DeferredPlugin::registerWith(registrar, "OrloPlugin", candidates, "noSuchEntry");
        for (const char *method : { "create", "dispose" }) {
            const auto reply = call(engine, method);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->code, "plugin-unavailable");
        }
        registrar->detach();
    }
}

// The player screen against the host's deferred plug-in whose library is
// missing: the error shows as soon as "create" is refused, not after the
// screen's load time-out (the manual clock never moves here).
class PlayerWithoutItsPlugin : public corvane::test::ScreenTest
{
protected:
    void TearDown() override
    {
        // Players leave while the engine they talk to still exists.
        while (navigator.canPop())
            navigator.pop();
        settle();
    }
    QWidget *errorDialog(QWidget *player) const
    {
        for (QWidget *widget : player->findChildren<QWidget *>(QStringLiteral("playbackError"))) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    void tap(QWidget *dialog, const char *button)
    {
        auto *pushButton = dialog->findChild<QPushButton *>(QLatin1String(button));
        ASSERT_NE(pushButton, nullptr) << button;
        click(pushButton);
    }

    corvane::engine::Engine engine;
};

TEST_F(PlayerWithoutItsPlugin, ShowsThePlaybackErrorAtOnceAndAgainAfterRetry)
{
    DeferredPlugin::registerWith(engine.registrarForPlugin("OrloPlugin"), "OrloPlugin",
        { QStringLiteral("/nonexistent/liborlo.so") }, "orloCreatePlugin");
    push(new QWidget, QStringLiteral("/"));
    corvane::Source source;
    source.type = QStringLiteral("m3u8");
    source.url = server.url(QStringLiteral("/clip/playlist.m3u8")).toString();
    corvane::test::ConsoleCapture console;
    QPointer<corvane::VideoPlayer2> player
        = new corvane::VideoPlayer2(&engine, 0, { source }, QStringLiteral("v1"), {});
    push(player, QStringLiteral("/player"));

    ASSERT_TRUE(waitFor([&] { return errorDialog(player) != nullptr; }));
    EXPECT_FALSE(player->isLoading());
    EXPECT_TRUE(console.lines().contains("Error: plugin-unavailable: library not found"));

    // Retry asks for a player again and is refused again.
    tap(errorDialog(player), "retry");
    ASSERT_TRUE(
        waitFor([&] { return console.lines().count("Error: plugin-unavailable: library not found") == 2; }));
    EXPECT_NE(errorDialog(player), nullptr);

    tap(errorDialog(player), "goBack");
    settle();
    EXPECT_TRUE(player.isNull());
    EXPECT_EQ(routeNames(), QStringList({ "/" }));
}
