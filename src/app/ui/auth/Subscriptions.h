#pragma once

#include "core/RouteReturnListener.h"
#include "model/Subscription.h"

#include <QList>
#include <QWidget>

namespace corvane {

class AccountBackdrop;
class CommunityListPanel;

// The signed-in user's subscription history, one row per entry in the
// answer's order, with its empty and error panels. Read once on opening, and
// again when the Login it opened for a missing session returns.
class Subscriptions : public QWidget, public RouteReturnListener
{
    Q_OBJECT

public:
    explicit Subscriptions(QWidget *parent = nullptr);

    const QList<Subscription> &subscriptions() const { return m_subscriptions; }
    int cursor() const { return m_cursor; }
    bool hasError() const { return m_error; }
    bool hasData() const { return m_data; }
    CommunityListPanel *panel() const { return m_panel; }

    void didPopNext() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void getList();
    void showData();
    void showTryAgain();
    void redraw();

    QList<Subscription> m_subscriptions;
    int m_cursor = 0;
    bool m_error = false;
    bool m_data = false;
    bool m_loginOffered = false;
    bool m_awaitingLogin = false;
    AccountBackdrop *m_backdrop;
    CommunityListPanel *m_panel;
};

} // namespace corvane
