/*
 * Collects an e-mail address, a name and a message and sends them through apiRest. Finishing a
 * field marks it by its length alone and moves the focus on, while validate() also tests the
 * address against a pattern. send() keeps the form busy until the answer arrives, then closes the
 * page on success or shows the message of a refusal.
 */
#include "Contact.h"

#include "api/apiRest.h"
#include "toolkit/Toast.h"
#include "ui/auth/AccountNavigation.h"
#include "ui/auth/AccountStyle.h"
#include "ui/auth/UserSession.h"

#include <QDebug>
#include <QRegularExpression>

namespace corvane {

Contact::Contact(QWidget *parent)
    : AccountForm(
        Texts {
            QStringLiteral("Contact us & report bugs"),
            QStringLiteral("Send message  !"),
            QStringLiteral("Operation in progress ..."),
            QStringLiteral("send"),
            false,
            15,
        },
        parent)
{
    // The fields are looked up later by Email, Name and Message, so they have to be added in that
    // order.
    addField(QStringLiteral("E-mail"), QStringLiteral("mail_outline"), AccountField::Kind::Line);
    addField(QStringLiteral("Full name"), QStringLiteral("edit"), AccountField::Kind::Line);
    addField(QStringLiteral("Message"), QStringLiteral("message"), AccountField::Kind::MultiLine);
}

bool Contact::checkEmail(const QString &text)
{
    // Anchored at both ends: a text that merely starts like an address, or
    // carries "," in its local part, is not one; "/" is allowed there.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9]+(?:[.-][a-zA-Z0-9]+)*\\.[a-zA-Z]+\\z"));
    return text.size() >= minimumEmailLength && pattern.match(text).hasMatch();
}

void Contact::submitField(int index)
{
    switch (index) {
    case Email:
        // Length only: a long enough text without "@" is marked valid here and turns invalid in
        // validate().
        field(Email)->setValid(field(Email)->text().size() >= minimumEmailLength);
        focusField(Name);
        break;
    case Name:
        field(Name)->setValid(field(Name)->text().size() >= minimumNameLength);
        focusField(Message);
        break;
    default:
        field(Message)->setValid(field(Message)->text().size() >= minimumMessageLength);
        moveToButton();
        break;
    }
    redraw();
}

bool Contact::validate()
{
    // All three marks are set before they are combined; testing inside the && chain would stop at
    // the first bad field and leave the later ones with old marks.
    field(Email)->setValid(checkEmail(field(Email)->text()));
    field(Name)->setValid(field(Name)->text().size() >= minimumNameLength);
    field(Message)->setValid(field(Message)->text().size() >= minimumMessageLength);
    return field(Email)->isValid() && field(Name)->isValid() && field(Message)->isValid();
}

void Contact::send()
{
    setBusy(true);
    hideMessage();
    apiRest::sendMessage(field(Email)->text(), field(Name)->text(), field(Message)->text(), this,
        [this](apiRest::Response response) {
            // There may be no response at all, hence the test. The log gets the status and the
            // body's length, not its text.
            if (response)
                qInfo().noquote() << "Contact answer:" << response->statusCode << "with"
                                  << response->body.size() << "characters";
            // The answer can arrive when another page lies on top. Then only the busy state ends:
            // no toast appears and no page is closed.
            if (!AccountNavigation::isOnTop(this)) {
                setBusy(false);
                return;
            }
            const AccountAnswer answer = AccountAnswer::readForm(response);
            setBusy(false);
            // Success closes the page, while a refusal keeps it open with the answer's message
            // above the entered texts still in place. Another outcome just ends the busy state
            // here.
            if (answer.accepted()) {
                Toast::show(
                    this, QStringLiteral("Your message has been sent successfully !"), AccountStyle::green());
                hideMessage();
                AccountNavigation::popIfOnTop(this);
            } else if (answer.outcome == AccountAnswer::Outcome::Refused) {
                showMessage(answer.message);
                Toast::show(this, QStringLiteral("Operation has been cancelled !"), AccountStyle::red());
            }
        });
}

} // namespace corvane
