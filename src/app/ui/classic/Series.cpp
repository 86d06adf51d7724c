/*
 * Sets up the series grid and keeps a cached copy of the sign-in flag, which decides where the
 * profile position leads. The flag is read again at start, in didPopNext and on
 * foregroundReturned, since the stored value can change while another screen is in front.
 */
#include "ui/classic/Series.h"

#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "ui/auth/Profile.h"
#include "ui/classic/NavigationWidget.h"
#include "widget/ClassicRoutes.h"

#include <QDebug>

namespace corvane::classic {

Series::Series(const QColor &accent, QWidget *parent)
    : CatalogueGrid({ NavigationWidget::SeriesPage,
                        { QStringLiteral("Newest"), QStringLiteral("Views"), QStringLiteral("Rating"),
                            QStringLiteral("Imdb Rating"), QStringLiteral("Title"), QStringLiteral("Year") },
                        QStringLiteral("Please check your internet connexion and try again  !"),
                        QStringLiteral("Try Again"), true },
        accent, parent)
{
    connect(this, &ClassicScreen::foregroundReturned, this, &Series::readLogin);
}

void Series::start()
{
    CatalogueGrid::start();
    readLogin();
}

void Series::didPopNext()
{
    CatalogueGrid::didPopNext();
    readLogin();
}

void Series::readLogin()
{
    // A flag that was never stored counts as signed out. The redraw follows the assignment so that
    // it sees the new value.
    m_login = PreferenceStore().getBool(SessionKeys::loggedUser).value_or(false);
    qInfo().noquote() << (m_login ? QStringLiteral("true") : QStringLiteral("false"));
    redraw();
}

void Series::openProfile()
{
    // Trusts the cached flag and does not read the store again, so each way back to this screen
    // has to go through readLogin.
    if (m_login)
        ClassicRoutes::push(this, new Profile);
    else
        ClassicRoutes::openLogin(this);
}

} // namespace corvane::classic
