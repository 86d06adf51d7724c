// Opens the classic screens against the demo catalogue in a navigator of the
// given size and saves what the user would see, one PNG per screen, into the
// folder given as the first argument (second and third: width and height).
#include "core/Navigator.h"
#include "demo-service/DemoCatalogue.h"
#include "demo-service/DemoService.h"
#include "model/Actor.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/FixtureServer.h"
#include "ui/actor/ActorDetail.h"
#include "ui/channel/ChannelDetail.h"
#include "ui/classic/Home.h"
#include "ui/classic/Movies.h"
#include "ui/classic/Series.h"
#include "ui/home/ClassicScreens.h"
#include "ui/movie/Movie.h"
#include "ui/search/Search.h"
#include "ui/serie/Serie.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

using namespace corvane;

namespace {

// Runs the event loop for the given time so that replies, timers and repaints get through before
// the next step.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Sends presses without releases, straight to `target`. The pause after each press lets the screen
// finish moving before the next, so steps do not pile up.
void key(QWidget *target, int key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        spin(150);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which loads the platform plugin; a value set by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("classic-shots");
    const int width = argc > 2 ? atoi(argv[2]) : 1024;
    const int height = argc > 3 ? atoi(argv[3]) : 640;
    QDir().mkpath(out);
    QTemporaryDir preferences;
    // The order matters: first the temporary folder, then the server and the demo service on it,
    // then the service's address in the preferences, and only then the screens that read it.
    PreferenceStore::setDirectory(preferences.path());
    test::FixtureServer server;
    demo::DemoService demo(server);
    PreferenceStore().setString(SessionKeys::apiUrl, demo.apiUrl());
    ClassicScreens::install(AndroidTVLauncher2::HomeLookup());

    Navigator navigator;
    // With no transition, a grab cannot catch two screens halfway through a change.
    navigator.setTransitionDuration(0);
    navigator.resize(width, height);
    navigator.show();
    // Pushes the screen, waits for its data, runs the optional steps, waits again and grabs.
    // Screens are not popped, so each lies on top of the earlier ones. The grab is of the
    // navigator, at its full size, and "home" at the default size becomes "home_1024x640.png".
    auto shot = [&](QWidget *screen, const QString &name, const std::function<void(QWidget *)> &steps = {}) {
        navigator.push(screen);
        spin(2500);
        if (steps)
            steps(screen);
        spin(1200);
        const QString path = QStringLiteral("%1/%2_%3x%4.png").arg(out, name).arg(width).arg(height);
        navigator.grab().save(path);
        std::printf("%s\n", qPrintable(path));
    };
    // Asks the demo catalogue directly, without a request over the network, and looks through
    // pages 0 to 3 for the id. If it is on none of them, the result is a default-constructed
    // Poster.
    auto poster = [&](const QString &kind, int id) {
        for (int page = 0; page < 4; ++page) {
            const QJsonArray all = QJsonDocument::fromJson(
                demo.catalogue().get({ kind, "by", "filtres", "0", "created", QString::number(page) }).body)
                                       .array();
            for (const QJsonValue &value : all)
                if (value.toObject()["id"].toInt() == id)
                    return Poster::fromJson(value).value();
        }
        return Poster();
    };
    const QColor accent(0x25, 0x63, 0xeb);
    shot(new classic::Home(accent), "home");
    shot(new classic::Home(accent), "home_rows", [&](QWidget *s) {
        key(s, Qt::Key_Down, 3);
        key(s, Qt::Key_Right, 2);
    });
    shot(new classic::Movies(accent), "movies", [&](QWidget *s) {
        key(s, Qt::Key_Down, 2);
        key(s, Qt::Key_Right, 3);
    });
    // Return is pressed on whatever the single Down reached, so a change in the screen's starting
    // cursor changes this picture.
    shot(new classic::Series(accent), "series_genres", [&](QWidget *s) {
        key(s, Qt::Key_Down);
        key(s, Qt::Key_Return);
    });
    shot(new classic::Search(accent), "search", [&](QWidget *s) {
        // Setting the text makes the line edit signal a change without key events. The wait gives
        // results time to arrive before Down moves on.
        s->findChild<QLineEdit *>()->setText(QStringLiteral("the"));
        spin(1500);
        key(s, Qt::Key_Down);
    });
    shot(new classic::Movie(accent, poster("movie", 1)), "movie");
    shot(new classic::Serie(accent, poster("serie", 102)), "serie", [&](QWidget *s) {
        key(s, Qt::Key_Down, 2);
        key(s, Qt::Key_Right);
    });
    // Both channels come from the start page's own answer, at positions 0 and 2, so the catalogue
    // needs at least three channels there.
    const QJsonObject first = QJsonDocument::fromJson(demo.catalogue().get({ "first" }).body).object();
    shot(new classic::ChannelDetail(Channel::fromJson(first["channels"].toArray().at(0)).value()), "channel");
    shot(new classic::ChannelDetail(Channel::fromJson(first["channels"].toArray().at(2)).value()),
        "channel_sources", [&](QWidget *s) { key(s, Qt::Key_Return); });
    const QJsonArray cast
        = QJsonDocument::fromJson(demo.catalogue().get({ "role", "by", "poster", "1" }).body).array();
    // The first of the cast of poster 1, the same id that the movie picture uses.
    shot(new classic::ActorDetail(Actor::fromJson(cast.at(0)).value(), accent), "actor");
    return 0;
}
