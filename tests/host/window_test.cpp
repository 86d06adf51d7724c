#include "DeferredPlugin.h"
#include "MainWindow.h"
#include "WindowGeometry.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "support/EventLoop.h"

#include <QFile>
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

TEST(MainWindow, KeepsItsSizeBetweenTheLimits)
{
    MainWindow window;
    EXPECT_EQ(window.size(), QSize(1024, 640));
    EXPECT_EQ(window.minimumSize(), QSize(1024, 640));
    EXPECT_EQ(window.maximumSize(), QSize(1920, 1080));
    window.show();
    window.resize(3000, 2000);
    EXPECT_EQ(window.size(), QSize(1920, 1080));
    window.resize(100, 100);
    EXPECT_EQ(window.size(), QSize(1024, 640));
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
    EXPECT_TRUE(call(engine, "setVolume",
        corvane::engine::EncodableMap {
            { EncodableValue("id"), *id },
            { EncodableValue("value"), EncodableValue(0.5) },
        })
                    ->isSuccess());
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
