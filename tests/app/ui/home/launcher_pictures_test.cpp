// The launcher's advertisement pictures stop loading when the launcher goes:
// a directory whose pictures drip must not keep the request slots of the
// service's posters after a service is chosen.
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/ImageLoader.h"
#include "ui/home/AndroidTVLauncher2.h"

#include <QPointer>

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

class LauncherPicturesTest : public test::ScreenTest
{
};

TEST_F(LauncherPicturesTest, ChoosingAServiceStopsTheAdvertisementTransfers)
{
    server.route("/api/advertisements",
        FixtureResponse::json(QByteArray(R"([{"media_url": ")") + server.baseUrl().toUtf8()
            + R"(/ads/1.jpg"}, {"media_url": ")" + server.baseUrl().toUtf8() + R"(/ads/2.jpg"}])"));
    server.routePrefix("/ads/", FixtureResponse::text(QByteArray(500, 'x')).withDrip(1, 500));
    auto lookup = [](const QString &) -> AndroidTVLauncher2::HomeFactory {
        return [](const QColor &) { return new QWidget; };
    };
    QPointer<AndroidTVLauncher2> launcher = new AndroidTVLauncher2(lookup);
    push(launcher, "/home");
    advance(0);
    ImageLoader *loader = ImageLoader::shared();
    // The one on show and the one fetched ahead.
    ASSERT_TRUE(waitFor([&] { return loader->requestsRunning() == 2; }));
    ASSERT_TRUE(waitFor([&] { return !launcher->cards().isEmpty(); }));

    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return launcher.isNull();
    }));
    EXPECT_TRUE(waitFor([&] { return loader->requestsRunning() == 0; }));
}

} // namespace
