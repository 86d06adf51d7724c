#pragma once

#include "engine/EngineView.h"
#include "support/ScreenTest.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/player/VideoPlayer2.h"
#include "widget/ClassicRoutes.h"

#include <QVBoxLayout>

namespace corvane::test {

// The screen fixture with its navigator inside an engine view, as in the
// program, so that Play can open the player (no video plug-in is registered:
// the player opens and reports that nothing plays).
class SkinScreenTest : public ScreenTest
{
protected:
    SkinScreenTest()
    {
        engineView.resize(1024, 640);
        engineView.layout()->addWidget(&navigator);
        engineView.show();
        // The launcher the skins go back to, as the application installs it.
        classic::ClassicRoutes::Builders builders;
        builders.launcher = [] {
            return new AndroidTVLauncher2([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
        };
        previousRoutes = classic::ClassicRoutes::install(std::move(builders));
    }
    ~SkinScreenTest() override
    {
        while (navigator.canPop())
            navigator.pop();
        settle();
        // The navigator belongs to the fixture, not to the view.
        navigator.setParent(nullptr);
        classic::ClassicRoutes::install(previousRoutes);
    }

    void resizeWindow(int width, int height)
    {
        engineView.resize(width, height);
        settle();
    }

    VideoPlayer2 *player() const { return screen<VideoPlayer2>(); }

    engine::EngineView engineView;
    classic::ClassicRoutes::Builders previousRoutes;
};

inline Source testSource(const char *type, const QString &url)
{
    Source s;
    s.type = QString::fromLatin1(type);
    s.url = url;
    return s;
}

} // namespace corvane::test
