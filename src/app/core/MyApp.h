#pragma once

#include "Navigator.h"

#include <QHash>
#include <QWidget>
#include <memory>

namespace corvane {

class RemoteRouteObserver;

// The application shell: the one navigator of the program, its focus
// observer and the named routes. Its first route "/" holds the first screen;
// everything after that is opened by the screens themselves.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    struct Routes
    {
        Navigator::ScreenBuilder firstScreen;
        QHash<QString, Navigator::ScreenBuilder> named;
    };

    explicit MyApp(const Routes &routes, QWidget *parent = nullptr);
    ~MyApp() override;

    // The navigator of the running application (the navigator key); null
    // before the shell exists and after it is gone.
    static Navigator *navigatorKey();

    Navigator *navigator() const { return m_navigator; }

    // A preference write that fails is told once, as a toast over `anchor`'s window.
    static void reportStorageFailures(QWidget *anchor);

private:
    Navigator *m_navigator;
    std::unique_ptr<RemoteRouteObserver> m_observer;
};

} // namespace corvane
