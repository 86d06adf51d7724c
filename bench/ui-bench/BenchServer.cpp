/*
 * Draws a fixed set of poster JPEGs once, serves them for whatever picture number is asked, and
 * lays a navigator edge to edge in a bench window.
 */
#include "BenchServer.h"

#include "BenchPictures.h"
#include "KeyTiming.h"
#include "core/Navigator.h"
#include "support/FixtureServer.h"

#include <QVBoxLayout>
#include <vector>

namespace corvane::bench {

namespace {
constexpr int distinctPictures = 40;
}

void servePosterPictures(test::FixtureServer &server)
{
    std::vector<QByteArray> pictures;
    for (int i = 0; i < distinctPictures; ++i)
        pictures.push_back(jpeg(posterPicture(i)));
    server.routeHandler("/poster/", [pictures](const test::FixtureRequest &request) {
        // "/poster/" is 8 characters, so "/poster/1003.jpg" yields 1003, and 1003 % 40 picks
        // picture 3.
        const int n = request.path.mid(8).split('.').first().toInt();
        return test::FixtureResponse::text(pictures[size_t(n % distinctPictures)])
            .withContentType("image/jpeg");
    });
}

QString posterUrl(const QString &base, int n)
{
    return base + QStringLiteral("/poster/%1.jpg").arg(n);
}

Navigator *showNavigator(KeyTimedWindow &window)
{
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator;
    navigator->setTransitionDuration(0);
    // The window owns the navigator from here on, so callers must not delete it.
    layout->addWidget(navigator);
    window.show();
    return navigator;
}

} // namespace corvane::bench
