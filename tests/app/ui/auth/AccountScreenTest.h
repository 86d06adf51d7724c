#pragma once

#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "support/SecretStore.h"
#include "toolkit/Toast.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace corvane::test {

// An answer the fixture server holds until the test releases it (or the
// holder goes), as a slow service would: the user can leave meanwhile.
class HeldAnswer
{
public:
    explicit HeldAnswer(FixtureResponse response)
        : m_response(std::move(response))
    { }
    ~HeldAnswer() { release(); }
    FixtureServer::Handler handler() const
    {
        return [released = m_released, response = m_response](const FixtureRequest &) {
            while (!released->load())
                QThread::msleep(5);
            return response;
        };
    }
    void release() { m_released->store(true); }

private:
    FixtureResponse m_response;
    std::shared_ptr<std::atomic<bool>> m_released = std::make_shared<std::atomic<bool>>(false);
};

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

    // What a credential store holds under `key`, once it has answered.
    static std::optional<QString> readSecret(CredentialStore &store, const QString &key)
    {
        return test::readSecretNow(store, key);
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
