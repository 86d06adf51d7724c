#include "Edit.h"

#include "AccountNavigation.h"
#include "AccountStyle.h"
#include "Login.h"
#include "UserSession.h"
#include "api/apiRest.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/Toast.h"

namespace corvane {

Edit::Edit(QWidget *parent)
    : AccountForm(
        Texts {
            QStringLiteral("Change your name"),
            QStringLiteral("Update your profile!"),
            QStringLiteral("Operation in progress...."),
            QStringLiteral("person"),
        },
        parent)
{
    addField(QStringLiteral("Your name"), QStringLiteral("edit"), AccountField::Kind::Line);
}

void Edit::submitField(int)
{
    field(0)->setValid(nameValid(field(0)->text()));
    moveToButton();
}

bool Edit::validate()
{
    const bool valid = nameValid(field(0)->text());
    field(0)->setValid(valid);
    return valid;
}

void Edit::send()
{
    setBusy(true);
    hideMessage();
    const QString name = field(0)->text();
    PreferenceStore preferences;
    UserSession::readCredentials(preferences, CredentialStore::instance(), UserSession::Require::IdAndToken,
        this, [this, name](std::optional<UserSession::Credentials> session) {
            if (!session) {
                setBusy(false);
                AccountNavigation::push(this, new Login);
                return;
            }
            apiRest::editProfile(QString::number(session->id), session->token, name, this,
                [this, name](apiRest::Response response) {
                    // An answer for a form the user has left changes nothing.
                    if (!AccountNavigation::isOnTop(this)) {
                        setBusy(false);
                        return;
                    }
                    const AccountAnswer answer = AccountAnswer::readForm(response);
                    setBusy(false);
                    if (answer.accepted()) {
                        PreferenceStore().setString(QString::fromLatin1(SessionKeys::nameUser), name);
                        Toast::show(this, QStringLiteral("Your information has been successfully updated!"),
                            AccountStyle::green());
                        hideMessage();
                        AccountNavigation::popIfOnTop(this);
                    } else if (answer.outcome == AccountAnswer::Outcome::Refused) {
                        showMessage(answer.message);
                        Toast::show(
                            this, QStringLiteral("The operation has been cancelled!"), AccountStyle::red());
                    }
                });
        });
}

} // namespace corvane
