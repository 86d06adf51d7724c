#pragma once

#include "core/BackHandler.h"
#include "core/RouteReturnListener.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace corvane {

class AccountBackdrop;
class NetworkImageView;
class ProfileItemWidget;

// The signed-in user's picture and name over a menu: the user's information,
// name change, subscription history, password change and logging out. It
// reads the session on opening, whenever a screen it opened closes and
// whenever an account answer is stored, however late.
class Profile : public QWidget, public BackHandler, public RouteReturnListener
{
    Q_OBJECT

public:
    enum Entry { InfoEntry, EditEntry, SubscriptionsEntry, PasswordEntry, LogoutEntry, EntryCount };

    explicit Profile(QWidget *parent = nullptr);

    int cursor() const { return m_cursor; }
    bool infoShown() const { return m_infoShown; }
    bool signedIn() const { return m_signedIn; }
    bool premium() const { return m_premium; }
    QString name() const { return m_name; }
    // The header's name, in upper case.
    QString shownName() const;
    QWidget *panel() const { return m_panel; }
    ProfileItemWidget *menuItem(int entry) const { return m_menu.value(entry); }
    ProfileItemWidget *infoItem(int row) const { return m_info.value(row); }

    bool handleBack() override;
    void didPopNext() override { getLogged(); }
    void didReturnToForeground() override { getLogged(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void getLogged();
    void showInfos();
    void goToEditProfile();
    void goToSubscriptions();
    void goToChangePassword();
    void logout();
    void runEntry(int entry);
    void redraw();

    bool m_infoShown = false;
    bool m_signedIn = false;
    bool m_premium = false;
    QString m_name;
    QString m_type;
    QString m_username;
    QString m_imageUrl;
    int m_cursor = 0;

    AccountBackdrop *m_backdrop;
    QWidget *m_panel;
    NetworkImageView *m_picture;
    QLabel *m_nameLabel;
    QWidget *m_menuBox;
    QWidget *m_infoBox;
    QList<ProfileItemWidget *> m_menu;
    QList<ProfileItemWidget *> m_info;
};

} // namespace corvane
