/*
 * Builds the application's shell widget: one navigator filling it, a light palette, a fixed
 * default locale and a toast for failed preference writes. The constructor sets the key, the
 * observer and the named routes before it pushes the first screen, so the first builder can
 * already use them and the first push is observed. The destructor undoes the handler and the
 * observer while the navigator still exists.
 */
#include "MyApp.h"

#include "RemoteRouteObserver.h"
#include "platform/PreferenceStore.h"
#include "toolkit/Toast.h"

#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

namespace {

// A QPointer empties itself when the navigator is destroyed, so nothing has to reset it.
QPointer<Navigator> &key()
{
    static QPointer<Navigator> navigator;
    return navigator;
}

// The toolkit's default light look, for screens that draw no background of their own.
QPalette lightPalette(QPalette palette)
{
    palette.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 0xDD));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QColor(0, 0, 0, 0xDD));
    palette.setColor(QPalette::Button, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 0, 0xDD));
    palette.setColor(QPalette::Highlight, QColor(0x21, 0x96, 0xF3));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

} // namespace

MyApp::MyApp(const Routes &routes, QWidget *parent)
    : QWidget(parent)
    , m_navigator(new Navigator(this))
    , m_observer(std::make_unique<RemoteRouteObserver>())
{
    // English (United States) is the only locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setPalette(lightPalette(palette()));
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);

    key() = m_navigator;
    m_navigator->addObserver(m_observer.get());
    m_navigator->setNamedRoutes(routes.named);
    reportStorageFailures(this);
    if (routes.firstScreen)
        m_navigator->push(routes.firstScreen(), Route::Transition::None, QStringLiteral("/"));
}

void MyApp::reportStorageFailures(QWidget *anchor)
{
    // The handler may outlive the anchor; a failure reported after that shows no toast.
    QPointer<QWidget> window(anchor);
    PreferenceStore::setWriteFailureHandler([window](const QString &line) {
        if (window)
            Toast::show(window, line, QColor(0xC6, 0x28, 0x28), Toast::longMs);
    });
}

MyApp::~MyApp()
{
    PreferenceStore::setWriteFailureHandler({});
    // This body runs before m_observer is freed and before the child navigator is deleted, so the
    // navigator is not left holding a dangling pointer.
    m_navigator->removeObserver(m_observer.get());
}

Navigator *MyApp::navigatorKey()
{
    return key();
}

} // namespace corvane
