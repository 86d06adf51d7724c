/*
 * Checks three password fields and asks the session layer for the change. submitField judges one
 * field at a time as the user moves through the form, while validate() judges all three together.
 * send() then reads the stored credentials and passes the id with both passwords from inside that
 * callback. The form closes only on acceptance; without a session it opens Login above itself and
 * stays.
 */
#include "Password.h"

#include "AccountNavigation.h"
#include "Login.h"
#include "UserSession.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"

namespace corvane {

namespace {

// Shown when the request ends without an answer.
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
    // The focus moves on even from a faulty field. The default case takes Confirm, and a later
    // change to New does not judge Confirm again until it is submitted or validate() runs.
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
    // Length alone is not enough: with "abcdef" as the new password, "abcdeg" has the six
    // characters but differs, so it is invalid.
    field(Confirm)->setValid(confirmationValid(field(New)->text(), field(Confirm)->text()));
    // Read back after all three calls; joining the checks themselves with && would stop at the
    // first fault and leave the later fields unmarked.
    return field(Old)->isValid() && field(New)->isValid() && field(Confirm)->isValid();
}

void Password::send()
{
    setBusy(true);
    hideMessage();
    // Both are copied before the read, so typing during the wait cannot change what is sent.
    const QString oldPassword = field(Old)->text();
    const QString newPassword = field(New)->text();
    PreferenceStore preferences;
    UserSession::readCredentials(preferences, CredentialStore::instance(), UserSession::Require::IdAndToken,
        this, [this, oldPassword, newPassword](const UserSession::SessionRead &read) {
            // An unreadable store comes first, so that it is reported instead of sending a
            // signed-in user to Login.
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
            // Points into `read`, so it is used only while this callback runs; the inner lambda
            // does not capture it.
            const UserSession::Credentials *session = &*read.credentials;
            // The confirmation stays here: only the two passwords travel. The
            // session layer stores a success even when the user has left.
            UserSession::changePassword(
                session->id, oldPassword, newPassword, this, [this](const UserSession::Outcome &outcome) {
                    setBusy(false);
                    switch (outcome.answer.outcome) {
                    case AccountAnswer::Outcome::NoAnswer:
                        showMessage(cancelled);
                        break;
                    // Only the busy state ends here; the form stays open for another try.
                    case AccountAnswer::Outcome::Failed:
                        break;
                    case AccountAnswer::Outcome::Refused:
                        showMessage(outcome.answer.message);
                        break;
                    case AccountAnswer::Outcome::Accepted:
                        hideMessage();
                        AccountNavigation::popIfOnTop(this);
                        break;
                    }
                });
        });
}

} // namespace corvane
