/*
 * Checks a new display name and sends it for the signed-in user. send() first reads the stored
 * credentials, and their callback then asks for the change with the id and token it was given.
 * Every ending clears the busy state first; an accepted change closes the form, while a missing
 * session opens Login above it.
 */
#include "Edit.h"

#include "AccountNavigation.h"
#include "Login.h"
#include "UserSession.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"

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
    // A faulty name is only marked here and moveToButton() runs all the same. With the minimum of
    // 3, "ab" is marked invalid and "abc" is not.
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
    // Copied before the read, so typing during the wait cannot change what is sent.
    const QString name = field(0)->text();
    PreferenceStore preferences;
    UserSession::readCredentials(preferences, CredentialStore::instance(), UserSession::Require::IdAndToken,
        this, [this, name](const UserSession::SessionRead &read) {
            // Tested before the missing credentials, so that a store that could not be read is
            // reported rather than taken for a signed-out user.
            if (!read.unreadable.isEmpty()) {
                setBusy(false);
                showMessage(UserSession::unreadableMessage(read.unreadable));
                return;
            }
            if (!read.credentials) {
                setBusy(false);
                AccountNavigation::push(this, new Login);
                return;
            }
            // The session layer stores and tells a success even when the
            // user has left; what follows is only this form's part.
            UserSession::changeName(read.credentials->id, read.credentials->token, name, this,
                [this](const UserSession::Outcome &outcome) {
                    setBusy(false);
                    if (outcome.answer.accepted()) {
                        hideMessage();
                        AccountNavigation::popIfOnTop(this);
                    } else if (outcome.answer.outcome == AccountAnswer::Outcome::Refused) {
                        showMessage(outcome.answer.message);
                    }
                });
        });
}

} // namespace corvane
