/*
 * Checks an activation code and hands it to the session layer. The form can close itself by two
 * paths, both through popIfOnTop: the look at the stored session that the constructor queues, and
 * a successful answer to send().
 */
#include "Login.h"

#include "AccountNavigation.h"
#include "UserSession.h"
#include "platform/PreferenceStore.h"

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
    // Runs from the event loop, since no route can hold this screen while it is still being
    // constructed and popIfOnTop would do nothing.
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
    // The session layer handles the answer even when the user has left: a
    // success is stored and told. What follows is only this form's part.
    UserSession::login(field(0)->text(), this, [this](const UserSession::Outcome &outcome) {
        setBusy(false);
        // A refusal keeps the form open with the answer's message; the other unsuccessful outcomes
        // only end the busy state here.
        if (outcome.signedIn()) {
            hideMessage();
            AccountNavigation::popIfOnTop(this);
        } else if (outcome.answer.outcome == AccountAnswer::Outcome::Refused) {
            showMessage(outcome.answer.message);
        }
    });
}

} // namespace corvane
