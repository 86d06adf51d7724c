#include "Password.h"

#include "AccountNavigation.h"
#include "AccountStyle.h"
#include "Login.h"
#include "UserSession.h"
#include "api/apiRest.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "toolkit/Toast.h"

namespace corvane {

namespace {

const QString cancelled = QStringLiteral("The operation has been cancelled!");

} // namespace

Password::Password(QWidget *parent)
    : AccountForm(
        Texts {
            QStringLiteral("Change your password "),
            QStringLiteral("Change your password!"),
            QStringLiteral("Operation in progress..."),
            QStringLiteral("lock"),
        },
        parent)
{
    addField(QStringLiteral("Old Password"), QStringLiteral("vpn_key"), AccountField::Kind::Obscured);
    addField(QStringLiteral("New Password"), QStringLiteral("vpn_key"), AccountField::Kind::Obscured);
    addField(QStringLiteral("Confirm password"), QStringLiteral("vpn_key"), AccountField::Kind::Obscured);
}

void Password::submitField(int index)
{
    switch (index) {
    case Old:
        field(Old)->setValid(passwordValid(field(Old)->text()));
        focusField(New);
        break;
    case New:
        field(New)->setValid(passwordValid(field(New)->text()));
        focusField(Confirm);
        break;
    default:
        field(Confirm)->setValid(confirmationValid(field(New)->text(), field(Confirm)->text()));
        moveToButton();
        break;
    }
    redraw();
}

bool Password::validate()
{
    // Every faulty field turns red at once.
    field(Old)->setValid(passwordValid(field(Old)->text()));
    field(New)->setValid(passwordValid(field(New)->text()));
    field(Confirm)->setValid(confirmationValid(field(New)->text(), field(Confirm)->text()));
    return field(Old)->isValid() && field(New)->isValid() && field(Confirm)->isValid();
}

void Password::send()
{
    setBusy(true);
    hideMessage();
    const QString oldPassword = field(Old)->text();
    const QString newPassword = field(New)->text();
    PreferenceStore preferences;
    UserSession::readCredentials(preferences, CredentialStore::instance(), UserSession::Require::IdAndToken,
        this, [this, oldPassword, newPassword](std::optional<UserSession::Credentials> session) {
            if (!session) {
                setBusy(false);
                AccountNavigation::push(this, new Login);
                return;
            }
            // The confirmation stays here: only the two passwords travel.
            apiRest::changePassword(
                session->id, oldPassword, newPassword, this, [this](apiRest::Response response) {
                    // An answer for a form the user has left changes nothing.
                    if (!AccountNavigation::isOnTop(this)) {
                        setBusy(false);
                        return;
                    }
                    const AccountAnswer answer = AccountAnswer::readPassword(response);
                    switch (answer.outcome) {
                    case AccountAnswer::Outcome::NoAnswer:
                        showMessage(cancelled);
                        Toast::show(this, cancelled, AccountStyle::red());
                        break;
                    case AccountAnswer::Outcome::Failed:
                        break;
                    case AccountAnswer::Outcome::Refused:
                        showMessage(answer.message);
                        Toast::show(this, cancelled, AccountStyle::red());
                        break;
                    case AccountAnswer::Outcome::Accepted: {
                        PreferenceStore store;
                        UserSession::storePassword(answer.values.salt, *answer.values.token, store,
                            CredentialStore::instance(), this, [this] {
                                Toast::show(this,
                                    QStringLiteral("You password has been changed successfully !"),
                                    AccountStyle::green());
                                hideMessage();
                                setBusy(false);
                                AccountNavigation::popIfOnTop(this);
                            });
                        return;
                    }
                    }
                    setBusy(false);
                });
        });
}

} // namespace corvane
