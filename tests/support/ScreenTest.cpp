/*
 * Drives a navigator with synthetic keys, text and clicks while preferences, server and time
 * belong to the test. The constructor points the program's shared settings at the fixture's own
 * folder and server before the navigator is shown, and the destructor empties the navigator before
 * it clears the directory address. The input helpers end in settle(), so a test looks at the state
 * after the queued events have run.
 */
#include "ScreenTest.h"

#include "core/DirectoryClient.h"
#include "corvane/BuildSettings.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"

#include <QApplication>
#include <QTest>

namespace corvane::test {

ScreenTest::ScreenTest()
{
    // The folder comes first, so that the address stored below lands in the temporary one.
    PreferenceStore::setDirectory(preferencesFolder.path());
    DirectoryClient::setBaseUrl(server.baseUrl());
    PreferenceStore().setString(SessionKeys::apiUrl, demo.apiUrl());
    navigator.resize(1024, 640);
    navigator.setTransitionDuration(0);
    navigator.show();
    navigator.activateWindow();
}

ScreenTest::~ScreenTest()
{
    // Screens leave the stack with the navigator; what they deferred goes
    // now, while the clock and the server still exist.
    while (navigator.canPop())
        navigator.pop();
    settle();
    DirectoryClient::setBaseUrl({});
}

Route *ScreenTest::push(QWidget *screen, const QString &name)
{
    return navigator.push(screen, Route::Transition::None, name);
}

QWidget *ScreenTest::top() const
{
    const Route *route = navigator.currentRoute();
    return route ? route->screen() : nullptr;
}

QStringList ScreenTest::routeNames() const
{
    QStringList names;
    for (const Route *route : navigator.routes()) {
        if (route->hasName())
            names << route->name();
        else
            names << QString::fromLatin1(route->screen() ? route->screen()->metaObject()->className() : "");
    }
    return names;
}

QWidget *ScreenTest::keyTarget() const
{
    QWidget *screen = top();
    QWidget *focused = QApplication::focusWidget();
    // Focus left in a widget outside the top screen is ignored, so keys can't reach a covered
    // screen.
    if (screen && focused && screen->isAncestorOf(focused))
        return focused;
    return screen ? screen : const_cast<Navigator *>(&navigator);
}

void ScreenTest::press(Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i) {
        // The target is looked up for every key, since the one before may have opened a screen or
        // moved the focus.
        QTest::keyClick(keyTarget(), key);
        settle();
    }
}

void ScreenTest::press(std::initializer_list<Qt::Key> keys)
{
    for (Qt::Key key : keys)
        press(key);
}

void ScreenTest::type(const QString &text)
{
    QTest::keyClicks(keyTarget(), text);
    settle();
}

void ScreenTest::click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    settle();
}

void ScreenTest::advance(int ms)
{
    clock.advance(ms);
    settle();
}

bool ScreenTest::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return waitUntil(condition, timeoutMs);
}

void ScreenTest::settle()
{
    QCoreApplication::sendPostedEvents();
    // Deferred deletes are asked for by type, because processEvents() leaves them waiting when no
    // event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QStringList ScreenTest::apiRequests() const
{
    const QByteArray keys = QByteArray("/") + build::apiKey + "/" + build::apiClientKey + "/";
    QStringList lines;
    for (const FixtureRequest &request : server.requests()) {
        QByteArray path = request.path;
        // Cuts "/api" and the keys but keeps the slash they share: "/api/movie/K/C/" has 15
        // characters and "/K/C/" has 5, so mid(4, 7) gives "/movie/".
        if (path.startsWith("/api/") && path.endsWith(keys))
            path = path.mid(4, path.size() - 4 - keys.size() + 1);
        lines << QString::fromUtf8(request.method + ' ' + path);
    }
    return lines;
}

} // namespace corvane::test
