/*
 * Shows the stored session in a panel at the right and runs its menu by keys or taps. getLogged()
 * copies the session into the members and ends in redraw(), which derives the widgets' texts,
 * icons and visibility from them. Keys and taps change m_cursor or m_infoShown and call redraw()
 * as well. The menu actions compare m_cursor with their own entry, so the cursor must be set
 * before runEntry(). Opened forms store their results through the session layer, and the profile
 * reads those back instead of receiving them directly.
 */
#include "Profile.h"

#include "AccountAssets.h"
#include "AccountBackdrop.h"
#include "AccountNavigation.h"
#include "AccountStyle.h"
#include "Edit.h"
#include "Password.h"
#include "ProfileItemWidget.h"
#include "Subscriptions.h"
#include "UserSession.h"
#include "core/RemoteKeys.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"
#include "toolkit/Toast.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

constexpr int pictureSize = 50;

// The session key names are plain char strings, while the preference store is asked with a
// QString.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// The backdrop is created before the panel because later siblings are stacked above earlier ones.
// The widgets made without a parent are adopted by m_panel once their layouts are installed in it.
Profile::Profile(QWidget *parent)
    : QWidget(parent)
    , m_backdrop(new AccountBackdrop(5, 0.1, this))
    , m_panel(new QWidget(this))
    , m_picture(new NetworkImageView)
    , m_nameLabel(AccountStyle::label(QString(), 22, QFont::Black, Qt::white, nullptr))
    , m_menuBox(new QWidget)
    , m_infoBox(new QWidget)
{
    setFocusPolicy(Qt::StrongFocus);
    m_backdrop->setImage(AccountAssets::background());
    m_panel->setObjectName(QStringLiteral("profilePanel"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, AccountStyle::panel());
    m_panel->setPalette(palette);

    m_picture->setFixedSize(pictureSize, pictureSize);
    m_picture->setFit(NetworkImageView::Fit::Cover);
    m_picture->setClip(NetworkImageView::Clip::Circle);
    m_picture->setPlaceholder(ImageStandIn::none());
    m_picture->setErrorView(ImageStandIn::none());
    m_nameLabel->setObjectName(QStringLiteral("profileName"));
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(m_picture);
    header->addWidget(m_nameLabel, 1);

    struct MenuEntry
    {
        const char *title;
        const char *subtitle;
        const char *icon;
    };
    // The order must match enum Entry, as one index serves the table, m_menu and m_cursor.
    const MenuEntry entries[] = {
        { "My profile", "My profile information", "person" },
        { "Edit profile", "Edit your profile information", "edit" },
        { "Subscriptions", "My subscription history", "star" },
        { "Change password", "Change my password", "lock" },
        { "Log out", "Log out of this device", "exit_to_app" },
    };
    auto *menuColumn = new QVBoxLayout(m_menuBox);
    menuColumn->setContentsMargins(0, 0, 0, 0);
    menuColumn->setSpacing(4);
    for (int entry = 0; entry < EntryCount; ++entry) {
        auto *item = new ProfileItemWidget(
            entry == 0, QString::fromUtf8(entries[entry].title), QString::fromUtf8(entries[entry].subtitle),
            QString::fromLatin1(entries[entry].icon),
            [this, entry] {
                // A tap acts at once, in the same redraw.
                m_cursor = entry;
                // The cursor is moved first because the actions test it: a tap on "Change
                // password" sets it to 3, and only goToChangePassword() acts.
                runEntry(entry);
                redraw();
            },
            m_menuBox);
        m_menu.append(item);
        menuColumn->addWidget(item);
    }
    auto *infoColumn = new QVBoxLayout(m_infoBox);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(4);
    // These rows have no tap action and start empty; redraw() addresses them by the fixed indexes
    // 0 to 2 and fills them.
    for (int row = 0; row < 3; ++row) {
        auto *item = new ProfileItemWidget(false, QString(), QString(), QString(), {}, m_infoBox);
        m_info.append(item);
        infoColumn->addWidget(item);
    }
    m_infoBox->hide();

    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(30, 20, 30, 20);
    column->addStretch(1);
    column->addLayout(header);
    column->addSpacing(24);
    column->addWidget(m_menuBox);
    column->addWidget(m_infoBox);
    column->addStretch(1);

    // Must come after the rows are built, since it ends in redraw(), which reads m_info.at(0) to
    // m_info.at(2).
    getLogged();
    // A form left before its answer came has already brought the re-read
    // on return; what it stores afterwards shows at once as well.
    UserSession::whenStored(this, [this] { getLogged(); });
    // Focus is taken from the event loop, after construction is over, so that the remote's keys
    // reach this widget.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

QString Profile::shownName() const
{
    return m_nameLabel->text();
}

void Profile::getLogged()
{
    const PreferenceStore preferences;
    // A missing preference becomes an empty string. When signed out, the old name and type stay in
    // the members, but redraw() hides the panel that shows them.
    m_signedIn = UserSession::isSignedIn(preferences);
    if (m_signedIn) {
        m_imageUrl = preferences.getString(key(SessionKeys::imageUser)).value_or(QString());
        m_name = preferences.getString(key(SessionKeys::nameUser)).value_or(QString());
        m_username = preferences.getString(key(SessionKeys::usernameUser)).value_or(QString());
        m_type = preferences.getString(key(SessionKeys::typeUser)).value_or(QString());
        m_premium = UserSession::isPremium(preferences);
        m_picture->setUrl(QUrl(m_imageUrl));
    } else {
        m_premium = false;
        m_picture->setImage(AccountAssets::image(AccountAssets::profile));
    }
    redraw();
}

void Profile::showInfos()
{
    // Only sets the flag; the redraw() that follows in the callers of runEntry() swaps the menu
    // for the information rows.
    if (m_cursor == InfoEntry)
        m_infoShown = true;
}

void Profile::goToEditProfile()
{
    if (m_cursor == EditEntry)
        AccountNavigation::push(this, new Edit);
}

void Profile::goToSubscriptions()
{
    if (m_cursor == SubscriptionsEntry)
        AccountNavigation::push(this, new Subscriptions);
}

void Profile::goToChangePassword()
{
    if (m_cursor == PasswordEntry)
        AccountNavigation::push(this, new Password);
}

void Profile::logout()
{
    if (m_cursor != LogoutEntry)
        return;
    PreferenceStore preferences;
    // The preference keys go at once, so the program is signed out; the
    // credential store's removals finish on their own, as a keychain that
    // does not answer would otherwise hold the screen until the bus gives up.
    // With nobody signed in they find nothing and the toast shows all the same.
    UserSession::logout(preferences, CredentialStore::instance(), nullptr, {});
    // Shown before the pop, while this screen is still in place to serve as the toast's starting
    // widget.
    Toast::show(this, QStringLiteral("You have logout in successfully !"), AccountStyle::green());
    AccountNavigation::popIfOnTop(this);
}

// The argument is not used: m_cursor decides. As none of the actions moves the cursor, at most one
// of them acts per call.
void Profile::runEntry(int)
{
    // Each acts only when the cursor is on its own entry.
    showInfos();
    logout();
    goToChangePassword();
    goToEditProfile();
    goToSubscriptions();
}

// True means that the press was used up by returning from the information rows to the menu; false
// leaves it to the caller.
bool Profile::handleBack()
{
    if (!m_infoShown)
        return false;
    m_infoShown = false;
    redraw();
    return true;
}

void Profile::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    // Zero stands for a key the remote mapping does not know, which goes to the base class.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    qInfo().noquote() << "Focus Node 0" << code;
    // While the information rows show, the cursor stays put and Select does nothing. In the menu
    // it stops at both ends: Down on entry 4 and Up on entry 0 change nothing.
    if (!m_infoShown) {
        if (code == RemoteKeys::KeyCodeDown && m_cursor < EntryCount - 1)
            ++m_cursor;
        else if (code == RemoteKeys::KeyCodeUp && m_cursor > 0)
            --m_cursor;
        else if (code == RemoteKeys::KeyCodeSelect)
            runEntry(m_cursor);
    }
    redraw();
}

// Safe to repeat, as it only copies members into widgets; a change to the session fields, the
// cursor or m_infoShown shows up after this call.
void Profile::redraw()
{
    m_panel->setVisible(m_signedIn);
    m_nameLabel->setText(ServerText::prepared(m_name.toUpper()));
    m_menuBox->setVisible(!m_infoShown);
    m_infoBox->setVisible(m_infoShown);
    for (int entry = 0; entry < m_menu.size(); ++entry)
        m_menu.at(entry)->setSelected(entry == m_cursor);
    m_info.at(0)->setTexts(QStringLiteral("First name"), m_name);
    m_info.at(0)->setIcon(QStringLiteral("person"));
    // A type of "email" gives the title "E-mail user identifier (email)", with the username as the
    // line below.
    m_info.at(1)->setTexts(
        QStringLiteral("E-mail user identifier (") + ServerText::prepared(m_type) + QStringLiteral(")"),
        m_username);
    m_info.at(1)->setIcon(QStringLiteral("email"));
    m_info.at(2)->setTexts(QStringLiteral("Subscriptions"),
        m_premium ? QStringLiteral(" You are now premium") : QStringLiteral("you are not registered yet!"));
    m_info.at(2)->setIcon(m_premium ? QStringLiteral("star") : QStringLiteral("star_border"));
    update();
}

void Profile::resizeEvent(QResizeEvent *)
{
    m_backdrop->setGeometry(rect());
    // The fraction is cut off, and the left edge is taken from the result so the panel still ends
    // at the right border: a width of 1366 gives 546, placed at 820.
    const int panelWidth = int(width() / AccountStyle::panelDivisor);
    m_panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
}

} // namespace corvane
