#include "Login.h"

#include "AccountNavigation.h"
#include "AccountStyle.h"
#include "UserSession.h"
#include "api/apiRest.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "toolkit/Toast.h"

#include <QTimer>

namespace corvane {

Login::Login(QWidget *parent)
    : AccountForm(
        Texts {
            QStringLiteral("Log in to your account !"),
            QStringLiteral("Log in to your account !"),
            QStringLiteral("Operation in progress..."),
            QStringLiteral("email"),
            true,
        },
        parent)
{
    addField(QStringLiteral("Activation Code"), QStringLiteral("vpn_key"), AccountField::Kind::Obscured);
    QTimer::singleShot(0, this, [this] { getLogged(); });
}

void Login::getLogged()
{
    if (UserSession::isSignedIn(PreferenceStore()))
        AccountNavigation::popIfOnTop(this);
}

void Login::submitField(int)
{
    field(0)->setValid(codeValid(field(0)->text()));
    moveToButton();
}

bool Login::validate()
{
    const bool valid = codeValid(field(0)->text());
    field(0)->setValid(valid);
    return valid;
}

void Login::send()
{
    setBusy(true);
    hideMessage();
    apiRest::loginUser(field(0)->text(), this, [this](apiRest::Response response) {
        // An answer for a form the user has left changes nothing.
        if (!AccountNavigation::isOnTop(this)) {
            setBusy(false);
            return;
        }
        const AccountAnswer answer = AccountAnswer::readLogin(response);
        if (answer.outcome == AccountAnswer::Outcome::NoAnswer
            || answer.outcome == AccountAnswer::Outcome::Failed) {
            setBusy(false);
            return;
        }
        if (!answer.accepted()) {
            showMessage(answer.message);
            Toast::show(this, QStringLiteral("The operation has been cancelled!"), AccountStyle::red());
            setBusy(false);
            return;
        }
        PreferenceStore preferences;
        UserSession::storeLogin(answer.values, preferences, CredentialStore::instance(), this, [this] {
            Toast::show(this, QStringLiteral("You have logged in successfully !"), AccountStyle::green());
            hideMessage();
            setBusy(false);
            AccountNavigation::popIfOnTop(this);
        });
    });
}

} // namespace corvane
