#pragma once

#include <QString>

namespace corvane {
class Navigator;
}

namespace corvane::test {
class FixtureServer;
}

namespace corvane::bench {

class KeyTimedWindow;

// Serves "/poster/N.jpg" from a few distinct poster pictures, so that
// neighbouring cards differ without a picture made for every card.
void servePosterPictures(test::FixtureServer &server);
QString posterUrl(const QString &base, int n);

// Fills `window` with a navigator whose pushes show at once, and shows it.
Navigator *showNavigator(KeyTimedWindow &window);

} // namespace corvane::bench
