#pragma once

#include "core/Navigator.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/Toast.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::test {

// A navigator at 1024 x 640 over a start screen, preferences in a temporary
// folder and the fixture server as the chosen service.
class AccountScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        PreferenceStore::setDirectory(dir.path());
        PreferenceStore().setString(SessionKeys::apiUrl, server.baseUrl() + "/api/");
        navigator.resize(1024, 640);
        navigator.setTransitionDuration(0);
        navigator.show();
        auto *start = new QWidget;
        start->setObjectName("start");
        navigator.push(start);
    }
    void TearDown() override
    {
        // Each test leaves the credential store as it found it.
        CredentialStore::instance().remove(SessionKeys::tokenUser);
        CredentialStore::instance().remove(SessionKeys::saltUser);
        waitUntil([] { return CredentialStore::instance().pendingJobs() == 0; }, 30000);
    }

    template <typename Screen> Screen *open(Screen *screen)
    {
        navigator.push(screen);
        spin(20); // the screen's zero-delay start
        return screen;
    }
    QWidget *top() const { return navigator.currentRoute()->screen(); }
    int depth() const { return int(navigator.routes().size()); }

    void signIn(qint64 id = 7, const QString &token = "tok-7")
    {
        PreferenceStore p;
        p.setInt(SessionKeys::idUser, id);
        p.setString(SessionKeys::nameUser, "Demo Viewer");
        p.setString(SessionKeys::typeUser, "email");
        p.setString(SessionKeys::usernameUser, "demo@corvane.test");
        p.setString(SessionKeys::imageUser, server.baseUrl() + "/nothing.png");
        p.setBool(SessionKeys::loggedUser, true);
        CredentialStore::instance().write(SessionKeys::tokenUser, token);
        CredentialStore::instance().write(SessionKeys::saltUser, "salt");
    }

    QStringList toasts() const
    {
        QStringList texts;
        for (const Toast *toast : navigator.window()->findChildren<Toast *>())
            texts << toast->text();
        return texts;
    }
    // Requests to the REST API, method and endpoint only (the key segments cut off).
    QStringList apiRequests() const
    {
        QStringList lines;
        for (const FixtureRequest &r : server.requests()) {
            QByteArray path = r.path;
            if (!path.startsWith("/api/"))
                continue;
            const int keys = path.lastIndexOf('/', path.lastIndexOf('/', path.size() - 2) - 1);
            lines << QString::fromUtf8(r.method + ' ' + path.left(keys + 1).mid(4));
        }
        return lines;
    }
    static void type(QWidget *editor, const QString &text) { QTest::keyClicks(editor, text); }
    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    QTemporaryDir dir;
    FixtureServer server;
    Navigator navigator;
};

} // namespace corvane::test
