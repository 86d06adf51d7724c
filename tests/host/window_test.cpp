#include "MainWindow.h"
#include "WindowGeometry.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"

#include <gtest/gtest.h>

using namespace corvane::host;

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
