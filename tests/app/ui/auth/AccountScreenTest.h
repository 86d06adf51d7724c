#pragma once

#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/Toast.h"

#include <QTest>
#include <gtest/gtest.h>

namespace corvane::test {

// The screen fixture over a start screen, with the session helpers the
// account and community screens need.
class AccountScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        auto *start = new QWidget;
        start->setObjectName("start");
        push(start, "start");
        settle();
    }
    void TearDown() override
    {
        // Each test leaves the credential store as it found it.
        CredentialStore::instance().remove(SessionKeys::tokenUser);
        CredentialStore::instance().remove(SessionKeys::saltUser);
        waitUntil([] { return CredentialStore::instance().pendingJobs() == 0; }, 30000);
    }

    // Pushes a screen and lets its start (a zero-length delay) run.
    template <typename Screen> Screen *open(Screen *screen)
    {
        push(screen);
        settle();
        return screen;
    }
    int depth() const { return int(navigator.routes().size()); }
    bool onStart() const { return top() && top()->objectName() == "start"; }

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
    static void typeInto(QWidget *editor, const QString &text) { QTest::keyClicks(editor, text); }
    void tap(QWidget *widget)
    {
        click(widget);
        settle();
    }
};

} // namespace corvane::test
