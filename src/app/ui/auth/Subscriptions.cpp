/*
 * Fetches the signed-in user's subscription records and shows them as rows that a remote-key
 * cursor moves through. Loading takes two asynchronous steps, the stored credentials and then the
 * request, and each branch of getList ends in showData or showTryAgain. Those two set m_data and
 * m_error to opposite values and call redraw, which carries m_cursor over to the rows. A missing
 * session can open a Login once, and didPopNext then starts the load again.
 */
#include "Subscriptions.h"

#include "AccountAssets.h"
#include "AccountBackdrop.h"
#include "AccountNavigation.h"
#include "AccountStyle.h"
#include "Login.h"
#include "SubscriptionItemWidget.h"
#include "UserSession.h"
#include "api/apiRest.h"
#include "core/RemoteKeys.h"
#include "model/RecordList.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "toolkit/ScrollList.h"
#include "ui/comment/CommunityListPanel.h"
#include "ui/comment/CommunityPanel.h"

#include <QDebug>
#include <QKeyEvent>
#include <QTimer>

namespace corvane {

Subscriptions::Subscriptions(QWidget *parent)
    : QWidget(parent)
    , m_backdrop(new AccountBackdrop(5, 0.1, this))
    , m_panel(new CommunityListPanel(
          QStringLiteral("star"), [](QWidget *p) { return new CommentEmptyWidget(p); },
          [](QWidget *p) { return new CommentErrorWidget(p); }, this))
{
    setFocusPolicy(Qt::StrongFocus);
    m_backdrop->setImage(AccountAssets::background());
    m_panel->setHeaderText(QStringLiteral("My subscriptions"));
    // The zero timer puts focus and loading off until the event loop runs, after the constructor
    // has returned; nothing runs if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        getList();
    });
}

void Subscriptions::didPopNext()
{
    // Back from the Login it opened: the session may be there now.
    if (!m_awaitingLogin)
        return;
    m_awaitingLogin = false;
    // m_data is already false from showTryAgain, so neither flag is set while the second load
    // runs. m_loginOffered stays set, so a session that is still missing ends in the error panel
    // without another Login.
    m_error = false;
    m_panel->showLoading();
    getList();
}

void Subscriptions::getList()
{
    m_subscriptions.clear();
    // A local store is enough: readCredentials takes its values from it before the token read and
    // its callback does not refer to it.
    PreferenceStore preferences;
    UserSession::readCredentials(preferences, CredentialStore::instance(), UserSession::Require::IdAndToken,
        this, [this](const UserSession::SessionRead &read) {
            // The session layer has said why the token could not be read.
            if (!read.unreadable.isEmpty()) {
                showTryAgain();
                return;
            }
            const std::optional<UserSession::Credentials> &session = read.credentials;
            if (!session) {
                // Nobody to ask for: sign in first.
                showTryAgain();
                // Once: a Login left without signing in leaves the error panel.
                if (!m_loginOffered) {
                    m_loginOffered = true;
                    m_awaitingLogin = AccountNavigation::push(this, new Login);
                }
                return;
            }
            apiRest::getSubscriptions(
                QString::number(session->id), session->token, this, [this](apiRest::Response response) {
                    // The history is personal: its length only.
                    if (response)
                        qInfo().noquote() << "Subscriptions answer:" << response->statusCode << "with"
                                          << response->body.size() << "characters";
                    if (!response || response->statusCode != 200) {
                        showTryAgain();
                        return;
                    }
                    // An entry that cannot be read is left out, not the whole list.
                    Decoded<RecordList<Subscription>> list
                        = recordListOf<Subscription>(response->body.toUtf8());
                    if (!list) {
                        showTryAgain();
                        return;
                    }
                    m_subscriptions = std::move(list.value().records);
                    showData();
                });
        });
}

void Subscriptions::showData()
{
    m_error = false;
    m_data = true;
    // Reset before the rows are built, since each row takes its focus from i == m_cursor. An empty
    // answer also passes here: m_data is true and there are no rows.
    m_cursor = 0;
    QList<QWidget *> rows;
    for (int i = 0; i < m_subscriptions.size(); ++i)
        rows.append(new SubscriptionItemWidget(i == m_cursor, m_subscriptions.at(i)));
    m_panel->showRows(rows);
    redraw();
}

void Subscriptions::showTryAgain()
{
    m_error = true;
    m_data = false;
    m_panel->showError();
    redraw();
}

void Subscriptions::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << "Focus Node 0" << code;
    // The cursor stops at both ends: with three entries Down goes 0, 1, 2 and then fails on 3 < 3.
    // While the list is empty, 1 < 0 fails and it stays at 0.
    if (code == RemoteKeys::KeyCodeDown && m_cursor + 1 < m_subscriptions.size())
        ++m_cursor;
    else if (code == RemoteKeys::KeyCodeUp && m_cursor > 0)
        --m_cursor;
    m_panel->scrollTo(m_cursor, 0.43);
    redraw();
}

void Subscriptions::redraw()
{
    ScrollList *list = m_panel->list();
    // List positions are compared with m_cursor directly, so the rows must stay in the order of
    // m_subscriptions; items of another type are skipped.
    for (int i = 0; i < list->count(); ++i) {
        if (auto *row = qobject_cast<SubscriptionItemWidget *>(list->item(i)))
            row->setFocused(i == m_cursor);
    }
    update();
}

void Subscriptions::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    const int panelWidth = int(width() / AccountStyle::panelDivisor);
    m_panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
}

} // namespace corvane
